/*
 * Builds the bank ledger window with four tabs: bank accounts to add, edit and delete; deposits
 * and withdrawals, which share one layout; and a bank statement to list, print or export. The
 * deposit and withdrawal tabs are two EntryTab members. The same buildEntries call builds both,
 * the same save, delete and load methods drive both, and only each tab's kind tells them apart.
 * selected_ is the bank both entry tabs work on. chooseBank and fillBankLists keep both entry
 * lists showing that bank, and they set filling_ while they change the lists so the lists' change
 * handlers stay quiet. open runs on the first showing after construction or a close, and every
 * action afterwards refreshes only the grids and lists its change touches.
 */
#include "accounts/frm_bank.h"

#include "accounts/account_parts.h"
#include "accounts/bank_statement.h"
#include "data/lookups.h"
#include "platform/kit/tab_parts.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace quilla::accounts {

namespace {

using platform::kit::Button;
using platform::Messages::error;

const QString kTitle = QStringLiteral("Bank Ledger");
// The values follow the order of the addTab calls in the constructor, 0 to 3. open and tabChosen
// compare tab indices against them, so reordering the tabs means reordering this enum too.
enum Tab { TabAccounts, TabDeposit, TabWithdrawal, TabReports };

// Column widths in twips, column 0 being the hidden running number.
const QList<int> kAccountWidths{0, 600, 2500, 1700, 1700, 1200};
// loadEntry reads the visible columns 1, 3 and 4 of an entry grid as the number, the details and
// the amount.
const QList<int> kEntryWidths{0, 800, 1200, 4500, 1500, 1500};

// A box as wide as the text it is meant to hold.
QLineEdit* box(const char* name, QWidget* parent, int chars) {
    auto* e = platform::kit::Edit(name, parent);
    // For example, an average character width of 7 px and 60 characters gives a minimum of 7 × 60
    // + 16 = 436 px.
    e->setMinimumWidth(e->fontMetrics().averageCharWidth() * chars + 16);
    return e;
}


QLineEdit* numberBox(const char* name, QWidget* parent) {
    auto* e = platform::kit::Edit(name, parent);
    // The key filter is parented to the edit, so Qt deletes it together with the edit.
    e->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, e));
    // The width fits twelve nines, the widest number the box is sized for, plus 16 px of padding.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("999999999999")) + 16);
    return e;
}

QDateEdit* entryDate(const char* name, QWidget* parent) {
    QDateEdit* d = platform::kit::DatePicker(name, parent, false);
    return d;
}

} // namespace

