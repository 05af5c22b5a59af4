#pragma once

#include <QWidget>

class QPushButton;

namespace quilla::app {

class frmMD;

// The main menu: large buttons for the windows used most.
class frmMain : public QWidget {
    Q_OBJECT

public:
    explicit frmMain(frmMD& md, QWidget* parent = nullptr);
    QPushButton* button(const QString& caption) const;

private:
    frmMD& md_;
};

} // namespace quilla::app
