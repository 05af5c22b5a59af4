#pragma once

#include "distribution/sale_summaries.h"
#include "platform/window_host.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::distribution {

// "Summary": six summaries of a range of sale invoices and returns, each as a page
// report and, with the picture button beside it, as a spreadsheet.
class SummaryTab : public QWidget {
    Q_OBJECT

public:
    explicit SummaryTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QRadioButton* Option17 = nullptr; // "All (Sale+Return)"
    QRadioButton* Option16 = nullptr; // "Sale"
    QRadioButton* Option15 = nullptr; // "Return"
    QLineEdit* Text1 = nullptr;       // "Invoice From:"
    QLineEdit* Text3 = nullptr;       // "To"
    QCheckBox* Check4 = nullptr;      // "Area"
    QComboBox* Combo4 = nullptr;
    QCheckBox* Check7 = nullptr;      // "Salesman"
    QComboBox* Combo5 = nullptr;
    QCheckBox* Check20 = nullptr;     // "Date"
    QDateEdit* DtM1 = nullptr;
    QDateEdit* DTM2 = nullptr;
    platform::FlexGrid* MSG = nullptr;

    std::optional<SummaryCriteria> criteria();
    // A report button: the sale stock and quantity summaries switch "All" to "Sale" on
    // the screen first.
    void report(SummaryKind kind);
    QString exportSummary(SummaryKind kind); // the workbook written, or empty

private:
    platform::WindowHost& host_;
};

} // namespace quilla::distribution