frmBank::frmBank(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    QVBoxLayout* body = AccountsFrame(this, QStringLiteral("Bank Section"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildAccounts(), QStringLiteral("Add Remove Bank"));
    // buildEntries reads these names by position: 0 bank list, 1 number, 2 date, 3 details, 4
    // amount, 5 to 7 the Save, Delete and Clear buttons, 8 grid, 9 banner, 10 balance label. The
    // withdrawal array must keep the same order and all eleven entries.
    static const char* const depositNames[] = {"Combo1", "Text5", "DTPicker1", "Text6", "Text7",
                                               "Command5", "Command6", "Command7", "MSF2", "Label10", "Label11"};
    static const char* const withdrawalNames[] = {"Combo2", "Text8", "DTPicker2", "Text9", "Text10",
                                                  "Command8", "Command9", "Command10", "MSF3", "Label12", "Label13"};
    // The kind decides which entries refreshEntries lists in each grid and what saveEntry writes.
    deposit.kind = EntryKind::Deposit;
    withdrawal.kind = EntryKind::Withdrawal;
    // buildEntries stores references to these member tabs in its button lambdas, and members live
    // as long as the window, so those references stay valid.
    SSTab1->addTab(buildEntries(deposit, depositNames, QStringLiteral("Deposite")), QStringLiteral("Deposite"));
    SSTab1->addTab(buildEntries(withdrawal, withdrawalNames, QStringLiteral("Withdrawal")), QStringLiteral("Withdrawal"));
    SSTab1->addTab(buildReports(), QStringLiteral("Reports"));
    body->addWidget(SSTab1, 1);
    Command20 = CloseButton("Command20", QStringLiteral("E&xit"), this, body);

    // Every tab switch goes through tabChosen, which clears all forms and refills the lists and
    // grids.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { platform::Messages::guarded([&] { tabChosen(index); }); });
}

QWidget* frmBank::buildAccounts() {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    Text1 = numberBox("Text1", page);
    // The code is never typed: clearAll fills in the next code, and loadBank fills in a loaded
    // account's code. deleteBank parses this box to find the account to delete.
    Text1->setReadOnly(true);
    Text2 = box("Text2", page, 60);
    Text3 = box("Text3", page, 30);
    Text4 = box("Text4", page, 30);
    form->addRow(QStringLiteral("Code:"), Text1);
    form->addRow(QStringLiteral("Name:"), Text2);
    form->addRow(QStringLiteral("Account No."), Text3);
    form->addRow(QStringLiteral("Contact #:"), Text4);
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    Command1 = Button("Command1", QStringLiteral("&Save"), page);
    Command2 = Button("Command2", QStringLiteral("&Clear"), page);
    Command3 = Button("Command3", QStringLiteral("&Delete"), page);
    Command4 = Button("Command4", QStringLiteral("&Report"), page);
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        buttons->addWidget(b);
    left->addLayout(buttons);
    left->addStretch(1);
    row->addLayout(left);
    MSF1 = new platform::FlexGrid(page);
    MSF1->gridModel()->setMoneyColumns({QStringLiteral("bal")});
    MSF1->setObjectName(QStringLiteral("MSF1"));
    row->addWidget(MSF1, 1);
    // Only these three get the Enter-moves-focus filter, because Text1 is read-only.
    for (QLineEdit* e : {Text2, Text3, Text4})
        e->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { saveBank(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { clearAll(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { deleteBank(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { printBankList(); }); });
    // Loading a row sets loadedBank_, so the next Save overwrites that account instead of adding
    // one.
    connect(MSF1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { platform::Messages::guarded([&] { loadBank(i.row()); }); });
    return page;
}

QWidget* frmBank::buildEntries(EntryTab& tab, const char* const names[], const QString& amountCaption) {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    tab.bankList = CodedListBox(names[0], page);
    tab.number = numberBox(names[1], page);
    tab.number->setReadOnly(true);
    tab.date = entryDate(names[2], page);
    tab.detail = new QPlainTextEdit(page);
    tab.detail->setObjectName(QLatin1String(names[3]));
    tab.detail->setTabChangesFocus(true);
    // The details box stays at most five lines tall plus 12 px. setTabChangesFocus lets Tab leave
    // the box instead of typing a tab character.
    tab.detail->setMaximumHeight(tab.detail->fontMetrics().lineSpacing() * 5 + 12);
    tab.amount = platform::kit::Edit(names[4], page);
    platform::MakeAmountBox(tab.amount);
    // The width fits the widest formatted amount allowed for, with thousands separators and cents,
    // plus 16 px.
    tab.amount->setMaximumWidth(tab.amount->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999,999.99")) + 16);
    form->addRow(QStringLiteral("Bank Name:"), tab.bankList);
    form->addRow(QStringLiteral("TSNO."), tab.number);
    form->addRow(QStringLiteral("Date:"), tab.date);
    form->addRow(QStringLiteral("Details:"), tab.detail);
    form->addRow(QStringLiteral("Amount:"), tab.amount);
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    tab.save = Button(names[5], QStringLiteral("Save"), page);
    tab.remove = Button(names[6], QStringLiteral("Delete"), page);
    tab.clear = Button(names[7], QStringLiteral("Clear"), page);
    for (QPushButton* b : {tab.save, tab.remove, tab.clear})
        buttons->addWidget(b);
    left->addLayout(buttons);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* banner = new QGroupBox(page);
    auto* bannerRow = new QHBoxLayout(banner);
    tab.banner = new QLabel(banner);
    tab.banner->setObjectName(QLatin1String(names[9]));
    tab.banner->setTextFormat(Qt::PlainText);
    tab.banner->setWordWrap(true);
    QFont bold = tab.banner->font();
    bold.setBold(true);
    tab.banner->setFont(bold);
    tab.balance = new QLabel(QStringLiteral("0.00"), banner);
    tab.balance->setObjectName(QLatin1String(names[10]));
    tab.balance->setFont(bold);
    tab.balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bannerRow->addWidget(tab.banner, 1);
    bannerRow->addWidget(new QLabel(QStringLiteral("Current Balance:"), banner));
    bannerRow->addWidget(tab.balance);
    right->addWidget(banner);
    tab.grid = new platform::FlexGrid(page);
    // The grid marks its money columns by header name, so these strings must match the headers the
    // entries query returns.
    tab.grid->gridModel()->setMoneyColumns({QStringLiteral("Deposite"), QStringLiteral("Withdrawal"), QStringLiteral("Balance")});
    tab.grid->setObjectName(QLatin1String(names[8]));
    tab.grid->setAccessibleName(amountCaption);
    right->addWidget(tab.grid, 1);
    row->addLayout(right, 1);
    // eventFilter acts only on QLineEdit targets, which is why the details box relies on
    // setTabChangesFocus instead.
    tab.number->installEventFilter(this);
    tab.amount->installEventFilter(this);

    connect(tab.save, &QPushButton::clicked, this, [this, &tab] { platform::Messages::guarded([&] { saveEntry(tab); }); });
    connect(tab.remove, &QPushButton::clicked, this, [this, &tab] { platform::Messages::guarded([&] { deleteEntry(tab); }); });
    connect(tab.clear, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { clearAll(); }); });
    connect(tab.grid, &QAbstractItemView::doubleClicked, this, [this, &tab](const QModelIndex& i) { platform::Messages::guarded([&] { loadEntry(tab, i.row()); }); });
    // Picking a bank in either entry list makes it the selected bank for both tabs. Changes the
    // code itself makes while filling_ is set are ignored, and so is a choice that yields no code.
    connect(tab.bankList, &QComboBox::currentIndexChanged, this, [this, &tab] {
        if (filling_)
            return;
        if (const std::optional<int> code = ChosenCode(tab.bankList))
            platform::Messages::guarded([&] { chooseBank(*code); });
    });
    return page;
}

QWidget* frmBank::buildReports() {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("Criteria"), page);
    auto* form = new QFormLayout(frame);
    Combo3 = CodedListBox("Combo3", frame);
    DTPicker3 = platform::kit::DatePicker("DTPicker3", frame, true);
    DTPicker4 = platform::kit::DatePicker("DTPicker4", frame, false);
    form->addRow(QStringLiteral("Bank :"), Combo3);
    form->addRow(QStringLiteral("From Date:"), DTPicker3);
    form->addRow(QStringLiteral("To Date:"), DTPicker4);
    auto* types = new QVBoxLayout;
    Option1 = platform::kit::Option("Option1", QStringLiteral("All"), frame, true);
    Option2 = platform::kit::Option("Option2", QStringLiteral("Deposite"), frame);
    Option3 = platform::kit::Option("Option3", QStringLiteral("Withdrawal"), frame);
    platform::OneChoice({Option1, Option2, Option3});
    for (QRadioButton* o : {Option1, Option2, Option3})
        types->addWidget(o);
    form->addRow(QStringLiteral("Transaction Type:"), types);
    auto* buttons = new QHBoxLayout;
    Command11 = Button("Command11", QStringLiteral("List"), frame);
    Command12 = Button("Command12", QStringLiteral("Report"), frame);
    Command19 = platform::kit::ExportButton("Command19", QStringLiteral("The statement"), frame);
    for (QPushButton* b : {Command11, Command12, Command19})
        buttons->addWidget(b);
    form->addRow(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addStretch(1);
    row->addLayout(left);
    MSR = new platform::FlexGrid(page);
    MSR->gridModel()->setMoneyColumns({QStringLiteral("Deposite"), QStringLiteral("withdrawal"), QStringLiteral("Balance")});
    MSR->setObjectName(QStringLiteral("MSR"));
    row->addWidget(MSR, 1);

    connect(Command11, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { listStatement(); }); });
    connect(Command12, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { printStatement(); }); });
    connect(Command19, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { exportStatement(platform::ExportsFolder()); }); });
    // Choosing a bank in the report list re-lists the statement at once, unless fillBankLists or
    // tabChosen is changing the list.
    connect(Combo3, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            platform::Messages::guarded([this] { listStatement(); });
    });
    return page;
}

