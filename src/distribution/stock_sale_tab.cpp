/*
 * Builds the stock-and-sale tab of the distribution reports window: a criteria box, an area-wise
 * generation box, a set of statement buttons and a grid. Each handler reads criteria() afresh and
 * does nothing unless a session is connected and the criteria were read. The area generation runs
 * off the window thread under a work-rows lock, and showListCount then enables printing one of the
 * generated lists. The list and export buttons fill MSF and enable Command19, which exports
 * whatever the grid holds. startButtons names the buttons that are handed to every background run.
 */
#include "distribution/stock_sale_tab.h"

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "data/work_rows_lock.h"
#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"
#include "platform/kit/tab_parts.h"
#include "platform/background_work.h"
#include "platform/busy_progress.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/controls.h"

#include <QApplication>
#include <QButtonGroup>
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
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

namespace {

// This is the title of every message box the tab shows.
const QString kTitle = QStringLiteral("Distribution Reports");

} // namespace

StockSaleTab::StockSaleTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* criteriaBox = new QGroupBox(QStringLiteral("Criteria"), this);
    auto* g = new QGridLayout(criteriaBox);
    Check1 = new QCheckBox(QStringLiteral("Date"), criteriaBox);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Date and Company start checked, so their pickers start enabled. Group starts unchecked, so
    // its two combos are disabled explicitly further down to match.
    Check1->setChecked(true);
    DT1 = DatePicker("DT1", criteriaBox, true);
    DT2 = DatePicker("DT2", criteriaBox, false);
    g->addWidget(Check1, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("From:"), criteriaBox), 0, 1);
    g->addWidget(DT1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("To:"), criteriaBox), 0, 3);
    g->addWidget(DT2, 0, 4);
    Check2 = new QCheckBox(QStringLiteral("Company"), criteriaBox);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Combo1 = new QComboBox(criteriaBox);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(30);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    g->addWidget(Check2, 1, 0);
    g->addWidget(Combo1, 1, 1, 1, 4);
    Check3 = new QCheckBox(QStringLiteral("Group"), criteriaBox);
    Check3->setObjectName(QStringLiteral("Check3"));
    Combo2 = new QComboBox(criteriaBox);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo3 = new QComboBox(criteriaBox);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo2->setEnabled(false);
    Combo3->setEnabled(false);
    g->addWidget(Check3, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("From:"), criteriaBox), 2, 1);
    g->addWidget(Combo2, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("To:"), criteriaBox), 2, 3);
    g->addWidget(Combo3, 2, 4);
    auto* basis = new QHBoxLayout;
    Option1 = new QRadioButton(QStringLiteral("Trade Price"), criteriaBox);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Sale Price"), criteriaBox);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("Cost Price"), criteriaBox);
    Option3->setObjectName(QStringLiteral("Option3"));
    platform::OneChoice({Option1, Option2, Option3});
    // Trade Price is the default; criteria() also falls back to it when neither of the other two
    // options is checked.
    Option1->setChecked(true);
    for (QRadioButton* o : {Option1, Option2, Option3})
        basis->addWidget(o);
    basis->addStretch(1);
    g->addLayout(basis, 3, 0, 1, 5);
    top->addWidget(criteriaBox);

    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        DT1->setEnabled(on);
        DT2->setEnabled(on);
    });
    connect(Check2, &QCheckBox::toggled, Combo1, &QWidget::setEnabled);
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        Combo2->setEnabled(on);
        Combo3->setEnabled(on);
    });

    auto* areaBox = new QGroupBox(QStringLiteral("Area Wise Sale Report"), this);
    auto* a = new QGridLayout(areaBox);
    Check18 = new QCheckBox(QStringLiteral("Use Open Area"), areaBox);
    Check18->setObjectName(QStringLiteral("Check18"));
    Command7 = Button("Command7", QStringLiteral("&Generate  Data"), areaBox);
    Label5 = new QLabel(QStringLiteral("Total Lists : 0"), areaBox);
    Label5->setObjectName(QStringLiteral("Label5"));
    Text4 = new QSpinBox(areaBox);
    Text4->setObjectName(QStringLiteral("Text4"));
    // The range stays 0 to 0 until showListCount sets the maximum after a generation.
    Text4->setRange(0, 0);
    Text4->setAlignment(Qt::AlignCenter);
    // The number changes by its arrows only; typed keys are dropped.
    if (auto* edit = Text4->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    Command8 = Button("Command8", QStringLiteral("&Print Report"), areaBox);
    a->addWidget(Check18, 0, 0, 1, 2);
    a->addWidget(Command7, 1, 0, 1, 2);
    a->addWidget(Label5, 2, 0, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Show List No:"), areaBox), 3, 0);
    a->addWidget(Text4, 3, 1);
    a->addWidget(Command8, 4, 0, 1, 2);
    top->addWidget(areaBox);

    auto* statements = new QGroupBox(QStringLiteral("Stock and Sale Statements"), this);
    auto* s = new QGridLayout(statements);
    Command1 = Button("Command1", QStringLiteral("&Show List"), statements);
    Command19 = ExportButton("Command19", QStringLiteral("The list"), statements);
    Command3 = Button("Command3", QStringLiteral("&Unit Wise Sale Report"), statements);
    Command20 = ExportButton("Command20", QStringLiteral("The unit-wise sale statement"), statements);
    Command38 = Button("Command38", QStringLiteral("Unit Wise Sale Report with Bonus"), statements);
    Command39 = ExportButton("Command39", QStringLiteral("The unit-wise sale statement with bonus"), statements);
    Command31 = Button("Command31", QStringLiteral("Group Sale"), statements);
    s->addWidget(Command1, 0, 0);
    s->addWidget(Command19, 0, 1);
    s->addWidget(Command3, 1, 0);
    s->addWidget(Command20, 1, 1);
    s->addWidget(Command38, 2, 0);
    s->addWidget(Command39, 2, 1);
    s->addWidget(Command31, 3, 0);
    top->addWidget(statements);
    top->addStretch(1);

    MSF = new platform::FlexGrid(this);
    MSF->setObjectName(QStringLiteral("MSF"));
    layout->addWidget(MSF, 1);

    // Printing, the list number and the export start disabled until a generation or a list gives
    // them something to work on.
    Command8->setEnabled(false);
    Text4->setEnabled(false);
    Command19->setEnabled(false);


    connect(Command7, &QPushButton::clicked, this, [this] { generate(); });
    connect(Command8, &QPushButton::clicked, this, [this] { printList(); });
    connect(Command1, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command19, &QPushButton::clicked, this, [this] { exportGrid(); });
    connect(Command3, &QPushButton::clicked, this, [this] { unitWiseReport(false); });
    connect(Command20, &QPushButton::clicked, this, [this] { exportUnitWise(false); });
    connect(Command38, &QPushButton::clicked, this, [this] { unitWiseReport(true); });
    connect(Command39, &QPushButton::clicked, this, [this] { exportUnitWise(true); });
    connect(Command31, &QPushButton::clicked, this, [this] { groupSale(); });
}

void StockSaleTab::fillLists(const data::Database& db) {
    platform::FillList(db, QStringLiteral("SELECT ID, Name FROM Company ORDER BY ID"), {}, Combo1, true);
    platform::FillList(db, QStringLiteral("SELECT DISTINCT Grp FROM Stock ORDER BY Grp"), {}, Combo2, false);
    platform::FillList(db, QStringLiteral("SELECT DISTINCT Grp FROM Stock ORDER BY Grp"), {}, Combo3, false);
    // The To group defaults to the last group, so the default range runs from the first group to
    // the last one.
    Combo3->setCurrentIndex(Combo3->count() - 1);
}

// Worked example: 3 lists show "Total Lists : 3" and set the spin box's maximum and value to 3
// with printing enabled; 0 lists disable both the spin box and printing.
void StockSaleTab::showListCount(int lists) {
    Label5->setText(QStringLiteral("Total Lists : %1").arg(lists));
    Command8->setEnabled(lists > 0);
    Text4->setEnabled(lists > 0);
    Text4->setMaximum(lists);
    Text4->setValue(lists);
}

void StockSaleTab::showStoredResult(const data::Database& db, const QString& workstation) {
    // Shows the count from the rows already stored for this workstation by an earlier generation.
    showListCount(AreaSaleListCount(StoredAreaCount(db, workstation)));
}

// Criteria that are unchecked stay unset. The result is empty only when Company is checked and
// ChosenCompany gives nothing back.
std::optional<AreaSaleCriteria> StockSaleTab::criteria() const {
    AreaSaleCriteria c;
    if (Check1->isChecked()) {
        c.from = DT1->date();
        c.to = DT2->date();
    }
    if (Check2->isChecked()) {
        const auto company = ChosenCompany(Combo1);
        if (!company)
            return std::nullopt;
        std::tie(c.company, c.companyText) = *company;
    }
    if (Check3->isChecked()) {
        c.groupFrom = Combo2->currentText();
        c.groupTo = Combo3->currentText();
    }
    c.basis = Option2->isChecked()   ? ValueBasis::SalePrice
              : Option3->isChecked() ? ValueBasis::CostPrice
                                     : ValueBasis::TradePrice;
    c.openArea = Check18->isChecked();
    return c;
}

void StockSaleTab::generate() {
    platform::Session& s = host_.session();
    const std::optional<AreaSaleCriteria> c = criteria();
    if (!s.connected() || !c)
        return;
    // Off the window thread, with the strip and its Cancel: a cancelled generation is
    // rolled back, and the result generated before stays.
    AreaSaleGeneration g;
    // The workstation and the criteria are copied before the run, so the background work reads
    // fixed values rather than the session or the controls.
    const QString workstation = s.ComputerName;
    const AreaSaleCriteria chosen = *c;
    // Held by the window's connection while its own connection generates: another run
    // under this name waits until the rows are built.
    std::optional<data::WorkRowsLock> workRows;
    try {
        // The lock is taken on the window's connection before any work starts; if it cannot be
        // taken, an error is shown and nothing is run.
        workRows.emplace(s.db(), workstation);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("The report could not be generated:\n") + e.reason(), kTitle);
        return;
    }
    const platform::BackgroundResult r = platform::RunInBackground(
        host_, s.db(),
        [&](const data::Database& own, const platform::BackgroundSteps& step) {
            // The background work fills g through a reference, and g is read only after the run
            // returns.
            g = GenerateAreaSale(own, workstation, chosen, step);
        },
        startButtons());
    // The lock is released once the run has ended, whether it succeeded, failed or was cancelled.
    workRows.reset();
    if (!platform::DoneOrTold(r, QStringLiteral("The report could not be generated"), kTitle))
        return;
    // When no sums are found, the label reads "Total Pages : 0" and its highlight is cleared. The
    // list controls are reset, so no list from an earlier result stays printable.
    if (g.sums == 0) {
        Label5->setText(QStringLiteral("Total Pages : 0"));
        Label5->setStyleSheet(QString());
        Command8->setEnabled(false);
        Text4->setEnabled(false);
        Text4->setValue(0);
        platform::Messages::information(QStringLiteral("No Sale Record found. Please Change the criteria"),
                                        QStringLiteral("No Record"));
        return;
    }
    showListCount(g.lists());
    // The yellow highlight marks a result that was generated just now.
    Label5->setStyleSheet(QStringLiteral("background: yellow;"));
    const QString leftOut = AreasLeftOutText(g);
    if (!leftOut.isEmpty())
        platform::Messages::information(leftOut, kTitle);
}

