/*
 * Runs the salary adjustment window for one employee in the latest open month. Enter in the ID box
 * looks the employee up, and several matches show in a grid to choose from. The employee's
 * details, photo and stored salary figures then fill the boxes. loaded_ holds the employee and
 * figures last loaded; the credit, deduction and payment boxes are read back over those figures,
 * recomputed with Recalculate() as the user leaves a box, and saved to the employee's salary row.
 * The open month is read again on each clear, and the lookups, stepping, the slip and the save all
 * use it.
 */
#include "accounts/frm_salary.h"

#include "accounts/account_parts.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/controls.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/rights.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <utility>

namespace quilla::accounts {

namespace {

using platform::kit::Button;
using platform::Messages::error;

const QString kTitle = QStringLiteral("Salary Adjustment");
// Column widths of the employee search grid; column 0 gets width 0, and column 1 holds the
// employee's ID, which chooseFound() loads.
const QList<int> kSearchWidths{0, 800, 4000, 2000, 1200};

// Shown to the paisa, as the boxes read them back.
QString amount(double v) { return platform::FormatValue(v, QStringLiteral("0.##")); }

// A box's amount when it holds one, for the figures shown as the user types.
std::optional<double> quietly(const QLineEdit* box, int decimals = 2) {
    // No reason is asked for, so nothing is reported; negative amounts are accepted, and an empty
    // or non-numeric box gives no value.
    return platform::ParseAmount(box->text(), nullptr, decimals, platform::AmountSign::MayBeNegative);
}

QLineEdit* box(const char* name, QWidget* parent, bool readOnly) {
    QLineEdit* e = platform::kit::Edit(name, parent);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

frmSalary::frmSalary(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    QVBoxLayout* body = AccountsFrame(this, QStringLiteral("Salary Section"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Month"), this));
    // Shows the open month, or "0" when there is none, as readMonth() sets it.
    Label1 = new QLabel(QStringLiteral("0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    top->addWidget(Label1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    // Label2 names any other open months and wraps.
    top->addWidget(Label2, 1);
    body->addLayout(top);

    auto* columns = new QHBoxLayout;
    auto* person = new QFormLayout;
    // Of the employee's details only the ID is typed; load() fills the rest.
    Text1 = box("Text1", this, false);
    Text2 = box("Text2", this, true);
    Text3 = box("Text3", this, true);
    Text4 = box("Text4", this, true);
    Text5 = box("Text5", this, true);
    // A sixty-character name whole.
    Text2->setMinimumWidth(Text2->fontMetrics().averageCharWidth() * 62);
    person->addRow(QStringLiteral("Employee ID:"), Text1);
    person->addRow(QStringLiteral("Name:"), Text2);
    person->addRow(QStringLiteral("Designation:"), Text3);
    person->addRow(QStringLiteral("Basic Pay Scale:"), Text4);
    person->addRow(QStringLiteral("Contact #"), Text5);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The photo frame; load() scales the picture into it.
    Image1->setFixedSize(150, 180);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    auto* left = new QVBoxLayout;
    left->addLayout(person);
    left->addWidget(Image1, 0, Qt::AlignLeft);
    // The search grid stays hidden until an ID search finds more than one employee.
    MSF1 = new platform::FlexGrid(this);
    MSF1->setObjectName(QStringLiteral("MSF1"));
    MSF1->hide();
    MSF1->installEventFilter(this);
    left->addWidget(MSF1, 1);
    left->addStretch(1);
    columns->addLayout(left, 1);

    // Editable: Days, the credits, the deductions and Paid. Read-only: the pay figures and the
    // totals, which come from the stored row or from Recalculate().
    auto* money = new QFormLayout;
    Text6 = box("Text6", this, false);
    // Days take at most two characters, and the filter below lets only digits in.
    Text6->setMaxLength(2);
    Text7 = box("Text7", this, true);
    Text8 = box("Text8", this, true);
    Text9 = box("Text9", this, false);
    Text10 = box("Text10", this, false);
    Text11 = box("Text11", this, false);
    Text12 = box("Text12", this, false);
    Text13 = box("Text13", this, false);
    Text14 = box("Text14", this, false);
    Text15 = box("Text15", this, true);
    Text16 = box("Text16", this, true);
    Text17 = box("Text17", this, true);
    Text18 = box("Text18", this, false);
    Text19 = box("Text19", this, true);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Days:", Text6}, {"Gross Basic Pay:", Text7}, {"Basic Pay:", Text8}, {"Previous Credit:", Text9},
        {"Other Credit:", Text10}, {"Deduction in Advance:", Text11}, {"Deduction in Over Payment:", Text12},
        {"Security Deposite:", Text13}, {"Other Deductions:", Text14}, {"Total:", Text15},
        {"Previous Balance:", Text16}, {"Grand Total:", Text17}, {"Paid:", Text18}, {"Balance:", Text19}};
    // A six-digit negative balance whole.
    const int wide = Text6->fontMetrics().horizontalAdvance(QStringLiteral("-99999999.99")) + 16;
    for (const auto& [caption, edit] : rows) {
        edit->setFixedWidth(wide);
        edit->setAlignment(Qt::AlignRight);
        money->addRow(QLatin1String(caption), edit);
    }
    Text6->installEventFilter(new platform::KeyFilter(platform::DigitsOnlyKey, Text6));
    // The credits, deductions and the payment: amounts to the paisa, and below zero where
    // an adjustment was saved so (a loaded "-500" is read back as it shows).
    for (QLineEdit* e : {Text9, Text10, Text11, Text12, Text13, Text14, Text18})
        platform::MakeAmountBox(e, 2, platform::AmountSign::MayBeNegative);
    columns->addLayout(money);
    body->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    Command5 = Button("Command5", QStringLiteral("<"), this);
    Command5->setToolTip(QStringLiteral("Previous employee"));
    Command6 = Button("Command6", QStringLiteral(">"), this);
    Command6->setToolTip(QStringLiteral("Next employee"));
    Command1 = Button("Command1", QStringLiteral("Save"), this);
    Command2 = Button("Command2", QStringLiteral("Salary Slip"), this);
    Command3 = Button("Command3", QStringLiteral("Clear"), this);
    Command4 = Button("Command4", QStringLiteral("Close"), this);
    for (QPushButton* b : {Command5, Command6, Command1, Command2, Command3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Command4);
    body->addLayout(buttons);

    // Enter moves on from every box, and looks the employee up from the first.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // Balance follows Paid as it is typed: Grand Total less Paid, and blank while either is not an
    // amount. For example, 12000 less 10000 gives 2000.
    connect(Text18, &QLineEdit::textChanged, this, [this] {
        const std::optional<double> total = quietly(Text17), paid = quietly(Text18);
        Text19->setText(total && paid ? amount(*total - *paid) : QString());
    });
    connect(Command1, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { save(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { slip(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { clear(); }); });
    connect(Command4, &QPushButton::clicked, this, [this] { platform::kit::CloseWindow(this); });
    connect(Command5, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { previous(); }); });
    connect(Command6, &QPushButton::clicked, this, [this] { platform::Messages::guarded([this] { next(); }); });
}

bool frmSalary::connected() const { return host_.session().connected(); }

void frmSalary::applyRights() {
    // Rights of the employee section: Save enables saving, and Report enables the slip and the
    // stepping buttons.
    const platform::SectionRights r = platform::rightsOf(host_.session().Rights, platform::SectEmployee);
    Command1->setEnabled(r.Save);
    Command2->setEnabled(r.Report);
    Command5->setEnabled(r.Report);
    Command6->setEnabled(r.Report);
}

void frmSalary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing after construction or a close resets the window, and clear() reads
    // the open month afresh.
    if (!std::exchange(reopen_, false))
        return;
    applyRights();
    clear();
    Text1->setFocus();
}

void frmSalary::closeEvent(QCloseEvent* event) {
    reopen_ = true;
    QWidget::closeEvent(event);
}

void frmSalary::readMonth() {
    // An empty month, whether none was found or there is no connection, becomes "0", which is what
    // the lookups below are given.
    month_ = connected() ? FindOpenMonth(host_.session().db()) : OpenMonth{};
    if (month_.mont.isEmpty())
        month_.mont = QStringLiteral("0");
    Label1->setText(month_.mont);
    // When other months are open they are named, and only the latest is adjusted here.
    Label2->setText(month_.alsoOpen.isEmpty()
                        ? QString()
                        : QStringLiteral("Also open: %1. The latest month is the one adjusted here.")
                              .arg(month_.alsoOpen.join(QStringLiteral(", "))));
}

void frmSalary::clearBoxes() {
    // Text1 is kept, so a reload or a new search still has the ID typed.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != Text1)
            e->clear();
    Image1->clear();
    // Without loaded_, recalculate() does nothing and save() refuses.
    loaded_.reset();
}

void frmSalary::clear() {
    clearBoxes();
    Text1->clear();
    MSF1->hide();
    // Each clear also reads the open month again, so a month opened or closed since then is picked
    // up.
    readMonth();
}

void frmSalary::showFigures(const SalaryFigures& f) {
    // Grand Total is computed from the figures rather than stored; Balance is shown as held in the
    // figures, not worked out from the boxes.
    const std::pair<QLineEdit*, double> values[] = {
        {Text6, f.days},    {Text7, f.gross},           {Text8, f.pay},       {Text9, f.prevCredit},
        {Text10, f.otherCredit}, {Text11, f.advance},   {Text12, f.overPaid}, {Text13, f.security},
        {Text14, f.otherDeduction}, {Text15, f.total},  {Text16, f.previous}, {Text17, f.grandTotal()},
        {Text18, f.paid},   {Text19, f.balance}};
    for (const auto& [edit, v] : values) {
        // Blocked so that setting Paid does not recompute Balance from the shown text through the
        // textChanged handler; Balance is set from the figures in its turn.
        const QSignalBlocker quiet(edit);
        edit->setText(amount(v));
    }
}

std::optional<SalaryFigures> frmSalary::figures() {
    // A refused box takes the focus back: the box it leaves is not read again meanwhile,
    // so the user is told once.
    const QScopedValueRollback<bool> reading(reading_, true);
    // Starts from the loaded figures, so those with no editable box (gross, pay, totals, previous
    // balance, balance) carry over unchanged; with nothing loaded they start from SalaryFigures'
    // defaults.
    SalaryFigures f = loaded_ ? loaded_->figures : SalaryFigures{};
    QString why;
    // Days are read with no decimals, and the reason a parse fails is put in the message.
    const std::optional<double> days = platform::ParseAmount(Text6->text(), &why, 0);
    if (!days) {
        error(QStringLiteral("Days: ") + why, kTitle);
        Text6->setFocus();
        return std::nullopt;
    }
    f.days = *days;
    const std::pair<QLineEdit*, double*> boxes[] = {{Text9, &f.prevCredit}, {Text10, &f.otherCredit},
                                                    {Text11, &f.advance},   {Text12, &f.overPaid},
                                                    {Text13, &f.security},  {Text14, &f.otherDeduction},
                                                    {Text18, &f.paid}};
    // The boxes are read in order; the first without a valid amount stops the reading,
    // ReadAmount() having told the user.
    for (const auto& [box, value] : boxes) {
        const std::optional<double> v = platform::ReadAmount(box, kTitle);
        if (!v)
            return std::nullopt;
        *value = *v;
    }
    return f;
}

bool frmSalary::load(int eid) {
    if (!connected())
        return false;
    clearBoxes();
    // Cleared first, so an ID with no employee leaves the boxes empty but the ID in place.
    const std::optional<Employee> e = LoadEmployee(host_.session().db(), eid, month_.mont);
    if (!e)
        return false;
    // Kept even without a salary row this month: the details and photo show, but the figures stay
    // blank and cannot be recalculated.
    loaded_ = e;
    Text1->setText(QString::number(eid));
    Text2->setText(e->name);
    Text3->setText(e->designation);
    Text4->setText(e->payScale);
    Text5->setText(e->phone);
    QImage photo;
    // A photo that cannot be decoded leaves the frame empty; a decoded one is scaled to fit inside
    // the frame's border, keeping its proportions.
    if (!e->photo.isEmpty() && photo.loadFromData(e->photo))
        Image1->setPixmap(QPixmap::fromImage(photo).scaled(Image1->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    if (e->salaryRow)
        showFigures(e->figures);
    return true;
}

void frmSalary::search() {
    if (!connected())
        return;
    const QString text = Text1->text().trimmed();
    const EmployeeSearch found = FindEmployees(host_.session().db(), text, month_.mont);
    // One match loads at once. Several fill the grid and give it the focus, with column 2 of the
    // first row current. None leaves the window as it was.
    if (found.rows == 1) {
        load(found.eid);
    } else if (found.rows > 1) {
        clearBoxes();
        const Statement st = EmployeeSearchStatement(text);
        platform::FillGrid(host_.session().db(), st.sql, st.values, MSF1);
        SetWidths(MSF1, kSearchWidths);
        MSF1->show();
        MSF1->setFocus();
        if (MSF1->gridModel()->rowCount() > 0)
            MSF1->setCurrentIndex(MSF1->gridModel()->index(0, 2));
    }
}

void frmSalary::chooseFound() {
    if (!MSF1->isVisible())
        return;
    const platform::GridModel* m = MSF1->gridModel();
    const int row = MSF1->currentIndex().isValid() ? MSF1->currentIndex().row() : 0;
    // Hidden before loading, so the grid's own focus-out cannot choose a second time.
    MSF1->hide();
    // An empty grid loads nothing.
    if (row < m->rowCount())
        load(m->cell(row, 1).toInt());
    Text1->setFocus();
}

void frmSalary::daysLeft() {
    // An empty or unreadable Days counts as zero here. More than kMaxDays is refused and set back
    // to kMaxDays before the figures are recomputed.
    if (quietly(Text6, 0).value_or(0) > kMaxDays) {
        error(QStringLiteral("Days more than 31 can not be enter. Please adjust in Previous Credit Section."),
              QStringLiteral("Days"));
        Text6->setText(QString::number(kMaxDays));
    }
    recalculate();
}

void frmSalary::recalculate() {
    // Skipped while figures() is reading, since its messages and focus moves raise focus-outs;
    // without a loaded salary row there is nothing to recompute.
    if (reading_ || !loaded_ || !loaded_->salaryRow)
        return;
    std::optional<SalaryFigures> f = figures();
    if (!f)
        return; // the user was told which box holds no amount
    // Recalculate() works on the figures read, and the result fills every box, read-only ones
    // included.
    Recalculate(*f);
    showFigures(*f);
}

void frmSalary::save() {
    if (!connected())
        return;
    if (!loaded_) {
        error(QStringLiteral("No employee is loaded: type an Employee ID and press Enter, then change the figures "
                             "and save."),
              QStringLiteral("Save"));
        Text1->setFocus();
        return;
    }
    const std::optional<SalaryFigures> f = figures();
    if (!f)
        return; // the user was told which box holds no amount; nothing is saved
    // Saved to the loaded salary row; NoRow and Gone save nothing.
    const SalarySave result = SaveSalary(host_.session().db(), loaded_->salaryRow, *f);
    const QString who = QStringLiteral("%1 (%2)").arg(loaded_->name).arg(loaded_->eid);
    switch (result) {
    case SalarySave::Saved:
        load(loaded_->eid); // shows what was stored
        platform::Messages::information(QStringLiteral("Salary Editting Saved"), QStringLiteral("Save"));
        break;
    case SalarySave::NoRow:
        error(QStringLiteral("%1 has no salary row in %2; nothing was saved.").arg(who, month_.mont),
              QStringLiteral("Save"));
        break;
    case SalarySave::Gone:
        error(QStringLiteral("The salary row of %1 in %2 is no longer there; nothing was saved.").arg(who, month_.mont),
              QStringLiteral("Save"));
        break;
    }
}

void frmSalary::slip() {
    if (!connected())
        return;
    bool ok = false;
    const int eid = Text1->text().trimmed().toInt(&ok);
    // The slip goes by the ID typed, which need not be the loaded employee; a non-numeric ID, or
    // one with no Emp row, is refused before the report is built.
    if (!ok || !host_.session().db().run(QStringLiteral("SELECT 1 FROM Emp WHERE EID = ?"), {eid}).next()) {
        error(QStringLiteral("Employee does not exist with ID=") + Text1->text().trimmed(), QStringLiteral("Employee"));
        return;
    }
    platform::kit::ShowPrepared(host_, [&] { return SalarySlipReport(host_.session().db(), eid, month_.mont); });
}

void frmSalary::previous() {
    if (!connected())
        return;
    // Steps from the ID typed (0 when it is not a number) within the open month; when no employee
    // is found, nothing changes.
    if (const std::optional<int> eid = PreviousEmployee(host_.session().db(), Text1->text().trimmed().toInt(), month_.mont))
        load(*eid);
}

void frmSalary::next() {
    if (!connected())
        return;
    if (const std::optional<int> eid = NextEmployee(host_.session().db(), Text1->text().trimmed().toInt(), month_.mont))
        load(*eid);
}

bool frmSalary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving a box the figures follow from recomputes them; a message box taking the
        // focus away is not leaving it.
        const auto* focus = static_cast<QFocusEvent*>(event);
        const bool left = focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason;
        // Focus leaving the visible search grid chooses its current row, as Enter does; leaving
        // Days checks its limit first; leaving a credit or deduction recomputes. Leaving Paid does
        // not, since Balance already follows it as it is typed.
        if (watched == MSF1 && MSF1->isVisible() && left)
            platform::Messages::guarded([this] { chooseFound(); });
        else if (watched == Text6 && left)
            daysLeft();
        else if (left && (watched == Text9 || watched == Text10 || watched == Text11 || watched == Text12 ||
                          watched == Text13 || watched == Text14))
            recalculate();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Escape also chooses the current row rather than just closing the grid; both keys are
        // consumed.
        if (watched == MSF1 && (enter || key == Qt::Key_Escape)) {
            platform::Messages::guarded([this] { chooseFound(); });
            return true;
        }
        // Enter in the ID box searches instead of moving on.
        if (watched == Text1 && enter) {
            platform::Messages::guarded([this] { search(); });
            return true;
        }
        if (enter && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    } else if (watched == Text18 && event->type() == QEvent::FocusIn) {
        // Queued so it runs once the focus change has been handled; the whole amount is then
        // selected, ready to be typed over.
        QMetaObject::invokeMethod(Text18, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Events are passed on, so the boxes still get their focus changes and other keys.
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::accounts
