/*
 * Runs the expenses window in three tabs: one enters and edits single expenses and lists those
 * from a chosen date, one searches by period and head and prints the report, and one edits the
 * expense heads in a grid. The widgets are built once in the constructor. Each opening (the first
 * showing, or the first after a close) applies the user's rights, refills the head lists, clears
 * the form and lists the entries. loaded_ carries the entry being edited from edit() or a save to
 * the next save, and clear() or remove() drops it. Each saved or deleted head refills both head
 * lists and the head grid, so all three stay in step.
 */
#include "accounts/frm_exp.h"

#include "accounts/account_parts.h"
#include "accounts/expenses.h"
#include "data/lookups.h"
#include "platform/kit/tab_parts.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace quilla::accounts {

namespace {

using platform::kit::Button;
using platform::Messages::error;

const QString kTitle = QStringLiteral("Expenses Details");
const QString kExp = QStringLiteral("Exp");
enum Tab { TabEntries, TabSearch, TabHeads };

// Column widths for the list and search grids, in column order; column 0 is given width 0, and the
// search grid has one column more than the list.
const QList<int> kListWidths{0, 600, 1200, 600, 1500, 2000, 800};
const QList<int> kSearchWidths{0, 600, 1200, 600, 1500, 2000, 800, 1200};

QString money(double v) { return platform::FormatAmount(v); }

} // namespace

frmExp::frmExp(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    QVBoxLayout* body = AccountsFrame(this, QStringLiteral("Expense Section"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildEntries(), QStringLiteral("Add Expenses"));
    SSTab1->addTab(buildSearch(), QStringLiteral("Search and Report"));
    SSTab1->addTab(buildHeads(), QStringLiteral("Expense Head"));
    body->addWidget(SSTab1, 1);
    Command8 = CloseButton("Command8", QStringLiteral("Close"), this, body);

    // Every change of tab refills both head lists and the head grid, so heads added or deleted on
    // "Expense Head" show in the other tabs' lists at once; nothing is read without a connection.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] {
        if (connected())
            platform::Messages::guarded([this] { fillHeadLists(); });
    });
}

QWidget* frmExp::buildEntries() {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    Text1 = platform::kit::Edit("Text1", page);
    Text1->setReadOnly(true);
    // Sized for a twelve-digit serial number plus margin; the box is read-only and is filled by
    // clear(), edit() and save().
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("999999999999")) + 16);
    DTPicker1 = platform::kit::DatePicker("DTPicker1", page, false);
    Combo1 = CodedListBox("Combo1", page);
    Text2 = new QPlainTextEdit(page);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setTabChangesFocus(true);
    // Five lines of details show before the box scrolls.
    Text2->setMaximumHeight(Text2->fontMetrics().lineSpacing() * 5 + 12);
    Text3 = platform::kit::Edit("Text3", page);
    platform::MakeAmountBox(Text3);
    // Filtered so that Enter in the amount box moves the focus on (see eventFilter).
    Text3->installEventFilter(this);
    Text3->setMaximumWidth(Text3->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999,999.99")) + 16);
    form->addRow(QStringLiteral("SNO."), Text1);
    form->addRow(QStringLiteral("Date:"), DTPicker1);
    form->addRow(QStringLiteral("Exp. Head:"), Combo1);
    form->addRow(QStringLiteral("Details:"), Text2);
    form->addRow(QStringLiteral("Amount:"), Text3);
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    Command1 = Button("Command1", QStringLiteral("&Save"), page);
    Command2 = Button("Command2", QStringLiteral("&Clear"), page);
    Command3 = Button("Command3", QStringLiteral("&Edit"), page);
    Command4 = Button("Command4", QStringLiteral("&Delete"), page);
    Command5 = Button("Command5", QStringLiteral("&Print"), page);
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5})
        buttons->addWidget(b);
    left->addLayout(buttons);
    left->addStretch(1);
    row->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    DTPicker2 = platform::kit::DatePicker("DTPicker2", page, true);
    top->addWidget(new QLabel(QStringLiteral("From Date:"), page));
    top->addWidget(DTPicker2);
    top->addSpacing(24);
    entryHint_ = new QLabel(page);
    entryHint_->setObjectName(QStringLiteral("entryHint"));
    top->addWidget(entryHint_);
    top->addStretch(1);
    right->addLayout(top);
    // Label8, created with the grid, shows the total of the listed amounts, which refreshList()
    // sets.
    DataGrid1 = GridWithTotal("DataGrid1", "Label8", page, right, &Label8);
    DataGrid1->gridModel()->setMoneyColumns({QStringLiteral("Amount")});
    row->addLayout(right, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { clear(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { edit(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { remove(); }); });
    // Print does not print from here: it only switches to the search tab, whose Report button
    // prints.
    connect(Command5, &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(TabSearch); });
    // A double-click loads the current row, as Edit does.
    connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] { platform::Messages::guarded([this] { edit(); }); });
    // Changing the From Date lists the entries again at once.
    connect(DTPicker2, &QDateEdit::dateChanged, this, [this] { platform::Messages::guarded([this] { refreshList(); }); });
    return page;
}

