/*
 * Builds the "Area Wise Debiter List" tab and links its buttons to the recovery and debtor
 * functions. refresh loads today's invoice range and the regions, and fillAreas lists the chosen
 * region's areas. criteria turns the ticked areas and the range into a DebtorCriteria. Each action
 * either sends a text form to the port when "Dot Matrix Printer" is chosen, or writes this
 * workstation's rows while holding a WorkRowsLock and then shows a page report. The export writes
 * the same debtor rows, loads them into a hidden grid and saves that grid as a workbook.
 */
#include "distribution/debtor_tab.h"

#include "data/work_rows_lock.h"

#include "platform/kit/tab_parts.h"
#include "platform/busy_progress.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

namespace {

const QString kPort = QStringLiteral("LPT1"); // the forms always go to LPT1, whatever the settings name

// The validator and the six-character limit allow only whole numbers from 0 to 999999, so toInt in
// criteria always gets digits or an empty text.
QLineEdit* numberBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(QStringLiteral("0"), parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignCenter);
    e->setMaxLength(6);
    e->setValidator(new QIntValidator(0, 999999, e));
    e->setMaximumWidth(100);
    return e;
}

// The whole text is selected when the box is entered, so typing replaces it.
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;
    // selectAll is queued rather than called at once, so the selection is made after the edit has
    // finished handling its own focus-in. Returning false lets the edit still receive the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            if (auto* e = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, e, &QLineEdit::selectAll);
        return false;
    }
};

QLabel* hint(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #555;"));
    return l;
}

} // namespace

DebtorTab::DebtorTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* range = new QGroupBox(this);
    auto* r = new QGridLayout(range);
    Text8 = numberBox("Text8", range);
    Text9 = numberBox("Text9", range);
    // One filter object, owned by the tab, serves both boxes.
    auto* select = new SelectOnEntry(this);
    Text8->installEventFilter(select);
    Text9->installEventFilter(select);
    r->addWidget(new QLabel(QStringLiteral("Starting Inv No:"), range), 0, 0);
    r->addWidget(Text8, 0, 1);
    r->addWidget(new QLabel(QStringLiteral("Ending Inv No:"), range), 1, 0);
    r->addWidget(Text9, 1, 1);
    r->addWidget(new QLabel(QStringLiteral("Print to:"), range), 2, 0);
    Option13 = new QRadioButton(QStringLiteral("Dot Matrix Printer"), range);
    Option13->setObjectName(QStringLiteral("Option13"));
    Option14 = new QRadioButton(QStringLiteral("Installed Printer"), range);
    Option14->setObjectName(QStringLiteral("Option14"));
    platform::OneChoice({Option13, Option14});
    // The installed printer is the default, so the page reports are used unless the port is
    // chosen.
    Option14->setChecked(true);
    r->addWidget(Option13, 3, 0, 1, 2);
    r->addWidget(Option14, 4, 0, 1, 2);
    r->setRowStretch(5, 1);
    top->addWidget(range);

    auto* areas = new QGroupBox(this);
    auto* a = new QGridLayout(areas);
    Combo11 = ListBox("Combo11", areas);
    Check13 = CheckBox("Check13", QStringLiteral("Select All"), areas);
    List3 = new QListWidget(areas);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setMinimumSize(260, 220);
    a->addWidget(new QLabel(QStringLiteral("Region:"), areas), 0, 0);
    a->addWidget(Combo11, 0, 1);
    a->addWidget(Check13, 1, 0, 1, 2);
    a->addWidget(List3, 2, 0, 1, 2);
    top->addWidget(areas);

    auto* buttons = new QGroupBox(this);
    auto* b = new QGridLayout(buttons);
    Command14 = Button("Command14", QStringLiteral("Debiter List"), buttons);
    Command29 = ExportButton("Command29", QStringLiteral("The debtor list"), buttons);
    Command18 = Button("Command18", QStringLiteral("Recovery Slip"), buttons);
    Command28 = Button("Command28", QStringLiteral("Recovery Gereal Report"), buttons);
    b->addWidget(Command14, 0, 0);
    b->addWidget(Command29, 0, 1);
    b->addWidget(hint(QStringLiteral("Prints the balance amount of the areas to whome invoice are not issued."), buttons), 1, 0, 1, 2);
    b->addWidget(Command18, 2, 0);
    b->addWidget(hint(QStringLiteral("Prints complete List of the Selected Areas"), buttons), 3, 0, 1, 2);
    b->addWidget(Command28, 4, 0);
    b->setRowStretch(5, 1);
    buttons->setMaximumWidth(360);
    top->addWidget(buttons);
    top->addStretch(1);
    layout->addStretch(1);
    // The export fills this grid before writing it; it never becomes visible.
    exportGrid_ = new platform::FlexGrid(this);
    exportGrid_->hide();

    // Changing the region reloads the area list; the Select All box ticks or unticks every listed
    // area.
    connect(Combo11, &QComboBox::currentIndexChanged, this, [this] { fillAreas(); });
    connect(Check13, &QCheckBox::toggled, this, [this](bool on) { TickAll(List3, on); });
    connect(Command18, &QPushButton::clicked, this, [this] { recoverySlip(false); });
    connect(Command28, &QPushButton::clicked, this, [this] { recoverySlip(true); });
    connect(Command14, &QPushButton::clicked, this, [this] { debtorList(); });
    connect(Command29, &QPushButton::clicked, this, [this] { exportDebtorList(); });
}

