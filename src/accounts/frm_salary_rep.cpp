/*
 * Builds the salary reporting window, which turns a month range, an optional designation and an
 * optional employee into the salary sheet's criteria. The lists are filled, and Report is enabled
 * by the employee section's report right, on the first show after construction or after a close.
 * An employee is picked in one of two ways. Typing an id and pressing Enter fills the name label.
 * Typing part of a name fills a hidden grid, which Enter, Escape and focus moves then drive. A
 * grid choice writes the id and label back, and criteria() reads them when the report is built.
 */
#include "accounts/frm_salary_rep.h"

#include "accounts/account_parts.h"
#include "accounts/salary.h"
#include "data/lookups.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/rights.h"
#include "platform/controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace quilla::accounts {

namespace {

// Column widths of the search grid in column order: column 0 gets zero width, and columns 1, 2 and
// 4 are the ones chooseFound reads.
const QList<int> kSearchWidths{0, 800, 2500, 2500, 1500};

} // namespace

frmSalaryRep::frmSalaryRep(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Salary Reporting"));
    QVBoxLayout* body = AccountsFrame(this, QStringLiteral("Salary Section"));
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    Combo1 = CodedListBox("Combo1", this);
    Combo2 = CodedListBox("Combo2", this);
    Combo3 = CodedListBox("Combo3", this);
    Text1 = platform::kit::Edit("Text1", this);
    Text1->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, Text1));
    // Qt runs the filter installed last first, so this window's filter sees Enter before the
    // digits-only filter does.
    Text1->installEventFilter(this);
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setWordWrap(true);
    form->addRow(QStringLiteral("From Month:"), Combo1);
    form->addRow(QStringLiteral("To Month:"), Combo2);
    form->addRow(QStringLiteral("Designation:"), Combo3);
    form->addRow(QStringLiteral("Employee ID:"), Text1);
    form->addRow(QString(), Label5);
    left->addLayout(form);
    auto* buttons = new QHBoxLayout;
    Command1 = platform::kit::Button("Command1", QStringLiteral("Report"), this);
    Command2 = platform::kit::Button("Command2", QStringLiteral("Close"), this);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    left->addLayout(buttons);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* search = new QGroupBox(QStringLiteral("Search"), this);
    auto* sv = new QHBoxLayout(search);
    Text2 = platform::kit::Edit("Text2", search);
    Text2->installEventFilter(this);
    Option1 = new QRadioButton(QStringLiteral("Active"), search);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Non Active"), search);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("All"), search);
    Option3->setObjectName(QStringLiteral("Option3"));
    platform::OneChoice({Option1, Option2, Option3});
    Option1->setChecked(true);
    sv->addWidget(Text2, 1);
    sv->addWidget(Option1);
    sv->addWidget(Option2);
    sv->addWidget(Option3);
    right->addWidget(search);
    MSF1 = new platform::FlexGrid(this);
    MSF1->setObjectName(QStringLiteral("MSF1"));
    MSF1->installEventFilter(this);
    MSF1->hide();
    right->addWidget(MSF1, 1);
    right->addStretch(1);
    columns->addLayout(right, 1);
    body->addLayout(columns, 1);

    connect(Combo1, &QComboBox::activated, this, [this] { platform::Messages::guarded([this] { fromChosen(); }); });
    // textEdited fires only on user typing, not on setText or clear, so clearing Text2 in
    // hideSearch does not rerun the search and reopen the grid.
    connect(Text2, &QLineEdit::textEdited, this, [this] { platform::Messages::guarded([this] { searchNames(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { report(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { platform::kit::CloseWindow(this); });
}

bool frmSalaryRep::connected() const { return host_.session().connected(); }

void frmSalaryRep::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // std::exchange returns the old flag and lowers it, so setup runs once per opening; closeEvent
    // raises it again, so the next show re-reads rights and lists, while a show without a close in
    // between does nothing here.
    if (!std::exchange(reopen_, false))
        return;
    Command1->setEnabled(platform::rightsOf(host_.session().Rights, platform::SectEmployee).Report);
    if (connected())
        fillLists();
}

void frmSalaryRep::closeEvent(QCloseEvent* event) {
    reopen_ = true;
    QWidget::closeEvent(event);
}

void frmSalaryRep::fillLists() {
    const data::Database& db = host_.session().db();
    const QStringList months = data::FillListItems(db, MonthItemsSql(), {}, true);
    const OpenMonth open = FindOpenMonth(db);
    // Both month lists get the same items, and both start on the open month's SNO.
    for (QComboBox* c : {Combo1, Combo2}) {
        c->clear();
        c->addItems(months);
        ChooseCode(c, open.sno);
    }
    Combo3->clear();
    // The empty first entry stands for every designation, since criteria() adds no designation
    // filter for empty text; only designations of active employees are listed.
    Combo3->addItem(QString());
    QSqlQuery q = db.run(QStringLiteral("SELECT DISTINCT Desg FROM Emp WHERE Act = 1 AND Desg IS NOT NULL ORDER BY Desg"));
    while (q.next())
        Combo3->addItem(q.value(0).toString());
}

void frmSalaryRep::fromChosen() {
    const int from = Combo1->currentIndex();
    // Keeps To from being unchosen or on a lower index than From: with From at index 3, To at 0 or
    // 1 moves to 3, while To at 5 stays. From at index 0 leaves To alone.
    if (from > 0 && (Combo2->currentIndex() <= 0 || Combo2->currentIndex() < from))
        Combo2->setCurrentIndex(from);
}

SalarySheetCriteria frmSalaryRep::criteria() const {
    SalarySheetCriteria c;
    c.fromMonth = ChosenCode(Combo1);
    c.toMonth = ChosenCode(Combo2);
    // A range needs both ends, so when either combo has no code both are dropped and the sheet
    // gets no month range.
    if (!c.fromMonth || !c.toMonth) {
        c.fromMonth.reset();
        c.toMonth.reset();
    } else {
        // Each caption is the item text with its leading key cut off, so only the text after the
        // code reaches the report.
        c.fromText = Combo1->currentText().mid(data::ListItemKey(Combo1->currentText()).size());
        c.toText = Combo2->currentText().mid(data::ListItemKey(Combo2->currentText()).size());
    }
    if (!Combo3->currentText().isEmpty())
        c.designation = Combo3->currentText();
    bool ok = false;
    // Text that is not a number, including an empty box, adds no employee filter.
    const int eid = Text1->text().trimmed().toInt(&ok);
    if (ok) {
        c.employee = eid;
        // The label is taken as it stands; it is refreshed only by Enter in Text1 or by a grid
        // choice, not by typing the id.
        c.employeeText = Label5->text();
    }
    return c;
}

void frmSalaryRep::report() {
    if (connected())
        platform::kit::ShowPrepared(host_, [this] { return SalarySheetReport(criteria()); });
}

void frmSalaryRep::searchNames() {
    if (!connected())
        return;
    // Option1 limits the search to active employees, Option2 to non-active ones, and Option3
    // leaves the state unfiltered.
    const std::optional<bool> active =
        Option1->isChecked() ? std::optional<bool>(true) : Option2->isChecked() ? std::optional<bool>(false) : std::nullopt;
    const Statement st = SalaryEmployeeSearch(Text2->text(), active);
    // Runs on every edit, so the grid is refilled and shown for each keystroke, even when the text
    // becomes empty.
    platform::FillGrid(host_.session().db(), st.sql, st.values, MSF1);
    SetWidths(MSF1, kSearchWidths);
    MSF1->show();
}

void frmSalaryRep::hideSearch() {
    MSF1->hide();
    Text2->clear();
}

void frmSalaryRep::chooseFound() {
    const platform::GridModel* m = MSF1->gridModel();
    // With no current cell the first row is taken; on an empty grid nothing is copied, but the
    // grid is still hidden and focus returns to Text1.
    const int row = MSF1->currentIndex().isValid() ? MSF1->currentIndex().row() : 0;
    if (row < m->rowCount()) {
        Text1->setText(m->cell(row, 1));
        // Column 1 becomes the id, and the label joins column 2 with column 4 in parentheses.
        Label5->setText(m->cell(row, 2) + QStringLiteral("  ( ") + m->cell(row, 4) + QStringLiteral(" )"));
    }
    hideSearch();
    Text1->setFocus();
}

void frmSalaryRep::showEmployee() {
    if (!connected())
        return;
    bool ok = false;
    const int eid = Text1->text().trimmed().toInt(&ok);
    // Non-numeric text, and an id that EmployeeLabel finds nothing for, both leave the label
    // empty.
    Label5->setText(ok ? EmployeeLabel(host_.session().db(), eid).value_or(QString()) : QString());
}

bool frmSalaryRep::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == Text1 && enter) {
            showEmployee();
            return true;
        }
        // Enter in the search box moves into the grid only while it is shown, selecting the first
        // row's column 2 when nothing is current; otherwise the key goes on as usual.
        if (watched == Text2 && enter && MSF1->isVisible()) {
            MSF1->setFocus();
            if (!MSF1->currentIndex().isValid() && MSF1->gridModel()->rowCount() > 0)
                MSF1->setCurrentIndex(MSF1->gridModel()->index(0, 2));
            return true;
        }
        if (watched == MSF1 && enter) {
            chooseFound();
            return true;
        }
        if (watched == MSF1 && key == Qt::Key_Escape) {
            hideSearch();
            return true;
        }
    } else if (watched == MSF1 && event->type() == QEvent::FocusOut && MSF1->isVisible() && !Text2->hasFocus()) {
        hideSearch();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::accounts
