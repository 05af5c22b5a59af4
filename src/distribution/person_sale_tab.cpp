/*
 * Provides the tab that lists what one salesman or one sales representative sold; the same class
 * builds either, with the person kind choosing control names and extra parts. The constructor lays
 * out person selection, sale criteria, area selection and buttons, and wires searches that refill
 * lists from the database. On the salesman's tab it also adds a cash-received section. Each button
 * reads the controls through criteria or cashCriteria, which may refuse with a message. It then
 * shows the statement in the list window, prints the report, or exports through a hidden grid.
 * Every action returns at once when the session is not connected.
 */
#include "distribution/person_sale_tab.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

PersonSaleTab::PersonSaleTab(platform::WindowHost& host, Person person, QWidget* parent)
    : QWidget(parent), host_(host), person_(person) {
    const bool rep = person == Person::Representative;
    // Picks each control's object name by tab; for example, the search edit is Text5 on the
    // salesman's tab and Text6 on the representative's.
    auto name = [rep](const char* salesman, const char* representative) { return rep ? representative : salesman; };
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* who = new QGroupBox(rep ? QStringLiteral("Select Representative") : QStringLiteral("Select Salesman"), this);
    auto* w = new QGridLayout(who);
    search = Edit(name("Text5", "Text6"), who);
    personList = ListBox(name("Combo8", "Combo9"), who);
    w->addWidget(new QLabel(QStringLiteral("Search"), who), 0, 0);
    w->addWidget(search, 0, 1);
    w->addWidget(personList, 1, 0, 1, 2);
    // Row 2 takes the spare height, keeping the search edit and list at the top of the frame.
    w->setRowStretch(2, 1);
    top->addWidget(who);

    auto* crit = new QGroupBox(QStringLiteral("Sale Criteria"), this);
    auto* c = new QGridLayout(crit);
    dateCheck = CheckBox(name("Check8", "Check17"), QStringLiteral("Date"), crit, true);
    from = DatePicker(name("DTSM1", "DTSR1"), crit, true);
    to = DatePicker(name("DTSM2", "DTSR2"), crit, false);
    c->addWidget(dateCheck, 0, 0);
    c->addWidget(new QLabel(QStringLiteral("From:"), crit), 0, 1);
    c->addWidget(from, 0, 2);
    c->addWidget(new QLabel(QStringLiteral("To:"), crit), 0, 3);
    c->addWidget(to, 0, 4);
    companyCheck = CheckBox(name("Check9", "Check16"), QStringLiteral("Company"), crit, true);
    companyList = ListBox(name("Combo7", "Combo10"), crit);
    c->addWidget(companyCheck, 1, 0);
    c->addWidget(companyList, 1, 1, 1, 4);
    // Counts the criteria rows. On the representative's tab the extra company-search row pushes
    // Use Area and the kind options down to rows 3 and 4, instead of 2 and 3.
    int row = 2;
    if (rep) {
        companySearch = Edit("Text7", crit);
        c->addWidget(new QLabel(QStringLiteral("Search company"), crit), row, 1);
        c->addWidget(companySearch, row++, 2, 1, 3);
    }
    useArea = CheckBox(name("Check11", "Check14"), QStringLiteral("Use Area"), crit);
    c->addWidget(useArea, row++, 0, 1, 2);
    onlySale = Option(name("Option10", "Option11"), QStringLiteral("Only Sale"), crit, false);
    saleReturn = Option(name("Option9", "Option12"), QStringLiteral("Sale and Return"), crit, true);
    platform::OneChoice({onlySale, saleReturn});
    c->addWidget(onlySale, row, 0, 1, 2);
    c->addWidget(saleReturn, row++, 2, 1, 3);
    top->addWidget(crit);

    auto* areas = new QGroupBox(QStringLiteral("Area Selection"), this);
    auto* a = new QVBoxLayout(areas);
    selectAll = CheckBox(name("Check10", "Check15"), QStringLiteral("Select All"), areas);
    areaList = new QListWidget(areas);
    areaList->setObjectName(QLatin1String(name("List1", "List2")));
    areaList->setMinimumWidth(220);
    a->addWidget(selectAll);
    a->addWidget(areaList, 1);
    // The area controls start disabled and follow Use Area through the toggled connection below.
    selectAll->setEnabled(false);
    areaList->setEnabled(false);
    top->addWidget(areas);

    auto* buttons = new QGroupBox(this);
    auto* b = new QGridLayout(buttons);
    showListButton = Button(name("Command10", "Command17"), QStringLiteral("Show List"), buttons);
    reportButton = Button(name("Command11", "Command16"), QStringLiteral("Sale Report"), buttons);
    exportButton = ExportButton(name("Command25", "Command27"), QStringLiteral("The sale list"), buttons);
    b->addWidget(showListButton, 0, 0);
    b->addWidget(reportButton, 1, 0);
    b->addWidget(exportButton, 1, 1);
    b->setRowStretch(2, 1);
    top->addWidget(buttons);
    top->addStretch(1);

    // The cash-received controls and their three connections are created only on the salesman's
    // tab.
    if (!rep) {
        auto* cash = new QGroupBox(QStringLiteral("Cash Received Criteria"), this);
        auto* g = new QGridLayout(cash);
        DTs1 = DatePicker("DTs1", cash, true);
        DTs2 = DatePicker("DTs2", cash, false);
        Check12 = CheckBox("Check12", QStringLiteral("Enclude Recovery on invoices"), cash);
        Command15 = Button("Command15", QStringLiteral("Show List"), cash);
        Command13 = Button("Command13", QStringLiteral("Cash Received "), cash);
        Command26 = ExportButton("Command26", QStringLiteral("The cash received"), cash);
        g->addWidget(new QLabel(QStringLiteral("From:"), cash), 0, 0);
        g->addWidget(DTs1, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("To:"), cash), 0, 2);
        g->addWidget(DTs2, 0, 3);
        g->addWidget(Check12, 1, 0, 1, 4);
        g->addWidget(Command15, 2, 0, 1, 2);
        g->addWidget(Command13, 2, 2);
        g->addWidget(Command26, 2, 3);
        auto* row2 = new QHBoxLayout;
        row2->addWidget(cash);
        row2->addStretch(1);
        layout->addLayout(row2);
        connect(Command15, &QPushButton::clicked, this, [this] { cashShowList(); });
        connect(Command13, &QPushButton::clicked, this, [this] { cashReport(); });
        connect(Command26, &QPushButton::clicked, this, [this] { cashExport(); });
    }
    layout->addStretch(1);
    // The export grid is never shown; exportStatement fills it only to export from it.
    exportGrid_ = new platform::FlexGrid(this);
    exportGrid_->hide();

    connect(useArea, &QCheckBox::toggled, this, [this](bool on) {
        selectAll->setEnabled(on);
        areaList->setEnabled(on);
    });
    // On the representative's tab "Select All" only counts when the statement is built.
    if (!rep)
        connect(selectAll, &QCheckBox::toggled, this, [this](bool on) { TickAll(areaList, on); });
    // On the representative's tab, a search matches a code equal to the trimmed text, ignoring
    // case, or a name starting with it. On the salesman's tab only the name prefix counts. Both
    // lists come ordered by id, and a database error shows its reason.
    connect(search, &QLineEdit::textChanged, this, [this, rep](const QString& text) {
        if (!host_.session().connected())
            return;
        const QString t = text.trimmed();
        // A typed % or _ is a character of the name, not a wildcard.
        try {
            if (rep)
                platform::FillList(host_.session().db(),
                                   QStringLiteral("SELECT SRID, Name FROM SRep WHERE lower(Code) = lower(?) OR lower(Name) LIKE ? "
                                                  "ESCAPE '!' ORDER BY SRID"),
                                   {t, StartsWithPattern(t)}, personList, true);
            else
                platform::FillList(host_.session().db(),
                                   QStringLiteral("SELECT SMID, Name FROM Salesman WHERE lower(Name) LIKE ? "
                                                  "ESCAPE '!' ORDER BY SMID"),
                                   {StartsWithPattern(t)}, personList, true);
        } catch (const data::DatabaseError& e) {
            platform::Messages::error(e.reason(), QStringLiteral("Search"));
        }
    });
    // companySearch exists only on the representative's tab, so only there does typing refill the
    // company list. The list is filtered by name prefix and ordered by name.
    if (companySearch)
        connect(companySearch, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!host_.session().connected())
                return;
            try {
                platform::FillList(host_.session().db(),
                                   QStringLiteral("SELECT ID, Name FROM Company WHERE lower(Name) LIKE ? "
                                                  "ESCAPE '!' ORDER BY Name"),
                                   {StartsWithPattern(text)}, companyList, true);
            } catch (const data::DatabaseError& e) {
                platform::Messages::error(e.reason(), QStringLiteral("Search"));
            }
        });
    // The salesman's company list takes typing (and does nothing with it); the other
    // lists choose only.
    companyList->setEditable(!rep);
    connect(showListButton, &QPushButton::clicked, this, [this] { showList(); });
    connect(reportButton, &QPushButton::clicked, this, [this] { saleReport(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportList(); });
}

