/*
 * Shows one sale return at a time, read-only, chosen by its number in Text4. Opening the view and
 * pressing Clear both go through clearView, which empties every box and puts the highest return
 * number into Text4. The constructor then loads that return with showReturn. Enter and the arrow
 * keys check InvR for the number before showReturn fills the header, the lines with their return
 * captions, and the total. Printing builds the page report rptInvThermSR from the boxes on screen.
 */
#include "views/frm_sr_view.h"

#include "data/lookups.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/header_band.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/report/show_page_report.h"
#include "platform/spreadsheet/flex_excel.h"
#include "views/document_grid.h"
#include "views/invoice_view_logic.h"
#include "views/view_parts.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quilla::views {

frmSRView::frmSRView(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Sale Return View"));
    QVBoxLayout* layout = ViewFrame(this, QStringLiteral("Invoice Return View"));
    QWidget* content = layout->parentWidget();

    auto* header = new QGroupBox(content);
    auto* g = new QGridLayout(header);
    auto box = [header](const char* name) { return HeaderBox(name, header); };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text12 = box("Text12");
    Text6 = box("Text6");
    Text9 = box("Text9");
    Text11 = box("Text11");
    Text10 = box("Text10");
    Text3 = box("Text3");
    Text5 = box("Text5");
    Text4 = DocumentNumberBox("Text4", header);
    for (QLineEdit* e : {Text1, Text6, Text11})
        e->setMaximumWidth(80);
    // Each row holds a left caption, a number box, a name box, a right caption and a right box. A
    // null name box lets the first box span two columns, and a null right box leaves the right
    // side empty.
    const QList<std::tuple<QString, QLineEdit*, QLineEdit*, QString, QLineEdit*>> rows{
        {QStringLiteral("Customer:"), Text1, Text2, QStringLiteral("Inv No:"), Text4},
        {QStringLiteral("Address:"), Text12, nullptr, QStringLiteral("Date:"), Text5},
        {QStringLiteral("Salesman:"), Text6, Text9, QStringLiteral("Current Balance:"), Text3},
        {QStringLiteral("S. Rep"), Text11, Text10, QString(), nullptr}};
    int r = 0;
    // For the Address row, Text12 spans columns 1 and 2; the S. Rep row puts nothing in columns 3
    // and 4.
    for (const auto& [label, a, b, label2, c] : rows) {
        g->addWidget(new QLabel(label, header), r, 0);
        g->addWidget(a, r, 1, 1, b ? 1 : 2);
        if (b)
            g->addWidget(b, r, 2);
        if (c) {
            g->addWidget(new QLabel(label2, header), r, 3);
            g->addWidget(c, r, 4);
        }
        ++r;
    }
    g->setColumnStretch(2, 1); // the names take the room, the boxes on the right what they hold
    SizeFor(Text3, Holds::Amount);
    SizeFor(Text5, Holds::DateTime);
    SizeFor(Text4, Holds::Number);
    layout->addWidget(header);
    DG1 = LinesGrid(content, layout);

    auto* bottom = new QHBoxLayout;
    auto button = [this, bottom](const char* name, const QString& caption) {
        return RowButton(name, caption, this, bottom);
    };
    Command19 = button("Command19", QStringLiteral("Excel"));
    Command3 = button("Command3", QStringLiteral("&Pint  "));
    Command5 = button("Command5", QStringLiteral("&Clear"));
    bottom->addStretch(1);
    Label2 = new QLabel(QStringLiteral("Total :   (Rs)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = TotalLabel(QStringLiteral("0.00"), this);
    bottom->addWidget(Label2);
    bottom->addWidget(Label3);
    bottom->addSpacing(24);
    Command1 = button("Command1", QStringLiteral("&Exit "));
    layout->addLayout(bottom);

    connect(Command19, &QPushButton::clicked, this,
            [this] { exportLines(platform::ExportsFolder()); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(); });
    // Clear only resets the view; the highest number it puts in Text4 is not loaded until Enter is
    // pressed.
    connect(Command5, &QPushButton::clicked, this, [this] { clearView(); });
    ExitHides(Command1, this);
    Text4->installEventFilter(this);
    // F6 prints and F8 exits, each through the same path as its button, so F6 also respects the
    // report right.
    WindowKeys(this, {{Qt::Key_F6, [this] { print(); }}, {Qt::Key_F8, [this] { Command1->click(); }}});

    Command3->setEnabled(platform::rightsOf(host_.session().Rights, platform::SectInvoice).Report);
    clearView();
    // After clearView, Text4 holds the highest return number, or is empty without a connection, in
    // which case showReturn returns at once.
    showReturn(Text4->text().toInt());
    QTimer::singleShot(0, Text4, [this] { Text4->setFocus(); });
}

void frmSRView::clearView() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    Text3->setText(QStringLiteral("0"));
    Text5->setText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")));
    DG1->gridModel()->clear();
    Label3->setText(QStringLiteral("0.00"));
    Command19->setEnabled(false);
    if (host_.session().connected())
        Text4->setText(QString::number(HighestReturn(host_.session().db())));
}

void frmSRView::showReturn(int n) {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    try {
        // This computer's rows in TempSR are deleted before each load.
        db.run(QStringLiteral("DELETE FROM TempSR WHERE CompN = ?"), {s.ComputerName});
        const std::optional<InvoiceHeader> h = LoadReturnHeader(db, n);
        // Without a header the view is left as it was; Text4 is set only when a return is found.
        if (!h)
            return;
        Text4->setText(QString::number(n));
        Text1->setText(h->cid);
        Text2->setText(h->customer);
        Text12->setText(h->address);
        Text6->setText(h->smid);
        Text9->setText(h->salesman);
        Text11->setText(h->srid);
        Text10->setText(h->srep);
        Text3->setText(h->balance);
        Text5->setText(h->dateTime);
        const QList<QStringList> lines = DocumentLineRows(db, QStringLiteral("InvoiceR"), n);
        // The captions of columns 4, 5 and 7 and the widths of columns 2 and 3 replace the invoice
        // defaults; the other columns keep them.
        ShowDocumentLines(DG1, lines, {{4, QStringLiteral("Sale Price")}, {5, QStringLiteral("Pack")}, {7, QStringLiteral("Units")}},
                          {{2, 5010}, {3, 1005}});
        Label3->setText(platform::FormatAmount(ReturnTotal(db, n).toDouble()));
        // One returned line is exported as readily as several.
        Command19->setEnabled(!lines.isEmpty());
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmSRView::enter() {
    const int n = Text4->text().toInt();
    if (!host_.session().connected())
        return;
    // The InvR count decides between loading the return and clearing the view.
    if (data::CountRows(host_.session().db(), QStringLiteral("InvR"), QStringLiteral("InvNo = ?"), {n}) > 0) {
        showReturn(n);
        return;
    }
    // No such return: nothing of another return stays under the typed number.
    DG1->gridModel()->clear();
    // Unlike clearView, this leaves the balance and date boxes empty rather than setting them to 0
    // and today, and no number is looked up.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != Text4)
            e->clear();
    Label3->setText(QStringLiteral("0.00"));
    Command19->setEnabled(false);
}

void frmSRView::step(int direction) {
    if (!host_.session().connected())
        return;
    const data::Database& db = host_.session().db();
    int m = Text4->text().toInt();
    // Up passes -1 and Down passes +1, so here Up moves to lower numbers. The bounds come from
    // LowestReturn and HighestReturn: from 10 with a lowest of 5, Up tries 9.
    if (direction < 0 && m > LowestReturn(db))
        --m;
    else if (direction > 0 && m < HighestReturn(db))
        ++m;
    else
        return;
    // Only numbers with a row in InvR are loaded.
    if (data::CountRows(db, QStringLiteral("InvR"), QStringLiteral("InvNo = ?"), {m}) > 0)
        showReturn(m);
}

QString frmSRView::exportLines(const QString& folder) {
    // The workbook is named "Sale Return " plus the number in Text4.
    return ExportVisibleColumns(host_, *DG1, folder, QStringLiteral("Sale Return ") + Text4->text());
}

void frmSRView::print() {
    if (!Command3->isEnabled())
        return;
    platform::Session& s = host_.session();
    try {
        // The layout is loaded by name; a LayoutError raised anywhere in this block ends in the
        // message below.
        platform::report::PageReport report(QStringLiteral("rptInvThermSR"));
        // The customer number and name, address, return number, date, computer name, and user name
        // with id fill the report's labels.
        report.setCaption(QStringLiteral("Label7"), Text1->text() + QStringLiteral(" / ") + Text2->text());
        report.setCaption(QStringLiteral("Label25"), Text12->text());
        report.setCaption(QStringLiteral("Label14"), Text4->text());
        report.setCaption(QStringLiteral("Label15"), Text5->text());
        report.setCaption(QStringLiteral("Label8"), s.ComputerName);
        report.setCaption(QStringLiteral("Label16"), s.CurrentUser + QStringLiteral(" / ") + QString::number(s.CurrentUserId));
        // The lines come from InvoiceR for the number in Text4, in SNO order; the final true is
        // passed through to ShowPageReport.
        platform::report::ShowPageReport(host_, report,
                                         QStringLiteral("SELECT Name, STP, Qty, Unt, Disc, Net FROM InvoiceR WHERE InvNo = ? ORDER BY SNO"),
                                         {Text4->text().toInt()}, true);
    } catch (const platform::report::LayoutError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Printer Page??"));
    }
}

bool frmSRView::eventFilter(QObject* watched, QEvent* event) {
    // Enter, Up and Down are consumed so the box never moves its cursor for them; other keys edit
    // the number as usual.
    if (watched == Text4 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enter();
            return true;
        case Qt::Key_Up:
            step(-1);
            return true;
        case Qt::Key_Down:
            step(+1);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::views