bool frmBank::connected() const { return host_.session().connected(); }
const data::Database& frmBank::db() const { return host_.session().db(); }

// The bank section's Save, Delete and Report rights each enable the matching buttons on every tab.
// The Clear buttons and the export button are left as they are. open calls this on every opening,
// so changed rights show on the next opening.
void frmBank::applyRights() {
    const platform::SectionRights r = platform::rightsOf(host_.session().Rights, platform::SectBank);
    for (QPushButton* b : {Command1, deposit.save, withdrawal.save})
        b->setEnabled(r.Save);
    for (QPushButton* b : {Command3, deposit.remove, withdrawal.remove})
        b->setEnabled(r.Delete);
    for (QPushButton* b : {Command4, Command11, Command12})
        b->setEnabled(r.Report);
}

void frmBank::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // std::exchange returns the old flag and clears it in one step. A showing that follows no
    // close therefore keeps the forms as the user left them.
    if (std::exchange(reopen_, false))
        open();
}

void frmBank::closeEvent(QCloseEvent* event) {
    reopen_ = true;
    QWidget::closeEvent(event);
}

// An index outside the tab range is ignored.
void frmBank::showTab(int index) {
    if (index >= 0 && index < SSTab1->count())
        SSTab1->setCurrentIndex(index);
}

