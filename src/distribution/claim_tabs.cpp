/*
 * Builds two tabs of the distribution window out of the window kit's controls. ClaimTab reads its
 * criteria boxes into a ClaimCriteria, then either fills its grid from ClaimStatement or shows
 * ClaimReport. Its export button is enabled only after a shown list has more than one grid row.
 * CompanyWiseTab writes the workstation's company-wise purchase and sale rows through
 * WriteCompanyWise, then shows CompanyWiseReport. It holds the workstation's WorkRowsLock from
 * before that write until the report has been shown.
 */
#include "distribution/claim_tabs.h"

#include "data/work_rows_lock.h"
#include "platform/kit/tab_parts.h"
#include "platform/busy_progress.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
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

ClaimTab::ClaimTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* crit = new QGroupBox(QStringLiteral("Criteria"), this);
    auto* g = new QGridLayout(crit);
    Check6 = CheckBox("Check6", QStringLiteral("Date"), crit, true);
    DTB1 = DatePicker("DTB1", crit, true);
    DTB2 = DatePicker("DTB2", crit, false);
    g->addWidget(Check6, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("From:"), crit), 0, 1);
    g->addWidget(DTB1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("To:"), crit), 0, 3);
    g->addWidget(DTB2, 0, 4);
    Check5 = CheckBox("Check5", QStringLiteral("Company"), crit, true);
    Combo6 = ListBox("Combo6", crit);
    g->addWidget(Check5, 1, 0);
    g->addWidget(Combo6, 1, 1, 1, 4);
    top->addWidget(crit);

    auto* kind = new QGroupBox(QStringLiteral("Claim"), this);
    auto* k = new QGridLayout(kind);
    Option6 = Option("Option6", QStringLiteral("Discount:"), kind, true);
    Text2 = Edit("Text2", kind, QStringLiteral("3.00"));
    Text2->setAlignment(Qt::AlignRight);
    Text2->setMaximumWidth(80);
    platform::MakeAmountBox(Text2);
    Option5 = Option("Option5", QStringLiteral("Bonus:"), kind);
    Option4 = Option("Option4", QStringLiteral("Trade Price"), kind);
    platform::OneChoice({Option6, Option5, Option4});
    k->addWidget(Option6, 0, 0);
    k->addWidget(new QLabel(QStringLiteral("Lower Limit in %"), kind), 0, 1);
    k->addWidget(Text2, 0, 2);
    k->addWidget(Option5, 1, 0);
    k->addWidget(Option4, 2, 0);
    top->addWidget(kind);

    auto* docs = new QGroupBox(this);
    auto* d = new QVBoxLayout(docs);
    Option7 = Option("Option7", QStringLiteral("Only Sale"), docs);
    Option8 = Option("Option8", QStringLiteral("Sale and Return"), docs, true);
    platform::OneChoice({Option7, Option8});
    d->addWidget(Option7);
    d->addWidget(Option8);
    d->addStretch(1);
    top->addWidget(docs);

    auto* buttons = new QGroupBox(this);
    auto* b = new QGridLayout(buttons);
    Command5 = Button("Command5", QStringLiteral("Show List"), buttons);
    Command21 = ExportButton("Command21", QStringLiteral("The claim list"), buttons);
    Command4 = Button("Command4", QStringLiteral("Report"), buttons);
    b->addWidget(Command5, 0, 0);
    b->addWidget(Command21, 0, 1);
    b->addWidget(Command4, 1, 0);
    top->addWidget(buttons);
    top->addStretch(1);
    // Starts disabled; showList turns it on or off after each fill, so an export always takes the
    // list on screen.
    Command21->setEnabled(false);

    MSC = new platform::FlexGrid(this);
    MSC->setObjectName(QStringLiteral("MSC"));
    layout->addWidget(MSC, 1);

    connect(Command5, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command4, &QPushButton::clicked, this, [this] { report(); });
    connect(Command21, &QPushButton::clicked, this,
            [this] { platform::ExportGrid(host_, *MSC, platform::ExportsFolder()); });
}

