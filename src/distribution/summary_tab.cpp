/*
 * Builds the "Summary" tab: a criteria box with the kind of documents, an invoice number range and
 * optional area, salesman and period limits, then six summary rows, each with a report button and
 * a spreadsheet button, and a grid beneath. Both buttons of a row first read the screen through
 * criteria(), which stops the action when a checked limit has no usable choice. The report button
 * shows the page report. The spreadsheet button fills the grid from the summary's statement and
 * writes it to a workbook. Neither button does anything without a connected session.
 */
#include "distribution/summary_tab.h"

#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/busy_progress.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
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

SummaryTab::SummaryTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* crit = new QGroupBox(QStringLiteral("Criteria"), this);
    auto* g = new QGridLayout(crit);
    Option17 = Option("Option17", QStringLiteral("All (Sale+Return)"), crit);
    Option16 = Option("Option16", QStringLiteral("Sale"), crit, true);
    Option15 = Option("Option15", QStringLiteral("Return"), crit);
    platform::OneChoice({Option17, Option16, Option15});
    g->addWidget(Option17, 0, 0, 1, 2);
    g->addWidget(Option16, 0, 2);
    g->addWidget(Option15, 0, 3);
    Text1 = Edit("Text1", crit, QStringLiteral("0"));
    Text3 = Edit("Text3", crit, QStringLiteral("0"));
    // Both numbers are at most seven digits (9999999 at most), so toInt in criteria() stays inside
    // an int, and the key filter lets only digit keys in.
    for (QLineEdit* e : {Text1, Text3}) {
        e->setMaxLength(7);
        e->setAlignment(Qt::AlignCenter);
        e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
    }
    g->addWidget(new QLabel(QStringLiteral("Invoice From:"), crit), 1, 0);
    g->addWidget(Text1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("To"), crit), 1, 2);
    g->addWidget(Text3, 1, 3);
    Check4 = CheckBox("Check4", QStringLiteral("Area"), crit);
    Combo4 = ListBox("Combo4", crit);
    Check7 = CheckBox("Check7", QStringLiteral("Salesman"), crit);
    Combo5 = ListBox("Combo5", crit);
    // The area and salesman lists start disabled and follow their check boxes through the
    // connections below, so a list can be changed only while its limit is on.
    Combo4->setEnabled(false);
    Combo5->setEnabled(false);
    g->addWidget(Check4, 2, 0);
    g->addWidget(Combo4, 2, 1, 1, 3);
    g->addWidget(Check7, 3, 0);
    g->addWidget(Combo5, 3, 1, 1, 3);
    Check20 = CheckBox("Check20", QStringLiteral("Date"), crit, true);
    DtM1 = DatePicker("DtM1", crit, true);
    DTM2 = DatePicker("DTM2", crit, false);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From:"), crit));
    dates->addWidget(DtM1);
    dates->addWidget(new QLabel(QStringLiteral("To:"), crit));
    dates->addWidget(DTM2);
    g->addWidget(Check20, 4, 0);
    g->addLayout(dates, 4, 1, 1, 3);
    top->addWidget(crit);
    connect(Check4, &QCheckBox::toggled, Combo4, &QWidget::setEnabled);
    connect(Check7, &QCheckBox::toggled, Combo5, &QWidget::setEnabled);
    // The two date pickers are enabled and disabled together with the Date check.
    connect(Check20, &QCheckBox::toggled, this, [this](bool on) {
        DtM1->setEnabled(on);
        DTM2->setEnabled(on);
    });

    auto* buttons = new QGroupBox(QStringLiteral("Summaries"), this);
    auto* b = new QGridLayout(buttons);
    // Each entry holds the report button's object name, the caption both buttons share, the
    // spreadsheet button's object name and the summary that the row runs.
    const QList<std::tuple<const char*, const char*, const char*, SummaryKind>> reports{
        {"Command6", "Sale Stock Summary", "Command22", SummaryKind::SaleStock},
        {"Command9", "Quantity Summary", "Command23", SummaryKind::Quantity},
        {"Command12", "Invoice Summary", "Command24", SummaryKind::Invoice},
        {"Command32", "Item wise Summary", "Command35", SummaryKind::ItemWise},
        {"Command33", "Return Summary", "Command36", SummaryKind::Return},
        {"Command34", "Sale and Return Invoice Summary", "Command37", SummaryKind::CustomerInvoice}};
    int row = 0;
    for (const auto& [name, caption, picture, kind] : reports) {
        QPushButton* report = Button(name, QLatin1String(caption), buttons);
        QPushButton* toSheet = ExportButton(picture, QLatin1String(caption), buttons);
        b->addWidget(report, row, 0);
        b->addWidget(toSheet, row++, 1);
        // The kind is copied into k because a structured binding cannot be named in a lambda
        // capture before C++20. this->report is written out because the local button pointer
        // called report hides the member function here.
        connect(report, &QPushButton::clicked, this, [this, k = kind] { this->report(k); });
        connect(toSheet, &QPushButton::clicked, this, [this, k = kind] { exportSummary(k); });
    }
    top->addWidget(buttons);
    top->addStretch(1);

    // The grid that the spreadsheet buttons fill and write from; the stretch of 1 gives it the
    // space below the two boxes.
    MSG = new platform::FlexGrid(this);
    MSG->setObjectName(QStringLiteral("MSG"));
    layout->addWidget(MSG, 1);
}

