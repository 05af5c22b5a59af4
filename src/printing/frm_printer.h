#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::printing {

// "Printer": the printers the user switches between, and which of them is the default.
class frmPrinter : public QWidget {
    Q_OBJECT

public:
    explicit frmPrinter(platform::WindowHost& host, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    platform::FlexGrid* MSDP = nullptr;
    QPushButton *Command4 = nullptr, *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;

    void fillGrid();
    void add();
    void remove();
    void setSelectedAsDefault();

private:
    int currentSerial() const;
    platform::WindowHost& host_;
};

} // namespace quilla::printing