void DebtorTab::refresh() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        const data::Database& db = s.db();
        // On a day without invoices MIN returns NULL, and both boxes are set to 0.
        QSqlQuery q = db.run(QStringLiteral("SELECT MIN(InvNo), MAX(InvNo) FROM InvM WHERE Dat = ?"), {QDate::currentDate()});
        const bool any = q.next() && !q.value(0).isNull();
        Text8->setText(any ? q.value(0).toString() : QStringLiteral("0"));
        Text9->setText(any ? q.value(1).toString() : QStringLiteral("0"));
        // Blocks currentIndexChanged while the combo is cleared and refilled, so fillAreas is not
        // called once per item; it is called once at the end, even after a database error.
        const QSignalBlocker quiet(Combo11);
        Combo11->clear();
        QSqlQuery regions = db.run(QStringLiteral("SELECT RID, Name FROM Regn ORDER BY RID"));
        // Each item starts with the region ID, which fillAreas reads back from the text. "0    All
        // Regions" is added last and selected.
        while (regions.next())
            Combo11->addItem(regions.value(0).toString() + QStringLiteral("      ") + regions.value(1).toString());
        Combo11->addItem(QStringLiteral("0    All Regions"));
        Combo11->setCurrentIndex(Combo11->count() - 1);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), QStringLiteral("Area Wise Debiter List"));
    }
    fillAreas();
}

void DebtorTab::fillAreas() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // The region is the number at the start of the item. Example: "12      North" gives 12; text
    // with no number gives 0, which lists every area.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(Combo11->currentText());
    const int region = m.hasMatch() ? m.captured(1).toInt() : 0;
    try {
        if (region == 0)
            FillAreaList(List3, s.db(), QStringLiteral("SELECT AID, Name FROM Area ORDER BY AID"));
        else
            FillAreaList(List3, s.db(), QStringLiteral("SELECT AID, Name FROM Area WHERE RID = ? ORDER BY AID"), {region});
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), QStringLiteral("Area Wise Debiter List"));
    }
    // When Select All is on, the newly listed areas are ticked too.
    if (Check13->isChecked())
        TickAll(List3, true);
}

std::optional<DebtorCriteria> DebtorTab::criteria() {
    DebtorCriteria c;
    // TickedAreas also fills c.areaItems.
    c.areas = TickedAreas(List3, &c.areaItems);
    if (c.areas.isEmpty()) {
        platform::Messages::information(QStringLiteral("No Area is selected"), QStringLiteral("Area"));
        return std::nullopt;
    }
    // An empty box gives 0.
    c.invoiceFrom = Text8->text().toInt();
    c.invoiceTo = Text9->text().toInt();
    return c;
}