void frmBank::open() {
    applyRights();
    if (!connected())
        return;
    // Balances are recomputed before any list or grid below is filled.
    RecomputeBalances(db());
    fillBankLists();
    clearAll();
    refreshAccounts();
    refreshEntries();
    // currentChanged fires only when the index changes, so a window reopened on the Reports tab
    // runs its setup here explicitly.
    if (SSTab1->currentIndex() == TabReports)
        tabChosen(TabReports);
}

void frmBank::fillBankLists() {
    // One query supplies the items for all three bank lists.
    const QStringList items = data::FillListItems(db(), BankItemsSql(), {}, true);
    // The report list's choice is read before clear() drops it, so it can be restored afterwards.
    const std::optional<int> chosen = ChosenCode(Combo3);
    // Clearing and refilling fires currentIndexChanged on every list. filling_ keeps those signals
    // from calling chooseBank or listStatement halfway through.
    filling_ = true;
    for (QComboBox* list : {deposit.bankList, withdrawal.bankList, Combo3}) {
        list->clear();
        list->addItems(items);
    }
    // The bank the user works on stays chosen; the first one when there is none yet (or it went).
    ChooseCode(deposit.bankList, selected_);
    // selected_ is read back from whatever the deposit list ended on, and the withdrawal list is
    // then set to match it.
    selected_ = ChosenCode(deposit.bankList);
    ChooseCode(withdrawal.bankList, selected_);
    ChooseCode(Combo3, chosen);
    filling_ = false;
}

void frmBank::chooseBank(int code) {
    // The comparison is made before selected_ is overwritten. When the same bank is chosen again,
    // the entry forms are left untouched.
    const bool changed = selected_ != code;
    selected_ = code;
    filling_ = true;
    ChooseCode(deposit.bankList, code);
    ChooseCode(withdrawal.bankList, code);
    filling_ = false;
    // An entry loaded from another bank's grid is not this bank's to overwrite.
    if (changed && connected())
        for (EntryTab* tab : {&deposit, &withdrawal}) {
            tab->loaded.reset();
            tab->number->setText(QString::number(NextEntryNumber(db())));
        }
    refreshEntries();
}

void frmBank::refreshAccounts() {
    const Statement st = BankListStatement();
    platform::FillGrid(db(), st.sql, st.values, MSF1);
    SetWidths(MSF1, kAccountWidths);
}

void frmBank::refreshEntries() {
    if (!connected())
        return;
    // With no bank selected, the banner is empty, the balance shows 0.00 and both grids are filled
    // for bank code 0.
    const QString entry = selected_ ? deposit.bankList->currentText() : QString();
    const QString balance = platform::FormatAmount(selected_ ? CurrentBalance(db(), *selected_) : 0.0);
    for (EntryTab* tab : {&deposit, &withdrawal}) {
        const Statement st = EntriesStatement(selected_.value_or(0), tab->kind);
        platform::FillGrid(db(), st.sql, st.values, tab->grid);
        SetWidths(tab->grid, kEntryWidths);
        tab->banner->setText(entry);
        tab->balance->setText(balance);
    }
}

void frmBank::tabChosen(int index) {
    if (!connected())
        return;
    // The entry tabs refill the bank lists before clearAll wipes any half-typed form. The Reports
    // tab refills them further down.
    if (index == TabDeposit || index == TabWithdrawal)
        fillBankLists();
    clearAll();
    if (index == TabReports) {
        fillBankLists();
        // The statement starts at the bank the user works on.
        if (selected_) {
            filling_ = true;
            ChooseCode(Combo3, selected_);
            filling_ = false;
        }
        const QDate today = QDate::currentDate();
        // The statement defaults to the span from the first day of the current month up to today.
        DTPicker3->setDate(QDate(today.year(), today.month(), 1));
        DTPicker4->setDate(today);
        // listStatement is called here because filling_ kept Combo3's handler from running while
        // the bank was set.
        listStatement();
    }
    refreshEntries();
}

