/*
 * Runs the Sale Report window. Its first tab holds the sale criteria on the left and, on the
 * right, the result grid with two totals; its second tab is the invoice summary. criteria() turns
 * the controls into a SaleCriteria value, and showList, report, exportList and customerInvoices
 * all start from it. Each of the five code lists gets a search pop-up that matches names. The
 * window filters events from the grid's viewport and from three text boxes: a double-click
 * enlarges the grid over the criteria or shrinks it back, and Enter moves focus to the next
 * control.
 */
#include "distribution/frm_sale.h"

#include "data/lookups.h"
#include "distribution/invoice_summary_tab.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"
#include "platform/spreadsheet/flex_excel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

namespace {

const QString kTitle = QStringLiteral("Sale Report");

// Column widths in twips: the list as "&Show List" sets them, and the grid's two sizes.
const QList<int> kListWidths{0, 1000, 1000, 1000, 2000, 600, 600, 1000};
const QList<int> kNormalWidths{0, 800, 500, 700, 1500, 500, 400, 500, 700, 900};
const QList<int> kEnlargedWidths{0, 1500, 800, 1000, 3000, 1000, 800, 1000, 1000, 1200};

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox* check(const char* name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QComboBox* list(const char* name, QWidget* parent) {
    auto* c = new CodedList(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumContentsLength(40);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QLineEdit* numberBox(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The validator admits only whole numbers from 0 to the largest 32-bit int. The box is made
    // just wide enough for ten digits plus a margin.
    e->setValidator(new QIntValidator(0, 2147483647, e));
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return e;
}

// A check box in the criteria grid with the frame of controls it enables.
QWidget* criterion(QGridLayout* g, int row, QCheckBox* box, const QList<QWidget*>& controls) {
    // The frame is parented to the box's parent, so it lives in Frame1 beside its check box.
    auto* frame = new QFrame(box->parentWidget());
    auto* h = new QHBoxLayout(frame);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controls) {
        // The controls are reparented into the frame, so disabling the frame disables all of them
        // together.
        c->setParent(frame);
        h->addWidget(c);
    }
    h->addStretch(1);
    // The frame starts out matching the box, and the toggled connection keeps the two in step
    // afterwards.
    frame->setEnabled(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, frame, &QWidget::setEnabled);
    g->addWidget(box, row, 0);
    g->addWidget(frame, row, 1);
    return frame;
}

} // namespace

frmSale::frmSale(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    auto* layout = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    layout->addWidget(SSTab1);

    auto* page = new QWidget(SSTab1);
    auto* row = new QHBoxLayout(page);
    row->addWidget(buildCriteria(page));
    auto* right = new QVBoxLayout;
    MSG = new platform::FlexGrid(page);
    MSG->setObjectName(QStringLiteral("MSG"));
    // Mouse double-clicks arrive at the viewport, not at the view itself, so the filter must be
    // installed on the viewport.
    MSG->viewport()->installEventFilter(this);
    right->addWidget(MSG, 1);
    auto* figures = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Net Amount Total :"), page);
    Label3 = new QLabel(QStringLiteral("0.00"), page);
    Label4 = new QLabel(QStringLiteral("Net Profit :"), page);
    Label5 = new QLabel(QStringLiteral("0.00"), page);
    const char* names[] = {"Label2", "Label3", "Label4", "Label5"};
    QLabel* labels[] = {Label2, Label3, Label4, Label5};
    // The odd indices (Label3 and Label5) are the values and are made bold. After a caption there
    // is a 4-pixel gap; after a value there is 24 pixels before the next pair.
    for (int i = 0; i < 4; ++i) {
        labels[i]->setObjectName(QLatin1String(names[i]));
        if (i % 2) {
            QFont bold = labels[i]->font();
            bold.setBold(true);
            labels[i]->setFont(bold);
        }
        figures->addWidget(labels[i]);
        figures->addSpacing(i % 2 ? 24 : 4);
    }
    figures->addStretch(1);
    right->addLayout(figures);
    row->addLayout(right, 1);
    SSTab1->addTab(page, QStringLiteral("Sale Search Criteria"));

    summary = new InvoiceSummaryTab(host, SSTab1);
    SSTab1->addTab(summary, QStringLiteral("Sale Invoice Summary"));

    // load runs after the summary tab exists, because it hands that tab the last invoice number.
    load();
}

QWidget* frmSale::buildCriteria(QWidget* page) {
    Frame1 = new QGroupBox(QStringLiteral("Sale Record"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);

    std::tie(Option1, Option2, Option3) = KindOptions(g, "Option1", "Option2", "Option3");

    Check1 = check("Check1", QStringLiteral("Date"), Frame1);
    DTP1 = DatePicker("DTP1", Frame1);
    DTP2 = DatePicker("DTP2", Frame1);
    criterion(g, 1, Check1, {new QLabel(QStringLiteral("From"), Frame1), DTP1, new QLabel(QStringLiteral("To"), Frame1), DTP2});
    Check2 = check("Check2", QStringLiteral("Invoice"), Frame1);
    Text4 = numberBox("Text4", Frame1);
    Text5 = numberBox("Text5", Frame1);
    criterion(g, 2, Check2, {new QLabel(QStringLiteral("From"), Frame1), Text4, new QLabel(QStringLiteral("To"), Frame1), Text5});
    // Holding references to the member pointers lets the loop below assign Check3 and Combo1, and
    // the others, directly.
    struct Listed {
        QCheckBox*& box;
        const char* boxName;
        const char* caption;
        QComboBox*& list;
        const char* listName;
    };
    const Listed lists[] = {{Check3, "Check3", "Area", Combo1, "Combo1"},
                            {Check4, "Check4", "Company", Combo2, "Combo2"},
                            {Check5, "Check5", "Customer", Combo3, "Combo3"},
                            {Check6, "Check6", "Salesman", Combo4, "Combo4"},
                            {Check9, "Check9", "M.Rep", Combo5, "Combo5"}};
    // The five listed criteria take grid rows 3 to 7, so the item criterion follows on row 8.
    int row = 3;
    for (const Listed& l : lists) {
        l.box = check(l.boxName, QLatin1String(l.caption), Frame1);
        l.list = list(l.listName, Frame1);
        criterion(g, row++, l.box, {l.list});
    }
    Check7 = check("Check7", QStringLiteral("Item"), Frame1);
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    QWidget* itemFrame = criterion(g, 8, Check7, {Text1, Label1});
    // criterion always gives its frame a QHBoxLayout, so the cast holds. A stretch factor of 1
    // gives the name label all the spare width for long item names.
    static_cast<QHBoxLayout*>(itemFrame->layout())->setStretchFactor(Label1, 1);
    Check8 = check("Check8", QStringLiteral("With Profit"), Frame1);
    Check8->setChecked(true);
    g->addWidget(Check8, 9, 0, 1, 2);

    auto* buttons = new QGridLayout;
    // Each entry gives the member to set, its object name, its caption, and its row and column in
    // the button grid.
    const std::tuple<QPushButton*&, const char*, const char*, int, int> commands[] = {
        {Command1, "Command1", "&Show List", 0, 0},       {Command2, "Command2", "&Report", 0, 1},
        {Command4, "Command4", "To &Excell", 0, 2},       {Command5, "Command5", "Customer Invoices", 1, 0},
        {Command3, "Command3", "E&xit", 1, 2}};
    for (const auto& [b, name, caption, r, c] : commands) {
        b = button(name, QLatin1String(caption), Frame1);
        // Only Customer Invoices spans two columns of its row.
        buttons->addWidget(b, r, c, 1, b == Command5 ? 2 : 1);
    }
    g->addLayout(buttons, 10, 0, 1, 2);
    g->setRowStretch(11, 1);

    const QDate today = QDate::currentDate();
    // The default period runs from the first of the current month to today; on the 17th, for
    // example, it covers the 1st to the 17th.
    DTP1->setDate(QDate(today.year(), today.month(), 1));
    DTP2->setDate(today);
    Text4->setText(QStringLiteral("1"));
    // The invoice range starts as 1 to 0 until load replaces the upper end with the highest
    // invoice number.
    Text5->setText(QStringLiteral("0"));
    for (QWidget* w : QList<QWidget*>{Text4, Text5, Text1})
        w->installEventFilter(this);

    const std::pair<QComboBox*, const char*> searches[] = {
        {Combo1, "SELECT AID AS \"AID\", Name AS \"Name\", ShortName AS \"ShortName\" FROM Area"},
        {Combo2, "SELECT ID AS \"ID\", Name AS \"Name\", Address AS \"Address\" FROM Company"},
        {Combo3, "SELECT CID AS \"CID\", Name AS \"Name\", Address AS \"Address\" FROM Customer"},
        {Combo4, "SELECT SMID AS \"SMID\", Name AS \"Name\", Contact AS \"Contact\" FROM Salesman"},
        {Combo5, "SELECT SRID AS \"SRID\", Name AS \"Name\", Contact AS \"Contact\" FROM SRep"}};
    // Each search appends a case-insensitive name match to its select, with '!' as the LIKE escape
    // character, and orders the results by name.
    for (const auto& [combo, select] : searches)
        searches_ << new ListSearch(host_, combo,
                                    QLatin1String(select) +
                                        QStringLiteral(" WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
                                    this);

    // Customer Invoices needs both a customer and a period, so either box changing re-checks the
    // button.
    connect(Check1, &QCheckBox::toggled, this, [this] { updateCustomerInvoices(); });
    connect(Check5, &QCheckBox::toggled, this, [this] { updateCustomerInvoices(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { showItemName(); });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { showItemName(); });
    connect(Command1, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command2, &QPushButton::clicked, this, [this] { report(); });
    connect(Command4, &QPushButton::clicked, this, [this] { exportList(platform::ExportsFolder()); });
    connect(Command5, &QPushButton::clicked, this, [this] { customerInvoices(); });
    connect(Command3, &QPushButton::clicked, this, [this] { CloseWindow(this); });
    updateCustomerInvoices();
    return Frame1;
}

ListSearch* frmSale::search(QComboBox* list) const {
    // A linear scan over the searches; it returns null when none has that list as its parent.
    for (ListSearch* s : searches_)
        if (s->parent() == list)
            return s;
    return nullptr;
}

void frmSale::showTab(int index) {
    if (index >= 0 && index < SSTab1->count())
        SSTab1->setCurrentIndex(index);
}

void frmSale::load() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    const std::pair<QComboBox*, const char*> lists[] = {
        {Combo1, "SELECT AID, Name FROM Area ORDER BY AID"},
        {Combo2, "SELECT ID, Name FROM Company ORDER BY ID"},
        {Combo3, "SELECT CID, Name FROM Customer ORDER BY Name"},
        {Combo4, "SELECT SMID, Name FROM Salesman ORDER BY SMID"},
        {Combo5, "SELECT SRID, Name FROM SRep ORDER BY Name"}};
    try {
        // Only DatabaseError is caught, so lists that were filled before a failure keep their
        // rows.
        for (const auto& [combo, sql] : lists)
            platform::FillList(db, QLatin1String(sql), {}, combo, true);
        // The highest invoice number becomes both the upper end of the invoice range and the
        // summary tab's starting point.
        const QString last = QString::number(db.value(QStringLiteral("SELECT MAX(InvNo) FROM InvM")).toLongLong());
        Text5->setText(last);
        summary->load(last);
    } catch (const data::DatabaseError& e) {
        qWarning().noquote() << "Sale Report: the lists -" << e.reason();
    }
}

void frmSale::showItemName() {
    platform::Session& s = host_.session();
    const QString code = Text1->text().trimmed();
    // An empty code, or having no connection, clears the name instead of looking anything up.
    if (!s.connected() || code.isEmpty()) {
        Label1->clear();
        return;
    }
    const QVariant name = data::ScalarLookup(s.db(), QStringLiteral("Stock"), QStringLiteral("Name"),
                                             QStringLiteral("lower(Code) = lower(?)"), {code});
    // 0: no such item, said in words rather than left blank.
    Label1->setText(name.typeId() == QMetaType::Int ? QStringLiteral("No item has the code \"%1\".").arg(code)
                                                    : name.toString());
}

// The button is enabled only when both Customer and Date are ticked, because the invoices query
// needs a customer and a period.
void frmSale::updateCustomerInvoices() { Command5->setEnabled(Check5->isChecked() && Check1->isChecked()); }

SaleCriteria frmSale::criteria() const {
    SaleCriteria c;
    // Only the SaleSelection base part (the kind, the dates and the invoice range) is assigned
    // through the cast, which leaves the other fields untouched.
    static_cast<SaleSelection&>(c) = SelectionOf(Option1, Option2, Check1, DTP1, DTP2, Check2, Text4, Text5);
    c.area = ChoiceOf(Check3, Combo1);
    c.company = ChoiceOf(Check4, Combo2);
    c.customer = ChoiceOf(Check5, Combo3);
    c.salesman = ChoiceOf(Check6, Combo4);
    c.representative = ChoiceOf(Check9, Combo5);
    if (Check7->isChecked()) {
        // The item as the stock keeps its code, however its letters were typed ("a1").
        c.item = Text1->text().trimmed();
        if (host_.session().connected()) {
            const QVariant stored = data::ScalarLookup(host_.session().db(), QStringLiteral("Stock"), QStringLiteral("Code"),
                                                       QStringLiteral("lower(Code) = lower(?)"), {*c.item});
            // An Int result means no match was found, and the code is then kept exactly as it was
            // typed.
            if (stored.typeId() != QMetaType::Int)
                c.item = stored.toString();
        }
        // The name is taken from the label, so an unknown code carries the "No item has the code"
        // text into the report.
        c.itemName = Label1->text();
    }
    c.withProfit = Check8->isChecked();
    return c;
}

// After a fill, the normal grid gets the Show List widths and the enlarged grid gets its own
// widths.
void frmSale::sizeColumns() { applyWidths(enlarged_ ? kEnlargedWidths : kListWidths); }

void frmSale::applyWidths(const QList<int>& widths) {
    static const QStringList amounts{QStringLiteral("Qty"), QStringLiteral("UNT"), QStringLiteral("profit"),
                                     QStringLiteral("Disc"), QStringLiteral("NetAmt"), QStringLiteral("Amt")};
    const QAbstractItemView* view = MSG;
    for (int col = 0; col < MSG->Cols(); ++col) {
        // Headings are in row 0 and are matched without regard to case.
        if (amounts.contains(MSG->TextMatrix(0, col), Qt::CaseInsensitive))
            MSG->setColAlignment(col, 7); // right, as numbers stand
        const int wanted = col < widths.size() ? widths[col] : 1000;
        // Never narrower than what the loaded rows and the heading need.
        MSG->setColWidth(col, col == 0 ? 0 : std::max(wanted, (view->sizeHintForColumn(col) + 8) * 15));
    }
}

void frmSale::showFigures(const QString& first, const QString& secondCaption, const QString& second) {
    Label3->setText(first);
    Label4->setText(secondCaption);
    Label5->setText(second);
}

void frmSale::showList() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const SaleCriteria c = criteria();
    const Statement st = SaleListStatement(c);
    // The wait cursor stays on through the grid fill and the totals query.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::FillGrid(s.db(), st.sql, st.values, MSG);
    sizeColumns();
    try {
        const SaleTotals t = SaleReportTotals(s.db(), c);
        // The caption of the second figure depends on With Profit.
        if (c.withProfit)
            showFigures(platform::FormatAmount(t.net), QStringLiteral("Net Profit :"), platform::FormatAmount(t.netProfit()));
        else
            showFigures(platform::FormatAmount(t.net), QStringLiteral("Discount :"), platform::FormatAmount(t.profit));
    } catch (const data::DatabaseError& e) {
        // On failure the figures are reset to zero. The cursor is restored before the message box
        // appears, and the return skips the restore below, so the override is removed exactly
        // once.
        showFigures(QStringLiteral("0.00"), QStringLiteral("Net Profit :"), QStringLiteral("0.00"));
        QApplication::restoreOverrideCursor();
        platform::Messages::error(e.reason(), kTitle);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmSale::report() {
    platform::Session& s = host_.session();
    if (s.connected())
        ShowPrepared(host_, [&] { return SaleReport(s.db(), criteria(), QDate::currentDate()); });
}

QString frmSale::exportList(const QString& folder) {
    const SaleCriteria c = criteria();
    return platform::ExportGrid(host_, *MSG, folder,
                                platform::DocumentWithPeriod(kTitle, c.from.value_or(QDate()),
                                                             c.to.value_or(QDate())));
}

void frmSale::customerInvoices() {
    platform::Session& s = host_.session();
    const SaleCriteria c = criteria();
    // Without a ticked customer or a period the button does nothing and shows no message.
    if (!s.connected() || !c.customer || !c.from || !c.to)
        return;
    const Statement st = CustomerInvoicesStatement(c.customer->id, *c.from, *c.to);
    bool any = false;
    try {
        // The statement is run once just to see whether it returns any row, so an empty result
        // gives a message instead of an empty grid.
        any = s.db().run(st.sql, st.values).next();
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), kTitle);
        return;
    }
    if (!any) {
        platform::Messages::information(QStringLiteral("No Invoice Recoreded for the customer"), QStringLiteral("Invoice"));
        return;
    }
    platform::FillGrid(s.db(), st.sql, st.values, MSG);
    sizeColumns();
    ShowPrepared(host_, [&] {
        PreparedReport r = CustomerInvoicesReport(s.db(), *c.customer, *c.from, *c.to);
        // The amount is read from the report layout's SumAmt item. The invoice count is the grid's
        // rows minus the heading row, so 6 rows means 5 invoices.
        showFigures(r.report->layout().item(QStringLiteral("SumAmt"))->text, QStringLiteral("Invoices :"),
                    QString::number(MSG->Rows() - 1));
        return r;
    });
}

void frmSale::toggleEnlarged() {
    enlarged_ = !enlarged_;
    // Hiding the criteria lets the grid take the whole width, and its font turns bold while
    // enlarged.
    Frame1->setVisible(!enlarged_);
    QFont f = MSG->font();
    f.setBold(enlarged_);
    MSG->setFont(f);
    applyWidths(enlarged_ ? kEnlargedWidths : kNormalWidths);
}

bool frmSale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSG->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        toggleEnlarged();
        // The double-click is consumed so that the grid does not act on it too.
        return true;
    }
    // Key presses come from Text4, Text5 and Text1, which have the filter installed.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) { // Enter moves on, as Tab does
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::distribution