// An empty choice gives an error and focus on the list. Otherwise, the key read from the list text
// must be a number and match a row in SRep or Salesman, or a plain message follows. On success it
// returns the id with the untrimmed list text that the heading uses.
std::optional<std::pair<int, QString>> PersonSaleTab::checkedPerson() {
    const bool rep = person_ == Person::Representative;
    const QString text = personList->currentText().trimmed();
    if (text.isEmpty()) {
        platform::Messages::error(rep ? QStringLiteral("Select a S.Rep please") : QStringLiteral("Select a salesman please"),
                                  rep ? QStringLiteral("S. Rep?") : QStringLiteral("Salesman?"));
        personList->setFocus();
        return std::nullopt;
    }
    bool ok = false;
    const int id = data::ListItemKey(text).toInt(&ok);
    // A key that is not a number counts as not found, without running a query.
    const int found = ok ? data::CountRows(host_.session().db(), rep ? QStringLiteral("SRep") : QStringLiteral("Salesman"),
                                           rep ? QStringLiteral("SRID = ?") : QStringLiteral("SMID = ?"), {id})
                         : 0;
    if (found == 0) {
        platform::Messages::plain(rep ? QStringLiteral("The selected Sales Rep does not exists")
                                      : QStringLiteral("The selected Salesman does not exists"));
        personList->setFocus();
        return std::nullopt;
    }
    return std::make_pair(id, personList->currentText());
}