std::optional<SummaryCriteria> SummaryTab::criteria() {
    SummaryCriteria c;
    // Only two options are tested: "All" gives All, "Return" gives Return, and anything else gives
    // Sale.
    c.documents = Option17->isChecked()   ? SummaryDocuments::All
                  : Option15->isChecked() ? SummaryDocuments::Return
                                          : SummaryDocuments::Sale;
    // An empty box gives toInt's 0.
    c.invoiceFrom = Text1->text().toInt();
    c.invoiceTo = Text3->text().toInt();
    // A checked limit whose list gives no item ends the whole read with nullopt, so no report or
    // export runs.
    if (Check4->isChecked()) {
        const auto area = ChosenItem(Combo4, QStringLiteral("area"), QStringLiteral("Area"));
        if (!area)
            return std::nullopt;
        std::tie(c.area, c.areaText) = *area;
    }
    if (Check7->isChecked()) {
        const auto salesman = ChosenItem(Combo5, QStringLiteral("salesman"), QStringLiteral("Salesman"));
        if (!salesman)
            return std::nullopt;
        std::tie(c.salesman, c.salesmanText) = *salesman;
    }
    // Without the Date check, from and to keep SummaryCriteria's defaults.
    if (Check20->isChecked()) {
        c.from = DtM1->date();
        c.to = DTM2->date();
    }
    return c;
}

void SummaryTab::report(SummaryKind kind) {
    if (!host_.session().connected())
        return;
    // The switch to "Sale" is made before criteria() reads the options, so these two summaries
    // never receive All.
    if ((kind == SummaryKind::SaleStock || kind == SummaryKind::Quantity) && Option17->isChecked())
        Option16->setChecked(true);
    if (const auto c = criteria())
        ShowReport(host_, [&] { return SummaryReport(kind, *c); });
}

QString SummaryTab::exportSummary(SummaryKind kind) {
    if (!host_.session().connected())
        return {};
    const auto c = criteria();
    if (!c)
        return {};
    const Statement st = SummaryStatement(kind, *c);
    // The statement's rows go into MSG first, because ExportGrid writes a grid, not a statement;
    // the path it returns is empty when the export was cancelled or failed.
    platform::FillGrid(host_.session().db(), st.sql, st.values, MSG);
    return platform::ExportGrid(host_, *MSG, platform::ExportsFolder());
}

} // namespace quilla::distribution