QWidget* frmExp::buildSearch() {
    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    auto* frame = new QGroupBox(QStringLiteral("Criteria"), page);
    auto* v = new QVBoxLayout(frame);
    Check1 = platform::kit::CheckBox("Check1", QStringLiteral("Date"), frame);
    auto* dates = new QWidget(frame);
    auto* dateForm = new QFormLayout(dates);
    DTPicker3 = platform::kit::DatePicker("DTPicker3", dates, true);
    DTPicker4 = platform::kit::DatePicker("DTPicker4", dates, false);
    dateForm->addRow(QStringLiteral("From:"), DTPicker3);
    dateForm->addRow(QStringLiteral("To:"), DTPicker4);
    // The dates start disabled and follow Check1, as Combo2 follows Check2, so an unticked
    // criterion cannot be changed; criteriaOf() ignores unticked criteria anyway.
    dates->setEnabled(false);
    connect(Check1, &QCheckBox::toggled, dates, &QWidget::setEnabled);
    Check2 = platform::kit::CheckBox("Check2", QStringLiteral("Head"), frame);
    Combo2 = CodedListBox("Combo2", frame);
    Combo2->setEnabled(false);
    // Filtered so that Enter in the searched head moves the focus on.
    Combo2->installEventFilter(this);
    connect(Check2, &QCheckBox::toggled, Combo2, &QWidget::setEnabled);
    v->addWidget(Check1);
    v->addWidget(dates);
    v->addWidget(Check2);
    v->addWidget(Combo2);
    auto* buttons = new QHBoxLayout;
    Command6 = Button("Command6", QStringLiteral("Show &List"), frame);
    Command7 = Button("Command7", QStringLiteral("Report"), frame);
    buttons->addWidget(Command6);
    buttons->addWidget(Command7);
    v->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(frame);
    left->addStretch(1);
    row->addLayout(left);
    auto* right = new QVBoxLayout;
    MSF1 = GridWithTotal("MSF1", "Label12", page, right, &Label12);
    MSF1->gridModel()->setMoneyColumns({QStringLiteral("Amount")});
    row->addLayout(right, 1);

    connect(Command6, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { showList(); }); });
    connect(Command7, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { report(); }); });
    return page;
}