// Gives nullopt when the Company box is ticked but ChosenCompany finds none, or when ReadAmount
// rejects the limit, so no statement is built from half-read criteria. The kind falls back to
// Discount when neither Bonus nor Trade Price is checked. The dates are set only while the Date
// box is ticked.
std::optional<ClaimCriteria> ClaimTab::criteria() {
    ClaimCriteria c;
    c.kind = Option5->isChecked() ? ClaimKind::Bonus : Option4->isChecked() ? ClaimKind::TradePrice : ClaimKind::Discount;
    if (Check6->isChecked()) {
        c.from = DTB1->date();
        c.to = DTB2->date();
    }
    if (Check5->isChecked()) {
        const auto company = ChosenCompany(Combo6);
        if (!company)
            return std::nullopt;
        // ChosenCompany's pair is unpacked into the company's id and its list text in one step.
        std::tie(c.company, c.companyText) = *company;
    }
    const std::optional<double> limit = platform::ReadAmount(Text2, QStringLiteral("Lower Limit in %"));
    if (!limit)
        return std::nullopt;
    c.limit = *limit; // an empty box is no limit
    // Sale and Return is the default option; Only Sale leaves withReturns false.
    c.withReturns = Option8->isChecked();
    return c;
}

// Does nothing when there is no connection or the criteria cannot be read; the grid then keeps its
// previous list.
void ClaimTab::showList() {
    platform::Session& s = host_.session();
    const auto c = criteria();
    if (!s.connected() || !c)
        return;
    const Statement st = ClaimStatement(*c);
    platform::FillGrid(s.db(), st.sql, st.values, MSC);
    // Only the bonus list gets fixed widths, and only when the grid has more than eight columns.
    // Column 0 is left alone, and columns 1 to 8 take widths[0] to widths[7].
    if (c->kind == ClaimKind::Bonus && MSC->Cols() > 8) {
        const int widths[] = {1000, 800, 1200, 2000, 800, 800, 1200, 1500};
        for (int col = 1; col <= 8; ++col)
            MSC->setColWidth(col, widths[col - 1]);
    }
    Command21->setEnabled(MSC->Rows() > 1);
}

void ClaimTab::report() {
    if (!host_.session().connected())
        return;
    // The report lambda takes c by reference; this is sound because ShowReport is called inside
    // the if that owns c.
    if (const auto c = criteria())
        ShowReport(host_, [&] { return ClaimReport(*c); });
}

CompanyWiseTab::CompanyWiseTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* crit = new QGroupBox(QStringLiteral("Critera"), this);
    auto* g = new QGridLayout(crit);
    Check19 = CheckBox("Check19", QStringLiteral("Date"), crit, true);
    DTC1 = DatePicker("DTC1", crit, true);
    DTC2 = DatePicker("DTC2", crit, false);
    Command30 = Button("Command30", QStringLiteral("Purchase and Sale Report"), crit);
    g->addWidget(Check19, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("From:"), crit), 0, 1);
    g->addWidget(DTC1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("To:"), crit), 0, 3);
    g->addWidget(DTC2, 0, 4);
    g->addWidget(Command30, 1, 0, 1, 5);
    auto* row = new QHBoxLayout;
    row->addWidget(crit);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(Command30, &QPushButton::clicked, this, [this] { purchaseAndSaleReport(); });
}

// The lock sits in an optional so that it can be taken inside the try, where a failure to take it
// is reported like a failure to write. The optional still lives after the try ends, so the lock is
// held while the report reads the rows and is dropped only when the function returns.
void CompanyWiseTab::purchaseAndSaleReport() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const QDate from = DTC1->date(), to = DTC2->date();
    CompanyWiseSummary sum;
    // Held until the report has read the rows written here.
    std::optional<data::WorkRowsLock> workRows;
    try {
        workRows.emplace(s.db(), s.ComputerName);
        // The progress counts three steps and is handed to WriteCompanyWise by reference. It ends
        // with the try block, so it is gone before the report opens.
        const platform::BusyProgress work(host_, 3);
        sum = WriteCompanyWise(s.db(), s.ComputerName, from, to, std::cref(work));
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), QStringLiteral("Printer Page??"));
        return;
    }
    // sum, from and to are captured by reference; they stay alive because the report runs within
    // this call.
    ShowReport(host_, [&] { return CompanyWiseReport(s.ComputerName, from, to, sum); });
}

} // namespace quilla::distribution