void StockSaleTab::printList() {
    platform::Session& s = host_.session();
    const int list = Text4->value();
    if (list == 0) {
        platform::Messages::warning(QStringLiteral("No Page to disply"), QStringLiteral("No Page"));
        return;
    }
    // A list number above 6 is ignored with no message, so for example 7 does nothing.
    if (list > 6 || !s.connected())
        return;
    const std::optional<AreaSaleCriteria> c = criteria();
    if (!c)
        return;
    // Only the value basis is taken from the criteria; the list itself is read from the rows
    // stored under this workstation.
    ShowReport(host_, [&] { return AreaSaleListReport(s.db(), s.ComputerName, list, c->basis); });
}

// Checks the criteria and then recounts the stock on the window thread behind a busy indicator. It
// returns false after showing a message when either step fails.
bool StockSaleTab::prepareStatement(const AreaSaleCriteria& c) {
    const QString why = StatementCriteriaError(c);
    if (!why.isEmpty()) {
        platform::Messages::error(why, kTitle);
        return false;
    }
    try {
        const platform::BusyProgress work(host_, 1);
        data::UpdateQty(host_.session().db(), QString()); // every item in one statement
        work(1, 1);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(QStringLiteral("The stock could not be recounted:\n") + e.reason(), kTitle);
        return false;
    }
    return true;
}