TextFormHeading DebtorTab::textHeading() const {
    const platform::Session& s = host_.session();
    TextFormHeading h;
    h.info = {s.BusinessName, s.AddressLine1, s.AddressLine2, s.ContactLine};
    h.today = QDate::currentDate();
    h.blankLines = s.Print.BlankLinesAfterInvoice;
    return h;
}

// A failed write is shown as a "Print" error and returns false instead of throwing.
bool DebtorTab::toPort(const QByteArray& bytes) {
    try {
        host_.writeToPort(kPort, bytes);
        return true;
    } catch (const std::exception& e) {
        platform::Messages::error(QString::fromStdString(e.what()), QStringLiteral("Print"));
        return false;
    }
}

void DebtorTab::recoverySlip(bool general) {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const std::optional<DebtorCriteria> c = criteria();
    if (!c)
        return;
    try {
        // Only the slip first checks that an invoice matches; the general report goes ahead either
        // way.
        if (!general && !AnyRecoveryInvoice(s.db(), *c)) {
            platform::Messages::plain(QStringLiteral("No record Found"));
            return;
        }
        // The port form is built straight from the query, so no workstation rows are written and
        // no lock is taken.
        if (Option13->isChecked()) {
            toPort(RecoverySlipText(textHeading(), *c, RecoveryInvoices(s.db(), *c)));
            return;
        }
        // The lock is held until the report has been shown, since the report reads the rows
        // written just before it.
        const data::WorkRowsLock workRows(s.db(), s.ComputerName);
        WriteRecoverySummary(s.db(), s.ComputerName, *c, general);
        // The slip carries today's date; the general report does not.
        PreparedReport r = general ? RecoveryGeneralReport(s.ComputerName, *c)
                                   : RecoverySlipReport(s.ComputerName, *c, QDate::currentDate());
        platform::report::ShowPageReport(host_, *r.report, r.sql, r.values, true);
    } catch (const std::exception& e) {
        ShowReportFailure(e);
    }
}

std::optional<std::pair<DebtorCriteria, QList<Debtor>>> DebtorTab::chosenDebtors() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return std::nullopt;
    const std::optional<DebtorCriteria> c = criteria();
    if (!c)
        return std::nullopt;
    // An empty result stops here with "No Record Found", so both callers always get at least one
    // debtor.
    QList<Debtor> debtors = Debtors(s.db(), *c);
    if (debtors.isEmpty()) {
        platform::Messages::plain(QStringLiteral("No Record Found"));
        return std::nullopt;
    }
    return std::make_pair(*c, debtors);
}

void DebtorTab::debtorList() {
    platform::Session& s = host_.session();
    try {
        const auto chosen = chosenDebtors();
        if (!chosen)
            return;
        const auto& [c, debtors] = *chosen;
        if (Option13->isChecked()) {
            toPort(DebtorListText(textHeading(), c, debtors));
            return;
        }
        // The same write-then-show order as the recovery slip, under the same lock.
        const data::WorkRowsLock workRows(s.db(), s.ComputerName);
        WriteDebtorList(s.db(), s.ComputerName, debtors);
        PreparedReport r = DebtorListReport(s.ComputerName, c);
        platform::report::ShowPageReport(host_, *r.report, r.sql, r.values, true);
    } catch (const std::exception& e) {
        ShowReportFailure(e);
    }
}

// Returns the workbook written, or an empty string when there is nothing to export or a database
// error occurred; other exceptions are not caught here.
QString DebtorTab::exportDebtorList() {
    platform::Session& s = host_.session();
    try {
        const auto chosen = chosenDebtors();
        if (!chosen)
            return {};
        const data::WorkRowsLock workRows(s.db(), s.ComputerName);
        WriteDebtorList(s.db(), s.ComputerName, chosen->second);
        const Statement st = DebtorListStatement(s.ComputerName);
        platform::FillGrid(s.db(), st.sql, st.values, exportGrid_);
        return platform::ExportGrid(host_, *exportGrid_, platform::ExportsFolder());
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), QStringLiteral("Area Wise Debiter List"));
        return {};
    }
}

} // namespace quilla::distribution