QWidget* frmExp::buildHeads() {
    auto* page = new QWidget(SSTab1);
    auto* v = new QVBoxLayout(page);
    headHint_ = new QLabel(page);
    headHint_->setObjectName(QStringLiteral("headHint"));
    v->addWidget(headHint_);
    // Two columns, the head's code and its name; fillHeads() fills it and leaves the last row
    // blank for a new head.
    DataGrid2 = new QTableWidget(0, 2, page);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setHorizontalHeaderLabels({QStringLiteral("EHead"), QStringLiteral("HName")});
    DataGrid2->verticalHeader()->hide();
    DataGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Wide enough for a three-digit code and a sixty-character name.
    const int codeWidth = DataGrid2->fontMetrics().horizontalAdvance(QStringLiteral("EHead")) + 24;
    const int nameWidth = DataGrid2->fontMetrics().averageCharWidth() * 62 + 16;
    DataGrid2->setColumnWidth(0, codeWidth);
    DataGrid2->setColumnWidth(1, nameWidth);
    DataGrid2->horizontalHeader()->setStretchLastSection(true);
    // The minimum width fits both columns and a vertical scroll bar, so the name column is not
    // squeezed once the list scrolls.
    DataGrid2->setMinimumWidth(codeWidth + nameWidth + DataGrid2->verticalScrollBar()->sizeHint().width() + 8);
    DataGrid2->installEventFilter(this);
    v->addWidget(DataGrid2, 1, Qt::AlignLeft);
    // Every committed cell edit is saved straight away through headEdited(); fillHeads() and
    // forgetCode() raise fillingHeads_ so that their own writes are not saved back.
    connect(DataGrid2, &QTableWidget::cellChanged, this, [this](int row, int column) { platform::Messages::guarded([&] { headEdited(row, column); }); });
    return page;
}

bool frmExp::connected() const { return host_.session().connected(); }

void frmExp::applyRights() {
    // The rights come from the accounts reports section of the session's rights; Save, Delete and
    // Report each enable their buttons.
    const platform::SectionRights r = platform::rightsOf(host_.session().Rights, platform::SectAccountsReports);
    Command1->setEnabled(r.Save);
    Command4->setEnabled(r.Delete);
    Command6->setEnabled(r.Report);
    Command7->setEnabled(r.Report);
    // The heads are saved and deleted as the entries are.
    // A click only chooses a row (Delete then deletes the head); a double-click, F2 or a
    // click on the chosen cell edits it.
    DataGrid2->setEditTriggers(r.Save ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                            QAbstractItemView::SelectedClicked
                                      : QAbstractItemView::NoEditTriggers);
    // Kept as a property so that eventFilter() can check the Delete right when the key is pressed.
    DataGrid2->setProperty("mayDelete", r.Delete);
    // The hints offer what the user's rights allow, no more.
    entryHint_->setText(r.Delete ? QStringLiteral("Double Click the Entry to edit or Delete.")
                                 : QStringLiteral("Double Click the Entry to edit."));
    QStringList heads;
    if (r.Save)
        heads << QStringLiteral("Type a code and a name in the last row to add a head");
    if (r.Delete)
        heads << QStringLiteral("select a head and press Delete to delete it");
    QString head = heads.join(QStringLiteral("; "));
    // The first hint is capitalised and a full stop is added: with both rights the label reads
    // "Type a code and a name in the last row to add a head; select a head and press Delete to
    // delete it.", with Delete alone it starts "Select", and with neither it is empty.
    if (!head.isEmpty()) {
        head[0] = head[0].toUpper();
        head += QLatin1Char('.');
    }
    headHint_->setText(head);
}

void frmExp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // std::exchange returns the old flag and clears it, so only the first showing after
    // construction or after a close goes on; later showings keep the form as it was.
    if (!std::exchange(reopen_, false))
        return;
    applyRights();
    // Rights are applied even without a connection, but nothing is read.
    if (!connected())
        return;
    // The list date starts at the first of the current month only on the window's first connected
    // opening; later openings keep the date the user chose.
    if (!opened_) {
        opened_ = true;
        const QDate today = QDate::currentDate();
        DTPicker2->setDate(QDate(today.year(), today.month(), 1));
    }
    // The heads are read first, then clear() sets the next serial number and the list is filled.
    fillHeadLists();
    clear();
    refreshList();
}

void frmExp::closeEvent(QCloseEvent* event) {
    reopen_ = true;
    QWidget::closeEvent(event);
}