// Empties every form and forgets the loaded account and entries, so the next Save creates new
// records. When a connection is open, it also fills in the next entry number and the next bank
// code.
void frmBank::clearAll() {
    for (QLineEdit* e : {Text1, Text2, Text3, Text4})
        e->clear();
    loadedBank_.reset();
    for (EntryTab* tab : {&deposit, &withdrawal}) {
        tab->number->clear();
        tab->detail->clear();
        tab->amount->clear();
        tab->date->setDate(QDate::currentDate());
        tab->loaded.reset();
    }
    if (!connected())
        return;
    // One value from NextEntryNumber is shown on both entry tabs.
    const QString next = QString::number(NextEntryNumber(db()));
    deposit.number->setText(next);
    withdrawal.number->setText(next);
    Text1->setText(QString::number(NextBankCode(db())));
}

void frmBank::saveBank() {
    if (!connected())
        return;
    // The boxes are checked in this order. The first empty one shows its title in the error, gets
    // focus and stops the save.
    const std::pair<QLineEdit*, const char*> required[] = {
        {Text1, "SNO"}, {Text2, "Name"}, {Text3, "Ac/No"}, {Text4, "Contact"}};
    for (const auto& [edit, title] : required)
        if (edit->text().trimmed().isEmpty()) {
            error(QStringLiteral("Enter the Box please"), QLatin1String(title));
            edit->setFocus();
            return;
        }
    // The save is given loadedBank_: an account loaded from the list is overwritten, and with none
    // loaded a new one is added. The returned code is the one that was saved.
    const int code = SaveBank(db(), loadedBank_, {0, Text2->text().trimmed(), Text3->text().trimmed(), Text4->text().trimmed()});
    // The shown code is the saved one: saving again changes this account.
    loadedBank_ = code;
    Text1->setText(QString::number(code));
    refreshAccounts();
    // The bank lists are refilled so a new or renamed account appears in all three lists.
    fillBankLists();
    refreshEntries();
}

void frmBank::deleteBank() {
    if (!connected())
        return;
    bool ok = false;
    // When the box does not hold a number, the result is NoSuchBank and the database is not
    // called.
    const int code = Text1->text().trimmed().toInt(&ok);
    const BankDeletion result = ok ? DeleteBank(db(), code) : BankDeletion::NoSuchBank;
    if (result == BankDeletion::NoSuchBank) {
        error(QStringLiteral("Enter a valid Bank  please"), QStringLiteral("Bank"));
        Text2->setFocus();
        return;
    }
    if (result == BankDeletion::HasEntries) {
        error(QStringLiteral("Bank Can not be deleted. Some records are attached to the Bank."), QStringLiteral("Bank"));
        return;
    }
    // Deleting the bank the entry tabs work on clears selected_, so fillBankLists falls back to
    // another bank.
    if (selected_ == code)
        selected_.reset();
    clearAll();
    refreshAccounts();
    fillBankLists();
    refreshEntries();
}

void frmBank::loadBank(int row) {
    const platform::GridModel* m = MSF1->gridModel();
    // A row outside the grid, such as a double-click on empty space, is ignored.
    if (row < 0 || row >= m->rowCount())
        return;
    Text1->setText(m->cell(row, 1));
    Text2->setText(m->cell(row, 2));
    Text3->setText(m->cell(row, 3));
    Text4->setText(m->cell(row, 4));
    // Column 1 holds the code. Storing it in loadedBank_ makes the next Save overwrite this
    // account.
    loadedBank_ = m->cell(row, 1).toInt();
}