QList<QWidget*> StockSaleTab::startButtons() const {
    return {Command7, Command8, Command1, Command19, Command3, Command20, Command38, Command39, Command31};
}

void StockSaleTab::showList() {
    platform::Session& s = host_.session();
    const std::optional<AreaSaleCriteria> c = criteria();
    if (!s.connected() || !c)
        return;
    // The criteria are checked before any work starts, so an invalid choice never starts a
    // recount.
    if (const QString why = StatementCriteriaError(*c); !why.isEmpty()) {
        platform::Messages::error(why, kTitle);
        return;
    }
    // The recount and the list's statement (once) off the window thread, with the strip
    // and its Cancel; a cancelled list leaves the list shown before.
    const Statement st = StockMovementStatement(*c);
    QStringList headers;
    QList<QStringList> rows;
    const platform::BackgroundResult r = platform::RunInBackground(
        host_, s.db(),
        [&](const data::Database& own, const platform::BackgroundSteps& step) {
            // Progress is reported in two steps: the recount and then the reading of the rows.
            step(0, 2);
            data::UpdateQty(own, QString()); // every item in one statement
            step(1, 2);
            QSqlQuery q = own.run(st.sql, st.values);
            // The headers are set inside the work, and the first column is a running number; for
            // example, the third row gets "3".
            headers = {QStringLiteral("S.NO")};
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                headers << record.fieldName(i);
            while (q.next()) {
                QStringList row{QString::number(rows.size() + 1)};
                for (int i = 0; i < record.count(); ++i)
                    row << platform::GridText(q.value(i));
                rows << row;
            }
            step(2, 2);
        },
        startButtons());
    if (!platform::DoneOrTold(r, QStringLiteral("The list could not be read"), kTitle))
        return;
    // The grid is filled only after a successful run, so a failed or cancelled run leaves the
    // previous list in place.
    MSF->gridModel()->setCells(headers, rows);
    for (int col = 0; col < MSF->Cols(); ++col)
        MSF->setColWidth(col, col == 0 ? 0 : col == 1 ? 600 : 1500);
    // Wider results, with 15 or more columns, get narrower widths: column 2 gets 500, columns 4 to
    // 13 get 600, and column 14 gets 800.
    if (MSF->Cols() > 14) {
        MSF->setColWidth(2, 500); // Grp
        for (int col = 4; col <= 13; ++col)
            MSF->setColWidth(col, 600);
        MSF->setColWidth(14, 800);
    }
    // Export is enabled only when the grid has more than one row.
    Command19->setEnabled(MSF->Rows() > 1);
}

