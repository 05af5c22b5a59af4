#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::platform::kit {

// "List": the rows of the statement the caller set (ListStatement), with a transfer of
// the grid to a spreadsheet.
class frmGrid : public QWidget {
    Q_OBJECT

public:
    explicit frmGrid(platform::WindowHost& host, QWidget* parent = nullptr);

    platform::FlexGrid* GRD = nullptr; // the statement's rows
    QPushButton* Command2 = nullptr;   // "&Transfer to Excel"
    QPushButton* Command1 = nullptr;   // "E&xit"

    void load();
    QString transfer(); // the workbook written, or empty

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::WindowHost& host_;
};

} // namespace quilla::platform::kit