void frmExp::showTab(int index) {
    // An index outside the tabs is ignored.
    if (index >= 0 && index < SSTab1->count())
        SSTab1->setCurrentIndex(index);
}

void frmExp::fillHeadLists() {
    // The chosen codes are read before the lists are cleared, so each list can be set back to the
    // same head after the refill.
    const std::optional<int> chosen = ChosenCode(Combo1), searched = ChosenCode(Combo2);
    const QStringList items = data::FillListItems(host_.session().db(), HeadItemsSql(), {}, true);
    // Both lists get the same items, read once.
    for (auto [list, keep] : {std::pair{Combo1, chosen}, std::pair{Combo2, searched}}) {
        list->clear();
        list->addItems(items);
        // The entry's head is chosen by the user; the searched one may start at the first.
        ChooseCode(list, keep, list == Combo2);
    }
    fillHeads();
}

void frmExp::fillHeads() {
    // Raised while the grid is rebuilt, so headEdited() ignores any cellChanged signals these
    // writes raise.
    fillingHeads_ = true;
    DataGrid2->setRowCount(0);
    QSqlQuery q = host_.session().db().run(HeadsSql());
    int row = 0;
    while (q.next()) {
        DataGrid2->insertRow(row);
        // Saved rows get a read-only code cell; headEdited(), forgetCode() and deleteHead() tell
        // saved rows from the new-head row by this flag.
        auto* code = new QTableWidgetItem(q.value(0).toString());
        code->setFlags(code->flags() & ~Qt::ItemIsEditable); // the head's key
        DataGrid2->setItem(row, 0, code);
        DataGrid2->setItem(row, 1, new QTableWidgetItem(q.value(1).toString()));
        ++row;
    }
    // The row a new head is typed into.
    DataGrid2->insertRow(row);
    // Both cells stay editable, which marks this row as the new one.
    DataGrid2->setItem(row, 0, new QTableWidgetItem);
    DataGrid2->setItem(row, 1, new QTableWidgetItem);
    fillingHeads_ = false;
}

void frmExp::headEdited(int row, int column) {
    if (fillingHeads_ || !connected())
        return;
    Q_UNUSED(column);
    const QTableWidgetItem* codeItem = DataGrid2->item(row, 0);
    const QTableWidgetItem* nameItem = DataGrid2->item(row, 1);
    if (!codeItem || !nameItem)
        return;
    // An editable code cell marks the blank row for a new head. A saved row's code cannot be
    // edited, so there the code is the head's own and only the name changes.
    const bool isNew = codeItem->flags() & Qt::ItemIsEditable;
    const QString codeText = codeItem->text().trimmed();
    const QString name = nameItem->text().trimmed();
    if (isNew && (codeText.isEmpty() || name.isEmpty()))
        return; // the new head is saved once both are typed
    bool ok = false;
    // A code that is not a whole number is passed on as -1.
    const int code = codeText.toInt(&ok);
    // A saved head is saved under its own code; a new one has no old code. For example, typing 12
    // and "Travel" in the blank row calls SaveHead with no old code, 12 and "Travel".
    const HeadChange result = SaveHead(host_.session().db(), isNew ? std::nullopt : std::optional<int>(code),
                                       ok ? code : -1, name);
    // Saved and Gone fall through to the refill below, which moves a new head out of the blank row
    // and adds a fresh blank row after it.
    switch (result) {
    case HeadChange::Saved:
    case HeadChange::Gone:
        break;
    // A refused code does not stay in the grid as if its head were saved: the new row
    // keeps the name typed, its code is typed again.
    case HeadChange::BadCode:
        error(QStringLiteral("A head's code is a whole number from 1 to %1.").arg(kHighestHeadCode), kExp);
        forgetCode(row);
        return;
    case HeadChange::CodeTaken:
        error(QStringLiteral("There is a head %1 already.").arg(codeText), kExp);
        forgetCode(row);
        return;
    // The refill below puts the stored name back in a saved row whose name was blanked.
    case HeadChange::NoName:
        error(QStringLiteral("Enter the head's name, please."), kExp);
        break;
    }
    fillHeadLists();
}