void StockSaleTab::unitWiseReport(bool withBonus) {
    platform::Session& s = host_.session();
    const std::optional<AreaSaleCriteria> c = criteria();
    // prepareStatement runs only once a session and criteria exist, and it recounts the stock
    // before the report is built.
    if (!s.connected() || !c || !prepareStatement(*c))
        return;
    ShowReport(host_, [&] { return UnitWiseReport(*c, withBonus); });
}

// Fills the grid on the window thread with a wait cursor, then exports it. The return value is
// exportGrid's result, or an empty text when there is no session or no criteria.
QString StockSaleTab::exportUnitWise(bool withBonus) {
    platform::Session& s = host_.session();
    const std::optional<AreaSaleCriteria> c = criteria();
    if (!s.connected() || !c)
        return {};
    const Statement st = withBonus ? UnitWiseBonusStatement(*c) : UnitWiseStatement(*c);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::FillGrid(s.db(), st.sql, st.values, MSF);
    QApplication::restoreOverrideCursor();
    Command19->setEnabled(MSF->Rows() > 1);
    return exportGrid();
}

// Exports whatever MSF currently holds into the exports folder.
QString StockSaleTab::exportGrid() { return platform::ExportGrid(host_, *MSF, platform::ExportsFolder()); }

void StockSaleTab::groupSale() {
    platform::Session& s = host_.session();
    const std::optional<AreaSaleCriteria> c = criteria();
    if (!s.connected() || !c)
        return;
    // The report is built from the database's dialect and the criteria, with the host's Check7
    // option passed through to ShowReport.
    ShowReport(host_, [&] { return GroupSaleReport(s.db().dialect(), *c); }, host_.options().Check7);
}

} // namespace quilla::distribution
