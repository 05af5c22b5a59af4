/*
 * Shows one sale invoice at a time, read-only, chosen by typing its number in Text4 or stepping
 * with the arrow keys. The constructor builds the header, line grid, totals and buttons, applies
 * the report right and the salesman options, then opens on the highest invoice number. showInvoice
 * is the one path that fills the view: it clears everything through clearView, puts the number
 * back, and loads the header, lines and totals from the database. A one-second timer keeps
 * highest_ current, so stepping up can reach invoices saved while the view is open.
 */
#include "views/frm_inv_vw.h"

#include "data/balances.h"
#include "data/lookups.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/header_band.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "views/document_grid.h"
#include "views/invoice_view_logic.h"
#include "views/view_parts.h"
#include "platform/controls.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace quilla::views {

frmInvVw::frmInvVw(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(QStringLiteral("Invoice View"));
    QVBoxLayout* layout = ViewFrame(this, QStringLiteral("Invoice View"));
    QWidget* content = layout->parentWidget();

    auto* header = new QGroupBox(content);
    auto* g = new QGridLayout(header);
    // Text4 alone comes from DocumentNumberBox; every other box in the heading and totals comes
    // from HeaderBox.
    auto box = [](const char* name, QWidget* parent) { return HeaderBox(name, parent); };
    Text1 = box("Text1", header);
    Text1->setMaximumWidth(80);
    Text2 = box("Text2", header);
    Text12 = box("Text12", header);
    Text7 = box("Text7", header);
    Text7->setMaximumWidth(80);
    Text8 = box("Text8", header);
    Text6 = box("Text6", header);
    Text6->setMaximumWidth(80);
    Text9 = box("Text9", header);
    Label7 = new QLabel(header);
    Label7->setObjectName(QStringLiteral("Label7"));
    Text3 = box("Text3", header);
    Text5 = box("Text5", header);
    Text4 = DocumentNumberBox("Text4", header);
    Text13 = box("Text13", header);
    g->addWidget(new QLabel(QStringLiteral("Customer:"), header), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Text2, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Invoice No:"), header), 0, 3);
    g->addWidget(Text4, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Address:"), header), 1, 0);
    g->addWidget(Text12, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Date / Time"), header), 1, 3);
    g->addWidget(Text5, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Salesman:"), header), 2, 0);
    g->addWidget(Text7, 2, 1);
    g->addWidget(Text8, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Prev Balance:"), header), 2, 3);
    g->addWidget(Text3, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("S.Rep:"), header), 3, 0);
    g->addWidget(Text6, 3, 1);
    g->addWidget(Text9, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("Ref. No"), header), 3, 3);
    g->addWidget(Text13, 3, 4);
    g->addWidget(new QLabel(QStringLiteral("D.Name"), header), 4, 0);
    g->addWidget(Label7, 4, 1, 1, 2);
    layout->addWidget(header);

    DG1 = LinesGrid(content, layout);

    auto* totals = new QGroupBox(content);
    auto* t = new QGridLayout(totals);
    auto label = [totals](const char* name, const QString& text) {
        auto* l = new QLabel(text, totals);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label4 = label("Label4", QStringLiteral("Total Items : 0"));
    Label5 = label("Label5", QStringLiteral("Inv                : 0.00"));
    Label6 = label("Label6", QStringLiteral("Item             : 0"));
    Label2 = label("Label2", QStringLiteral("Total :   (Rs)"));
    Label3 = TotalLabel(QStringLiteral("0"), totals);
    Option1 = new QRadioButton(QStringLiteral("Amount"), totals);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("%age"), totals);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Option1 and Option2 are handed to OneChoice together; both are disabled, so the invoice's
    // discount kind is shown but cannot be switched.
    platform::OneChoice({Option1, Option2});
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    Text10 = box("Text10", totals);
    Label16 = label("Label16", QString());
    Text14 = box("Text14", totals);
    Text11 = box("Text11", totals);
    for (QLineEdit* e : {Text10, Text14, Text11})
        e->setEnabled(false);
    g->setColumnStretch(2, 1); // the names take the room, the boxes on the right what they hold
    for (QLineEdit* e : {Text3, Text10, Text14, Text11})
        SizeFor(e, Holds::Amount);
    SizeFor(Text5, Holds::DateTime);
    SizeFor(Text4, Holds::Number);
    SizeFor(Text13, Holds::Number);
    t->addWidget(Label4, 0, 0);
    t->addWidget(Label5, 1, 0);
    t->addWidget(Label6, 2, 0);
    t->addWidget(label("Label14", QStringLiteral("Discount:")), 0, 1);
    t->addWidget(Option1, 0, 2);
    t->addWidget(Option2, 0, 3);
    t->addWidget(Text10, 0, 4);
    t->addWidget(label("Label15", QStringLiteral("Net Amount")), 1, 1);
    t->addWidget(Label16, 1, 2);
    t->addWidget(label("Label11", QStringLiteral("Received:")), 1, 3);
    t->addWidget(Text14, 1, 4);
    t->addWidget(label("Label17", QStringLiteral("Returned:")), 2, 3);
    t->addWidget(Text11, 2, 4);
    t->addWidget(Label2, 0, 5);
    t->addWidget(Label3, 1, 5);
    t->setColumnStretch(6, 1); // the totals keep together at the left
    layout->addWidget(totals);

    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, const QString& caption) {
        return RowButton(name, caption, this, buttons);
    };
    Command19 = button("Command19", QStringLiteral("Excel"));
    Command19->setToolTip(QStringLiteral("Export the lines to a spreadsheet"));
    Command3 = button("Command3", QStringLiteral("&Pint    (F4)"));
    Command2 = button("Command2", QStringLiteral("Continuous Invoices"));
    Command2->setEnabled(false); // its window is not part of this program
    buttons->addStretch(1);
    Command1 = button("Command1", QStringLiteral("&Exit  (F8)"));
    layout->addLayout(buttons);

    // The export goes to ExportsFolder; the button ignores the string that exportLines returns.
    connect(Command19, &QPushButton::clicked, this, [this] { exportLines(platform::ExportsFolder()); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(); });
    ExitHides(Command1, this);
    // Text4's filter turns Enter, the arrows and Escape into navigation; see eventFilter.
    Text4->installEventFilter(this);
    DG1->installEventFilter(this);
    // F4 goes through print, which checks Command3's enabled state, so the key honours the report
    // right just as the button does.
    WindowKeys(this, {{Qt::Key_F4, [this] { print(); }}, {Qt::Key_F8, [this] { Command1->click(); }}});
    // Every change of the grid's current row, including the first row set by ShowDocumentLines,
    // refreshes Label6 with that line's profit.
    connect(DG1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showLineProfit(); });

    // Opening: the rights, the greyed boxes, the highest invoice.
    platform::Session& s = host_.session();
    // Printing needs the Report right of the invoice section; without it both the button and F4 do
    // nothing.
    Command3->setEnabled(platform::rightsOf(s.Rights, platform::SectInvoice).Report);
    const platform::OptionModel& o = host_.options();
    const QString grey = QStringLiteral("QLineEdit { background: #E0E0E0; }");
    // With Check5 off the salesman boxes are greyed, and with Check6 off the sales representative
    // boxes; the boxes still show whatever the invoice holds.
    if (!o.Check5)
        for (QLineEdit* e : {Text7, Text8})
            e->setStyleSheet(grey);
    if (!o.Check6)
        for (QLineEdit* e : {Text6, Text9})
            e->setStyleSheet(grey);
    // clearView runs first, so the boxes start blank with today's date even without a connection;
    // in that case highest_ stays 0, Text4 shows "0" and showInvoice returns at once.
    clearView();
    refreshHighest();
    Text4->setText(QString::number(highest_));
    showInvoice(highest_);
    // Every second: the clock (the band keeps it) and the highest number. Neither the
    // box nor the grid is touched, so typing and scrolling go on undisturbed.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, [this] { refreshHighest(); });
    clock_->start();
    // The focus is deferred to the event loop so it lands once the window is up rather than during
    // construction.
    QTimer::singleShot(0, Text4, [this] { Text4->setFocus(); });
}

void frmInvVw::refreshHighest() {
    // Without a connection the last known highest number is kept, so stepping up still stops where
    // it did before.
    if (host_.session().connected())
        highest_ = HighestInvoice(host_.session().db());
}

void frmInvVw::clearView() {
    // Text4 is skipped so the number being looked up survives; every other line edit in the window
    // is emptied.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e != Text4)
            e->clear();
    Label7->clear();
    Text3->setText(QStringLiteral("0"));
    // The C locale keeps the month abbreviation in English whatever the system language is.
    Text5->setText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")));
    // The lines and totals of another invoice are never left under this number.
    DG1->gridModel()->clear();
    Label4->setText(QStringLiteral("Total Items : 0"));
    Label5->setText(QStringLiteral("Inv                : 0.00"));
    Label6->setText(QStringLiteral("Item             : 0"));
    Label3->setText(QStringLiteral("0"));
    Label16->clear();
    // Export stays off until showInvoice finds at least one line.
    Command19->setEnabled(false);
}

void frmInvVw::showInvoice(int n) {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    try {
        // Only this computer's rows in TempInv are removed before each load, keyed on
        // ComputerName, so other workstations' rows stay.
        db.run(QStringLiteral("DELETE FROM TempInv WHERE CompN = ?"), {s.ComputerName});
        // The header is read before clearView, so a database error here leaves the previous
        // invoice on screen and only the message appears.
        const std::optional<InvoiceHeader> h = LoadInvoiceHeader(db, n, s.AmountFormat);
        clearView();
        // clearView leaves Text4 alone; setting it here also normalises the typed text, so "0042"
        // becomes "42".
        Text4->setText(QString::number(n));
        // Returning here also skips the lines and totals, which clearView has already zeroed.
        if (!h)
            return;
        Text1->setText(h->cid);
        Text2->setText(h->customer);
        Text12->setText(h->address);
        Text7->setText(h->smid);
        Text8->setText(h->salesman);
        Text6->setText(h->srid);
        Text9->setText(h->srep);
        Label7->setText(h->remark);
        Text3->setText(h->balance);
        Text5->setText(h->dateTime);
        (h->discountIsAmount ? Option1 : Option2)->setChecked(true);
        Text10->setText(h->discount);
        Label16->setText(h->net);
        Text14->setText(h->received);
        Text11->setText(h->returned);

        // The lines use the invoice view's columns unchanged, so no caption or width overrides are
        // passed.
        ShowDocumentLines(DG1, InvoiceLineRows(db, n));
        const InvoiceTotals t = LoadInvoiceTotals(db, n);
        Label2->setText(QStringLiteral("Total :   (Rs)"));
        // The whole rupees to collect, with separators like every amount on screen.
        Label3->setText(platform::FormatValue(t.total.toDouble(), QStringLiteral("#,##0")));
        Label4->setText(QStringLiteral("Total Items : ") + QString::number(t.lines));
        Label5->setText(QStringLiteral("Inv                : ") + t.profit);
        Command19->setEnabled(t.lines > 0);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void frmInvVw::enter() {
    // A number without an invoice clears the view rather than leave another invoice's
    // lines under it; the box keeps the number, and stepping goes on from it.
    showInvoice(Text4->text().toInt());
}

void frmInvVw::stepUp() {
    const int n = Text4->text().toInt();
    // Stepping up stops at highest_: with highest_ at 43, from 41 it shows 42 and from 43 nothing
    // happens. A missing number is still shown, cleared, so the next step passes over it.
    if (highest_ > n)
        showInvoice(n + 1);
}

void frmInvVw::stepDown() {
    const int n = Text4->text().toInt();
    // Stepping down stops at 1; below that nothing happens, and that includes 0 from non-numeric
    // text.
    if (n > 1)
        showInvoice(n - 1);
}

void frmInvVw::print() {
    if (!Command3->isEnabled())
        return;
    platform::Session& s = host_.session();
    const int cid = Text1->text().toInt();
    try {
        // For a customer whose Typ is nonzero, CustomerBalance runs before printing; a database
        // error shows a message and cancels the print.
        if (data::ScalarLookup(s.db(), QStringLiteral("Customer"), QStringLiteral("Typ"), QStringLiteral("CID = ?"), {cid}).toInt() != 0)
            data::CustomerBalance(s.db(), cid);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
        return;
    }
    // printInvoice takes the document kind, the number and true; an empty message means there is
    // nothing to report, and anything else is shown to the user.
    const QString message = host_.printInvoice(QStringLiteral("INV"), Text4->text().toInt(), true);
    if (!message.isEmpty())
        platform::Messages::information(message, QStringLiteral("Print"));
}

QString frmInvVw::exportLines(const QString& folder) {
    // The workbook is named "Invoice " plus the number in Text4, which after showInvoice is the
    // number of the invoice on screen.
    return ExportVisibleColumns(host_, *DG1, folder, QStringLiteral("Invoice ") + Text4->text());
}

void frmInvVw::showLineProfit() {
    const QModelIndex i = DG1->currentIndex();
    // TextMatrix counts the caption row as row 0, hence row + 1; column 12 of that line supplies
    // the profit, and with no current row the label falls back to 0.
    const QString profit = i.isValid() ? DG1->TextMatrix(i.row() + 1, 12) : QString();
    Label6->setText(QStringLiteral("Item             : ") + (profit.isEmpty() ? QStringLiteral("0") : Money(profit.toDouble())));
}

bool frmInvVw::eventFilter(QObject* watched, QEvent* event) {
    // Selecting all is deferred so it runs after the line edit's own focus handling, which would
    // otherwise leave only a cursor; typing then replaces the old number.
    if (watched == Text4 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text4, [this] { Text4->selectAll(); });
    // Handled keys return true so the box never sees them: Enter shows the typed number, Up and
    // Down step, and Escape moves focus to the lines.
    if (watched == Text4 && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enter();
            return true;
        case Qt::Key_Up:
            stepUp();
            return true;
        case Qt::Key_Down:
            stepDown();
            return true;
        case Qt::Key_Escape:
            DG1->setFocus();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::views