// With checkPerson true, the person is checked against the database. With false, whatever the list
// shows is used. Any refused check returns nullopt, including a company that ChosenCompany
// refuses.
std::optional<PersonSaleCriteria> PersonSaleTab::criteria(bool checkPerson) {
    PersonSaleCriteria c;
    c.person = person_;
    if (checkPerson) {
        const auto who = checkedPerson();
        if (!who)
            return std::nullopt;
        std::tie(c.id, c.personText) = *who;
    } else {
        bool ok = false;
        c.id = data::ListItemKey(personList->currentText()).toInt(&ok);
        if (!ok)
            c.id = -1; // no one: an empty list, not a failing statement
        c.personText = personList->currentText();
    }
    if (dateCheck->isChecked()) {
        c.from = from->date();
        c.to = to->date();
    }
    if (companyCheck->isChecked()) {
        const auto company = ChosenCompany(companyList);
        if (!company)
            return std::nullopt;
        std::tie(c.company, c.companyText) = *company;
    }
    // A ticked Select All means all areas, so no area filter is set even with Use Area on. Only
    // with Use Area on and Select All off are the ticked areas read, and none ticked stops with a
    // message.
    if (useArea->isChecked() && !selectAll->isChecked()) {
        const QList<int> ids = TickedAreas(areaList, &c.areaItems);
        if (ids.isEmpty()) {
            platform::Messages::information(QStringLiteral("No Area is selected"), QStringLiteral("Area"));
            return std::nullopt;
        }
        c.areas = ids;
    }
    c.withReturns = saleReturn->isChecked();
    return c;
}

// The statement reaches the list window through the session: the SQL and values are stored there
// before frmGrid opens.
void PersonSaleTab::showInListWindow(const Statement& st) {
    platform::Session& s = host_.session();
    s.ListStatement = st.sql;
    s.ListValues = st.values;
    host_.openChild(QStringLiteral("frmGrid"));
}

// Fills the hidden grid with the statement's rows and exports that grid into the exports folder,
// returning what ExportGrid returns.
QString PersonSaleTab::exportStatement(const Statement& st) {
    platform::FillGrid(host_.session().db(), st.sql, st.values, exportGrid_);
    return platform::ExportGrid(host_, *exportGrid_, platform::ExportsFolder());
}

void PersonSaleTab::showList() {
    if (!host_.session().connected())
        return;
    // The list does not check the person, so an unknown person gives an empty list instead of a
    // message.
    if (const auto c = criteria(false))
        showInListWindow(PersonSaleStatement(*c));
}

void PersonSaleTab::saleReport() {
    if (!host_.session().connected())
        return;
    // The report needs a checked person; the report itself is built inside ShowReport through the
    // lambda.
    if (const auto c = criteria(true))
        ShowReport(host_, [&] { return PersonSaleReport(*c); });
}

QString PersonSaleTab::exportList() {
    if (!host_.session().connected())
        return {};
    // The salesman's export checks the person as its report does.
    const auto c = criteria(person_ == Person::Salesman);
    // The representative's export skips the person check, so an unknown person exports an empty
    // list. A refused criteria exports nothing and returns an empty text.
    return c ? exportStatement(PersonSaleStatement(*c)) : QString();
}

// Cash criteria always check the person and always use both dates, since this section has no date
// check box. Check12 decides whether invoice recoveries are included.
std::optional<CashReceivedCriteria> PersonSaleTab::cashCriteria() {
    const auto who = checkedPerson();
    if (!who)
        return std::nullopt;
    CashReceivedCriteria c;
    std::tie(c.salesman, c.salesmanText) = *who;
    c.from = DTs1->date();
    c.to = DTs2->date();
    c.withInvoices = Check12->isChecked();
    return c;
}

void PersonSaleTab::cashShowList() {
    if (!host_.session().connected())
        return;
    if (const auto c = cashCriteria())
        showInListWindow(CashReceivedStatement(*c));
}

void PersonSaleTab::cashReport() {
    if (!host_.session().connected())
        return;
    if (const auto c = cashCriteria())
        ShowReport(host_, [&] { return CashReceivedReport(*c); });
}

// Works like exportList but always checks the person. It returns an empty text when not connected
// or when the criteria are refused.
QString PersonSaleTab::cashExport() {
    if (!host_.session().connected())
        return {};
    const auto c = cashCriteria();
    return c ? exportStatement(CashReceivedStatement(*c)) : QString();
}

} // namespace quilla::distribution
