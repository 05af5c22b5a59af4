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

    QRadioButton* Option17 = nullptr; // "All (Sale+Return)" documents
    QRadioButton* Option16 = nullptr; // "Sale" invoices only
    QRadioButton* Option15 = nullptr; // "Return" documents only
    QLineEdit* Text1 = nullptr;       // "Invoice From:" first number
    QLineEdit* Text3 = nullptr;       // "To": last number
    QCheckBox* Check4 = nullptr;      // "Area": limit to one area
    QComboBox* Combo4 = nullptr;      // the area
    QCheckBox* Check7 = nullptr;      // "Salesman": limit to one salesman
    QComboBox* Combo5 = nullptr;      // the salesman
    QCheckBox* Check20 = nullptr;     // "Date": limit to the period
    QDateEdit* DtM1 = nullptr;        // period from
    QDateEdit* DTM2 = nullptr;        // period to
    platform::FlexGrid* MSG = nullptr; // hidden: the summary's rows on their way to a workbook

    std::optional<SummaryCriteria> criteria();
    // A report button: the sale stock and quantity summaries switch "All" to "Sale" on
    // the screen first.
    void report(SummaryKind kind);
    QString exportSummary(SummaryKind kind); // the workbook written, or empty

private:
    platform::WindowHost& host_;
};

} // namespace quilla::distribution
