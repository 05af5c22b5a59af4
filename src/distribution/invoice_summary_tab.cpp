/*
 * Builds the Sale Invoice Summary tab: a Sale/Return/All choice, an optional date range and an
 * optional invoice-number range. Each range is enabled only while its check box is ticked.
 * criteria turns the widgets into a selection through SelectionOf, and report passes that
 * selection, with the session's database, to InvoiceSummaryReport. load puts the last invoice
 * number into the upper bound of the invoice range.
 */
#include "distribution/invoice_summary_tab.h"

#include "platform/kit/window_parts.h"
#include "platform/key_filters.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

// The picker shows dd-MMM-yyyy, the same pattern as the General reports' headings, and opens a
// calendar popup.
QDateEdit* DatePicker(const char* name, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Puts the three kind options in one row across both columns of grid row 0, parented to the grid's
// widget, so the grid must already be set on a widget. All starts checked, and the options are
// returned in Sale, Return, All order.
std::tuple<QRadioButton*, QRadioButton*, QRadioButton*> KindOptions(QGridLayout* grid, const char* sale,
                                                                    const char* returns, const char* all) {
    auto* row = new QHBoxLayout;
    QWidget* parent = grid->parentWidget();
    QRadioButton* options[3];
    const char* names[] = {sale, returns, all};
    const char* captions[] = {"Sale", "Return", "All"};
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(QLatin1String(captions[i]), parent);
        options[i]->setObjectName(QLatin1String(names[i]));
        row->addWidget(options[i]);
    }
    options[2]->setChecked(true);
    platform::OneChoice({options[0], options[1], options[2]});
    row->addStretch(1);
    grid->addLayout(row, 0, 0, 1, 2);
    return {options[0], options[1], options[2]};
}

SaleSelection SelectionOf(const QRadioButton* sale, const QRadioButton* returns, const QCheckBox* date,
                          const QDateEdit* from, const QDateEdit* to, const QCheckBox* invoice,
                          const QLineEdit* first, const QLineEdit* last) {
    SaleSelection c;
    // Sale is checked first, then Return; with neither checked, the kind is All.
    c.kind = sale->isChecked() ? SaleKind::Sale : returns->isChecked() ? SaleKind::Return : SaleKind::All;
    // An unticked box leaves those fields as SaleSelection initialises them; the values still
    // shown in the widgets are not read.
    if (date->isChecked()) {
        c.from = from->date();
        c.to = to->date();
    }
    if (invoice->isChecked()) {
        // The texts go through InvoiceNumberOf; the boxes take digits only and may be empty.
        c.invoiceFrom = InvoiceNumberOf(first->text());
        c.invoiceTo = InvoiceNumberOf(last->text());
    }
    return c;
}

InvoiceSummaryTab::InvoiceSummaryTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Sale Invoice Summary"), this);
    auto* g = new QGridLayout(frame);

    std::tie(Option4, Option5, Option6) = KindOptions(g, "Option4", "Option5", "Option6");

    Check10 = new QCheckBox(QStringLiteral("Date"), frame);
    Check10->setObjectName(QStringLiteral("Check10"));
    Check10->setChecked(true);
    auto* dates = new QFrame(frame);
    auto* d = new QHBoxLayout(dates);
    d->setContentsMargins(0, 0, 0, 0);
    DTD1 = DatePicker("DTD1", dates);
    DTD2 = DatePicker("DTD2", dates);
    d->addWidget(new QLabel(QStringLiteral("From"), dates));
    d->addWidget(DTD1);
    d->addWidget(new QLabel(QStringLiteral("To"), dates));
    d->addWidget(DTD2);
    d->addStretch(1);
    g->addWidget(Check10, 1, 0);
    g->addWidget(dates, 1, 1);

    Check11 = new QCheckBox(QStringLiteral("Invoice"), frame);
    Check11->setObjectName(QStringLiteral("Check11"));
    auto* range = new QFrame(frame);
    auto* r = new QHBoxLayout(range);
    r->setContentsMargins(0, 0, 0, 0);
    // The invoice range starts at 1 and 0, and load replaces the upper bound with the last invoice
    // number.
    Text2 = new QLineEdit(QStringLiteral("1"), range);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text6 = new QLineEdit(QStringLiteral("0"), range);
    Text6->setObjectName(QStringLiteral("Text6"));
    for (QLineEdit* e : {Text2, Text6}) {
        e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
        e->setMaxLength(10);
        // Each box is wide enough for ten digits, its maximum length, plus 12 pixels.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    }
    r->addWidget(new QLabel(QStringLiteral("From"), range));
    r->addWidget(Text2);
    r->addWidget(new QLabel(QStringLiteral("To"), range));
    r->addWidget(Text6);
    r->addStretch(1);
    // The range starts disabled and the dates enabled, matching Check11 unticked and Check10
    // ticked. The toggled connections below act only on later changes.
    range->setEnabled(false);
    g->addWidget(Check11, 2, 0);
    g->addWidget(range, 2, 1);

    Command6 = new QPushButton(QStringLiteral("Report"), frame);
    Command6->setObjectName(QStringLiteral("Command6"));
    g->addWidget(Command6, 3, 0, 1, 2, Qt::AlignLeft);
    outer->addWidget(frame, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(1);

    const QDate today = QDate::currentDate();
    // The period defaults to the current month so far: its first day through today.
    DTD1->setDate(QDate(today.year(), today.month(), 1));
    DTD2->setDate(today);
    connect(Check10, &QCheckBox::toggled, dates, &QWidget::setEnabled);
    connect(Check11, &QCheckBox::toggled, range, &QWidget::setEnabled);
    connect(Command6, &QPushButton::clicked, this, [this] { report(); });
}

void InvoiceSummaryTab::load(const QString& lastInvoice) { Text6->setText(lastInvoice); }

InvoiceSummaryCriteria InvoiceSummaryTab::criteria() const {
    return SelectionOf(Option4, Option5, Check10, DTD1, DTD2, Check11, Text2, Text6);
}

void InvoiceSummaryTab::report() {
    platform::Session& s = host_.session();
    // Without a connection Report does nothing; otherwise the report is built from the session's
    // database and the current criteria.
    if (s.connected())
        ShowPrepared(host_, [&] { return InvoiceSummaryReport(s.db(), criteria()); });
}

} // namespace quilla::distribution