void frmExp::forgetCode(int row) {
    QTableWidgetItem* code = DataGrid2->item(row, 0);
    if (!code || !(code->flags() & Qt::ItemIsEditable))
        return; // a saved head's code is its key and stays
    // The rollback raises fillingHeads_ only while the code is blanked, so this write is not saved
    // as a fresh edit, and restores it on return.
    const QScopedValueRollback<bool> filling(fillingHeads_, true);
    code->setText(QString());
}

void frmExp::deleteHead(int row) {
    if (!connected() || row < 0 || row >= DataGrid2->rowCount())
        return;
    const QTableWidgetItem* codeItem = DataGrid2->item(row, 0);
    if (!codeItem || (codeItem->flags() & Qt::ItemIsEditable))
        return; // the row for a new head
    // A saved row's code cell holds the head's key.
    const int code = codeItem->text().toInt();
    const QString name = DataGrid2->item(row, 1) ? DataGrid2->item(row, 1)->text() : QString();
    const auto refuse = [&] {
        error(QStringLiteral("The head %1 %2 has expenses and cannot be deleted. Move its expenses to another "
                             "head first.")
                  .arg(code)
                  .arg(name),
              kExp);
    };
    // Refused before the question: a Yes must not be asked for what cannot be done.
    if (HeadHasExpenses(host_.session().db(), code)) {
        refuse();
        return;
    }
    if (!platform::Messages::ask(QStringLiteral("Delete the head %1 %2?").arg(code).arg(name), kExp, true))
        return;
    if (DeleteHead(host_.session().db(), code) == HeadDeletion::HasExpenses)
        refuse(); // saved under it since the question
    // The lists are refilled whether or not the head went, so the grid shows what is stored.
    fillHeadLists();
}

void frmExp::clear() {
    Text1->clear();
    Text2->clear();
    Text3->clear();
    // Dropping loaded_ makes the next save add a new entry.
    loaded_.reset();
    // Text1 shows the number the next entry gets from NextExpenseNumber(); without a connection it
    // stays empty.
    if (connected())
        Text1->setText(QString::number(NextExpenseNumber(host_.session().db())));
}

void frmExp::refreshList() {
    if (!connected())
        return;
    // Lists every entry from the From Date on; the total beside it is read separately for the same
    // date.
    const Statement st = ExpensesFromStatement(DTPicker2->date());
    platform::FillGrid(host_.session().db(), st.sql, st.values, DataGrid1);
    SetWidths(DataGrid1, kListWidths);
    Label8->setText(money(ExpensesFromTotal(host_.session().db(), DTPicker2->date())));
}

void frmExp::save() {
    if (!connected())
        return;
    // Checked in the order the user sees: head, details, amount. A missing head sends the user to
    // the Expense Head tab, where one can be added.
    const std::optional<int> head = ChosenCode(Combo1);
    if (!head) {
        error(QStringLiteral("Enter expense head Please"), kExp);
        SSTab1->setCurrentIndex(TabHeads);
        return;
    }
    if (Text2->toPlainText().trimmed().isEmpty()) {
        error(QStringLiteral("Enter Details Please"), kExp);
        Text2->setFocus();
        return;
    }
    if (Text3->text().trimmed().isEmpty()) {
        error(QStringLiteral("Enter Amount Please"), kExp);
        Text3->setFocus();
        return;
    }
    // ReadAmount() is given the window's title and reports a box holding no valid amount itself,
    // so nothing more is said here.
    const std::optional<double> amount = platform::ReadAmount(Text3, kExp);
    if (!amount)
        return;
    const Expense e{DTPicker1->date(), *head, Text2->toPlainText(), *amount};
    // An empty loaded_ saves a new entry; otherwise the loaded entry is overwritten. The current
    // user goes along with the entry.
    const std::optional<int> sno = SaveExpense(host_.session().db(), loaded_, e, host_.session().CurrentUser);
    if (!sno) {
        // The head went since the list was filled.
        fillHeadLists();
        error(QStringLiteral("Enter expense head Please"), kExp);
        return;
    }
    // The shown number is the saved one: saving again edits this entry.
    loaded_ = *sno;
    Text1->setText(QString::number(*sno));
    refreshList();
    // The focus goes to Clear, so the next entry can be started at once.
    Command2->setFocus();
}