void frmBank::saveEntry(EntryTab& tab) {
    if (!connected())
        return;
    // The checks run in this order: number, then details, then amount. The first one that fails
    // gets focus.
    if (tab.number->text().trimmed().isEmpty()) {
        error(QStringLiteral("Fill the box Please"), QStringLiteral("SNO"));
        tab.number->setFocus();
        return;
    }
    if (tab.detail->toPlainText().trimmed().isEmpty()) {
        error(QStringLiteral("Fill the box Please"), QStringLiteral("Details"));
        tab.detail->setFocus();
        return;
    }
    const std::optional<double> typed = platform::ReadAmount(tab.amount, QStringLiteral("Amount"));
    // ReadAmount returning nothing stops the save with no message from this method.
    if (!typed)
        return;
    const double amount = *typed;
    // A zero amount is refused separately from an amount that cannot be read.
    if (amount == 0) {
        error(QStringLiteral("Enter the Amount, please"), QStringLiteral("Null Value"));
        tab.amount->setFocus();
        return;
    }
    const QString noBank = QStringLiteral("Bank does not exist. Enter the Bank Name, please");
    if (!selected_) {
        error(noBank, QStringLiteral("Bank ?"));
        return;
    }
    // The entry takes its bank from selected_, not from the tab's list text. Its date comes from
    // the picker and its kind from the tab.
    const BankEntry entry{*selected_, tab.date->date(), tab.detail->toPlainText(), amount, tab.kind};
    const std::optional<int> nbr = SaveEntry(db(), tab.loaded, entry, host_.session().CurrentUser);
    // An empty result is reported as a missing bank. The lists and grids are then refilled so a
    // bank that is no longer there drops out of them.
    if (!nbr) {
        error(noBank, QStringLiteral("Bank ?"));
        fillBankLists();
        refreshEntries();
        return;
    }
    // The shown number is the saved one: saving again edits this entry.
    tab.loaded = *nbr;
    tab.number->setText(QString::number(*nbr));
    // Unless the other tab is editing a loaded entry, it gets a fresh number from NextEntryNumber,
    // since the number it showed may now be taken.
    EntryTab& other = &tab == &deposit ? withdrawal : deposit;
    if (!other.loaded)
        other.number->setText(QString::number(NextEntryNumber(db())));
    refreshEntries();
    // The account list is refreshed too, because it shows each account's balance in its "bal"
    // column.
    refreshAccounts();
}

void frmBank::deleteEntry(EntryTab& tab) {
    if (!connected())
        return;
    if (!platform::Messages::ask(QStringLiteral("Are you sure to delete the Entry?"), kTitle, true))
        return;
    bool ok = false;
    // The entry is deleted only when the box holds a number and a bank is selected. Either way,
    // the forms are cleared and the grids refreshed afterwards.
    const int nbr = tab.number->text().trimmed().toInt(&ok);
    if (ok && selected_)
        DeleteEntry(db(), *selected_, nbr);
    clearAll();
    refreshEntries();
    refreshAccounts();
}

void frmBank::loadEntry(EntryTab& tab, int row) {
    const platform::GridModel* m = tab.grid->gridModel();
    if (row < 0 || row >= m->rowCount())
        return;
    // Columns 1, 3 and 4 are the number, the details and the amount. Setting loaded makes the next
    // Save on this tab overwrite the entry.
    tab.number->setText(m->cell(row, 1));
    tab.detail->setPlainText(m->cell(row, 3));
    tab.amount->setText(m->cell(row, 4));
    tab.loaded = m->cell(row, 1).toInt();
}

namespace {

BankStatementCriteria criteriaOf(const frmBank& w) {
    BankStatementCriteria c;
    c.bank = ChosenCode(w.Combo3);
    c.bankText = w.Combo3->currentText();
    c.from = w.DTPicker3->date();
    c.to = w.DTPicker4->date();
    // "All" is the fallback whenever neither "Deposite" nor "Withdrawal" is checked.
    c.type = w.Option2->isChecked() ? EntryFilter::Deposits : w.Option3->isChecked() ? EntryFilter::Withdrawals : EntryFilter::All;
    return c;
}

} // namespace

void frmBank::listStatement() {
    if (!connected())
        return;
    const Statement st = BankStatementStatement(criteriaOf(*this));
    platform::FillGrid(db(), st.sql, st.values, MSR);
    // The statement grid gets eight widths: the hidden number column and seven visible ones.
    SetWidths(MSR, {0, 800, 1200, 4500, 1500, 1500, 1500, 1500});
}

void frmBank::printStatement() {
    if (!connected())
        return;
    // The criteria are read from the controls once, before the report is shown.
    const BankStatementCriteria c = criteriaOf(*this);
    platform::kit::ShowReport(host_, [&] { return BankStatementReport(db(), c); });
}

void frmBank::printBankList() {
    if (connected())
        platform::kit::ShowReport(host_, [] { return BankListReport(); });
}

QString frmBank::exportStatement(const QString& folder) { return platform::ExportGrid(host_, *MSR, folder); }

// Return or Enter in any watched QLineEdit moves focus to the next control and is consumed. All
// other keys, events and watched objects go on to QWidget's handling.
bool frmBank::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::accounts
