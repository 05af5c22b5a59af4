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

    QListWidget* List1 = nullptr;       // the printers installed on this computer
    platform::FlexGrid* MSDP = nullptr; // "Printer in Queue": the ones the user switches between
    QPushButton* Command4 = nullptr;    // "Add >>" the chosen installed printer
    QPushButton* Command5 = nullptr;    // "<< Remove" the chosen queued printer
    QPushButton* Command6 = nullptr;    // "Set Selected as Default"
    QPushButton* Command7 = nullptr;    // "Close"

    void fillGrid();
    void add();
    void remove();
    void setSelectedAsDefault();

private:
    int currentSerial() const;
    platform::WindowHost& host_;
};

} // namespace quilla::printing