void frmExp::edit() {
    const platform::GridModel* m = DataGrid1->gridModel();
    // Without a current row the first row is loaded.
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    if (m->rowCount() == 0 || row >= m->rowCount())
        return;
    // The list's columns: 1 the serial number, 2 the ISO date, 3 the head's code, 5 the details, 6
    // the amount.
    Text1->setText(m->cell(row, 1));
    DTPicker1->setDate(QDate::fromString(m->cell(row, 2), Qt::ISODate));
    const int head = m->cell(row, 3).toInt();
    ChooseCode(Combo1, head, false);
    Text2->setPlainText(m->cell(row, 5));
    Text3->setText(m->cell(row, 6));
    // From here Save overwrites this entry instead of adding one.
    loaded_ = m->cell(row, 1).toInt();
}

void frmExp::remove() {
    if (!connected())
        return;
    bool ok = false;
    // Deletes the entry whose number is shown, whether that came from edit(), a save or clear(). A
    // number no entry has, such as the next one from clear(), is passed over without a message.
    const int sno = Text1->text().trimmed().toInt(&ok);
    if (!ok || !ExpenseExists(host_.session().db(), sno))
        return;
    if (!platform::Messages::ask(QStringLiteral("Are you sure to delete this record?"), kExp, true))
        return;
    DeleteExpense(host_.session().db(), sno);
    clear();
    refreshList();
}

namespace {

// Unticked criteria leave their fields as ExpenseCriteria's defaults; the head's shown text goes
// along with its code.
ExpenseCriteria criteriaOf(const frmExp& w) {
    ExpenseCriteria c;
    if (w.Check1->isChecked()) {
        c.from = w.DTPicker3->date();
        c.to = w.DTPicker4->date();
    }
    if (w.Check2->isChecked()) {
        c.head = ChosenCode(w.Combo2);
        c.headText = w.Combo2->currentText();
    }
    return c;
}

} // namespace

void frmExp::showList() {
    if (!connected())
        return;
    const ExpenseCriteria c = criteriaOf(*this);
    // A ticked Head with no head chosen is refused rather than searched.
    if (Check2->isChecked() && !c.head) {
        error(QStringLiteral("Choose a head, or untick \"Head\"."), kExp);
        return;
    }
    const Statement st = ExpenseSearchStatement(c);
    platform::FillGrid(host_.session().db(), st.sql, st.values, MSF1);
    SetWidths(MSF1, kSearchWidths);
    Label12->setText(money(ExpenseSearchTotal(host_.session().db(), c)));
}

void frmExp::report() {
    if (!connected())
        return;
    const ExpenseCriteria c = criteriaOf(*this);
    // Checked here as well: showList() only returns on it, and without this check the report would
    // still be shown.
    if (Check2->isChecked() && !c.head) {
        error(QStringLiteral("Choose a head, or untick \"Head\"."), kExp);
        return;
    }
    // The grid and its total are refreshed with the same criteria the report uses.
    showList();
    platform::kit::ShowReport(host_, [&] { return ExpenseReport(c); });
}

bool frmExp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Delete on the head grid deletes the current row's head only when the user may delete;
        // otherwise the key goes on to the grid.
        if (watched == DataGrid2 && key == Qt::Key_Delete && DataGrid2->property("mayDelete").toBool()) {
            // A Delete typed into a cell being edited goes to its editor, not here.
            deleteHead(DataGrid2->currentRow());
            return true;
        }
        // Enter in the amount box or in the searched head moves to the next control, and the key
        // goes no further.
        if ((watched == Text3 || watched == Combo2) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::accounts
