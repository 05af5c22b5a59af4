#pragma once

#include "distribution/sale_report.h"
#include "platform/window_host.h"

#include <QWidget>

#include <tuple>

class QCheckBox;
class QGridLayout;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilla::distribution {

// A date picker as the sale report's windows show them.
QDateEdit* DatePicker(const char* name, QWidget* parent);

// The kind options "Sale", "Return", "All" ("All" chosen) across the grid's first row.
std::tuple<QRadioButton*, QRadioButton*, QRadioButton*> KindOptions(QGridLayout* grid, const char* sale,
                                                                    const char* returns, const char* all);
// The kind, the period when "Date" is ticked and the range when "Invoice" is.
SaleSelection SelectionOf(const QRadioButton* sale, const QRadioButton* returns, const QCheckBox* date,
                          const QDateEdit* from, const QDateEdit* to, const QCheckBox* invoice,
                          const QLineEdit* first, const QLineEdit* last);

// The "Sale Invoice Summary" tab of the sale report: invoices and returns of a period or
// an invoice range, with discount and profit, as rptInvDiscSummary.
class InvoiceSummaryTab : public QWidget {
    Q_OBJECT

public:
    explicit InvoiceSummaryTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QRadioButton* Option4 = nullptr; // "Sale" invoices only
    QRadioButton* Option5 = nullptr; // "Return" documents only
    QRadioButton* Option6 = nullptr; // "All" of both
    QCheckBox* Check10 = nullptr;    // "Date": limit to the period
    QDateEdit* DTD1 = nullptr;       // from
    QDateEdit* DTD2 = nullptr;       // to
    QCheckBox* Check11 = nullptr;    // "Invoice": limit to the number range
    QLineEdit* Text2 = nullptr;      // first invoice
    QLineEdit* Text6 = nullptr;      // last invoice
    QPushButton* Command6 = nullptr; // "Report"

    // The last invoice number into the range's end.
    void load(const QString& lastInvoice);
    InvoiceSummaryCriteria criteria() const;
    void report();

private:
    platform::WindowHost& host_;
};

} // namespace quilla::distribution
