#pragma once

#include "data/database.h"

#include <QMainWindow>

#include <memory>

class QMdiArea;

namespace quilla::app {

// The main window frame the program opens in. It opens the workstation's database and
// brings its schema up to date; the login and the menus grow on it.
class StartupWindow : public QMainWindow {
public:
    explicit StartupWindow(std::unique_ptr<data::Database> db, QWidget* parent = nullptr);

private:
    std::unique_ptr<data::Database> db_;
    QMdiArea* area_ = nullptr;
};

} // namespace quilla::app
