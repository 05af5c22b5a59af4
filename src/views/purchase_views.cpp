/*
 * One widget class serves three purchase windows, each configured by a static PurchaseViewKind
 * that gives its tables, grid columns, report and key. The constructor builds the header boxes,
 * the lines grid and the button row. It then calls clearView, which puts the highest card number
 * into Text4, and showCard, which loads that card. Text4 is the shared current position. Enter and
 * the arrow keys in it reach enter() and step(), and each of these ends by clearing and showing a
 * card. showCard rebuilds the grid from the kind's column list and fills the header from the
 * header table.
 */
#include "views/purchase_views.h"

#include "data/lookups.h"
#include "data/number_format.h"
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

#include <cmath>

namespace quilla::views {

const PurchaseViewKind& DetailedPurchaseKind() {
    // Each column reads header, expression, width in twips, alignment code and decimals. The Units
    // header reads the UNT field. The kind's flags are detailed true and isReturn false, and the
    // item count caption is shown.
    static const PurchaseViewKind k{
        QStringLiteral("Purchase View"), QStringLiteral("Purchase  View"), QStringLiteral("PurchM"),
        QStringLiteral("Purchase"),
        {{"SNO", "SNO", 600, 0, -1},       {"Code", "Code", 1200, 0, -1},   {"Name", "Name", 3000, 9, -1},
         {"Retail", "Retail", 900, 9, 2}, {"CDisc", "CDisc", 900, 3, 2},  {"TP", "TP", 900, 6, 2},
         {"Qty", "Qty", 900, 3, -1},       {"Units", "UNT", 900, 3, -1},    {"Bon", "Bon", 900, 6, -1},
         {"Stax", "Stax", 900, 6, -2},     {"STP", "STP", 900, 3, 2},       {"Disc", "Disc", 900, 6, 2},
         {"Net", "Net", 1500, 9, 2}},
        true, false, QStringLiteral("rptPurch"), QStringLiteral("Total Items : ")};
    return k;
}

const PurchaseViewKind& ShortPurchaseKind() {
    // This is the short purchase view. It has fewer columns and no transport box, and it shares
    // the detailed view's tables, report and item count caption.
    static const PurchaseViewKind k{
        QStringLiteral("Purchase View"), QStringLiteral("Purchase  View"), QStringLiteral("PurchM"),
        QStringLiteral("Purchase"),
        {{"SNO", "SNO", 600, 0, -1}, {"Code", "Code", 1200, 0, -1}, {"Name", "Name", 4500, 0, -1},
         {"TP", "TP", 1500, 6, 2},   {"Qty", "Qty", 1200, 3, -1},   {"Bon", "Bon", 1200, 3, -1},
         {"Disc", "Disc", 1000, 6, 2}, {"STP", "STP", 1500, 6, 2},  {"Net", "Net", 1500, 6, 2}},
        false, false, QStringLiteral("rptPurch"), QStringLiteral("Total Items : ")};
    return k;
}

const PurchaseViewKind& PurchaseReturnKind() {
    // Return cards come from PRetM and PReturn. Most columns use alignment 9, which showCard
    // resolves by position. The empty item count caption hides Label4.
    static const PurchaseViewKind k{
        QStringLiteral("Purchase View"), QStringLiteral("Purchase Return  View"), QStringLiteral("PRetM"),
        QStringLiteral("PReturn"),
        {{"SNO", "SNO", 600, 9, -1},   {"Code", "Code", 1200, 9, -1}, {"Name", "Name", 3500, 9, -1},
         {"TP", "TP", 1200, 9, -2},    {"Qty", "Qty", 1200, 9, -1},   {"Bon", "Bon", 1200, 9, -1},
         {"Stax", "Stax", 1200, 9, -2}, {"STP", "STP", 1200, 9, -2},  {"Disc", "Disc", 1200, 9, 2},
         {"Net", "Net", 1800, 9, -2}},
        false, true, QStringLiteral("rptPurchRet"), QString()};
    return k;
}

// Rounding every partial sum can give a different result from rounding the final sum. Nets "10.50"
// and "0.50" give nearbyint(10.5) = 10 and then nearbyint(10.5) = 10, so "10.00", whereas rounding
// 11.0 once would give 11.
QString RunningWholeTotal(const QStringList& nets) {
    double sum = 0;
    for (const QString& n : nets)
        sum = std::nearbyint(sum + n.toDouble()); // every partial sum, halves to even
    return QString::number(sum, 'f', 2);
}

namespace {

// A null cell reads "0". Decimals 2 and -2 both go through Money with "0.00" and separators, and
// -1 uses the grid's own text for the value.
QString cellText(const QVariant& v, int decimals) {
    if (v.isNull() || !v.isValid())
        return QStringLiteral("0");
    // Rounded to cents or shown as "0.00", an amount reads the same: "1246.60", never
    // "1246.6" beside "343.76".
    if (decimals == 2 || decimals == -2)
        return Money(v);
    return platform::GridText(v);
}

} // namespace

PurchaseView::PurchaseView(platform::WindowHost& host, const PurchaseViewKind& kind, QWidget* parent)
    : QWidget(parent), host_(host), kind_(kind) {
    setWindowTitle(kind_.caption);
    // ViewFrame returns the layout of an inner content widget under the header band, so
    // parentWidget() here is that content widget and not this window.
    QVBoxLayout* layout = ViewFrame(this, kind_.section);
    QWidget* content = layout->parentWidget();

    auto* header = new QGroupBox(content);
    auto* g = new QGridLayout(header);
    auto box = [header](const char* name) { return HeaderBox(name, header); };
    Text1 = box("Text1");
    Text1->setMaximumWidth(80);
    Text2 = box("Text2");
    Text3 = box("Text3");
    Text4 = DocumentNumberBox("Text4", header);
    Text5 = box("Text5");
    g->addWidget(new QLabel(QStringLiteral("Supplier:"), header), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Text2, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Card No:"), header), 0, 3);
    g->addWidget(Text4, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Current Balance:"), header), 1, 3);
    g->addWidget(Text3, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Date:"), header), 2, 3);
    g->addWidget(Text5, 2, 4);
    // Text6, Text7 and Text8 are created only for purchase kinds, and Text8 only for the detailed
    // one. They stay null otherwise, which is why showCard and print test isReturn or Text8 before
    // touching them.
    if (!kind_.isReturn) {
        Text6 = box("Text6");
        Text7 = box("Text7");
        g->addWidget(new QLabel(kind_.detailed ? QStringLiteral("Builty No.") : QStringLiteral("Builty#:"), header), 1, 0);
        g->addWidget(Text6, 1, 1, 1, 2);
        g->addWidget(new QLabel(kind_.detailed ? QStringLiteral("Inv No.") : QStringLiteral("Purch.#:"), header), 2, 0);
        g->addWidget(Text7, 2, 1, 1, 2);
        if (kind_.detailed) {
            Text8 = box("Text8");
            g->addWidget(new QLabel(QStringLiteral("Transport:"), header), 3, 0);
            g->addWidget(Text8, 3, 1, 1, 2);
        }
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
    // The print key differs by kind: F6 for returns and F4 for purchases, matching the WindowKeys
    // binding below.
    Command3 = button("Command3", kind_.isReturn ? QStringLiteral("&Pint    (F6)") : QStringLiteral("&Pint    (F4)"));
    Label4 = new QLabel(kind_.itemCountLabel + QStringLiteral("0"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setVisible(!kind_.itemCountLabel.isEmpty());
    bottom->addSpacing(16);
    bottom->addWidget(Label4);
    bottom->addStretch(1);
    Label2 = new QLabel(QStringLiteral("Total :   (Rs)"), this);
    Label3 = TotalLabel(QStringLiteral("0.00"), this);
    bottom->addWidget(Label2);
    bottom->addWidget(Label3);
    bottom->addSpacing(24);
    Command1 = button("Command1", QStringLiteral("&Exit  (F8)"));
    layout->addLayout(bottom);

    connect(Command19, &QPushButton::clicked, this, [this] { exportLines(platform::ExportsFolder()); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(); });
    ExitHides(Command1, this);
    Text4->installEventFilter(this);
    WindowKeys(this, {{kind_.isReturn ? Qt::Key_F6 : Qt::Key_F4, [this] { print(); }},
                      {Qt::Key_F8, [this] { Command1->click(); }}});

    platform::Session& s = host_.session();
    // Printing follows the Report right of the purchase section. print() checks this button's
    // state, so the function key obeys the same right.
    Command3->setEnabled(platform::rightsOf(s.Rights, platform::SectPurchase).Report);
    // These fills run each time a detailed view is built. A database error here is ignored, and
    // the view opens anyway.
    if (kind_.detailed && s.connected()) {
        try {
            // Empty delivery details read as such, not as nothing.
            s.db().run(QStringLiteral("UPDATE PurchM SET Builty = '0' WHERE Builty IS NULL"));
            s.db().run(QStringLiteral("UPDATE PurchM SET RefNo = '0' WHERE RefNo IS NULL"));
            s.db().run(QStringLiteral("UPDATE PurchM SET Transport = '---' WHERE Transport IS NULL"));
        } catch (const data::DatabaseError&) {
        }
    }
    // clearView leaves the highest card number in Text4, so a new window opens on the newest card.
    clearView();
    showCard(Text4->text().toInt());
    // Focus is set on the next event loop pass, once the window has been shown.
    QTimer::singleShot(0, Text4, [this] { Text4->setFocus(); });
}

int PurchaseView::extreme(const QString& table, const char* aggregate) const {
    // The aggregate text is passed as the field to look up over every row. An empty table gives
    // null and so 0.
    const QVariant v = data::ScalarLookup(host_.session().db(), table, QLatin1String(aggregate), QStringLiteral("1=1"));
    return v.isNull() ? 0 : v.toInt();
}

int PurchaseView::highest() const { return extreme(kind_.headerTable, "max(CRD)"); }

bool PurchaseView::cardExists(int n) const {
    // A card counts as existing only when its lines table has rows. A header with no lines is
    // treated as missing.
    return data::CountRows(host_.session().db(), kind_.linesTable, QStringLiteral("CRD = ?"), {n}) > 0;
}

void PurchaseView::clearView() {
    // Every line edit is cleared, Text4 included. When connected, Text4 is then refilled with the
    // highest card, so a caller that wants another number must set it afterwards.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    Text3->setText(QStringLiteral("0"));
    Text5->setText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy")));
    DG1->gridModel()->clear();
    Label3->setText(QStringLiteral("0.00"));
    Label4->setText(kind_.itemCountLabel + QStringLiteral("0"));
    Command19->setEnabled(false);
    if (host_.session().connected())
        Text4->setText(QString::number(highest()));
}

void PurchaseView::showCard(int n) {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    try {
        // This computer's TempPurch rows are removed before anything else, even when the card
        // turns out not to exist.
        db.run(QStringLiteral("DELETE FROM TempPurch WHERE CompN = ?"), {s.ComputerName});
        if (!cardExists(n))
            return;
        QStringList expressions, headers;
        for (const PurchaseColumn& c : kind_.columns) {
            expressions << QLatin1String(c.expression);
            headers << QLatin1String(c.header);
        }
        QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2 WHERE CRD = ? ORDER BY SNO")
                                 .arg(expressions.join(QStringLiteral(", ")), kind_.linesTable),
                             {n});
        QList<QStringList> rows;
        QStringList nets;
        int number = 0;
        while (q.next()) {
            // The first cell is a running count under "S.NO", which is hidden below with width 0.
            // The stored SNO sits in grid column 1, so every kind column c appears at c + 1.
            QStringList row{QString::number(++number)};
            for (int c = 0; c < kind_.columns.size(); ++c)
                row << cellText(q.value(c), kind_.columns[c].decimals);
            // The net to the cent as a number, not as shown: "1,246.60" reads as no number.
            nets << platform::FormatValue(q.value(int(kind_.columns.size()) - 1), QStringLiteral("0.00"));
            rows << row;
        }
        DG1->gridModel()->setCells(QStringList{QStringLiteral("S.NO")} + headers, rows);
        DG1->setColWidth(0, 0);
        for (int c = 0; c < kind_.columns.size(); ++c) {
            DG1->setColWidth(c + 1, kind_.columns[c].width);
            // Alignment 9 means right (6) from the fourth kind column on and left (0) before it,
            // so SNO, Code and Name read left and the figures right.
            DG1->setColAlignment(c + 1, kind_.columns[c].alignment == 9 ? (c >= 3 ? 6 : 0) : kind_.columns[c].alignment);
        }
        // Grid column 3 is kind column 2, the Name. Its configured twips act as the minimum when
        // the spare width is given to it.
        FillWidthWith(DG1, 3, kind_.columns[2].width); // the item names take the spare width
        Label3->setText(platform::FormatAmount(RunningWholeTotal(nets).toDouble()));
        Label4->setText(kind_.itemCountLabel + QString::number(rows.size()));
        Command19->setEnabled(!rows.isEmpty());

        Text4->setText(QString::number(n));
        if (!kind_.detailed && !kind_.isReturn)
            db.run(QStringLiteral("UPDATE PurchM SET Builty = '00' WHERE Builty IS NULL"));
        // Returns select only SID and Dat. Purchases add Builty, RefNo and Transport, read below
        // at positions 2 to 4.
        QSqlQuery h = db.run(QStringLiteral("SELECT SID, Dat%1 FROM %2 WHERE CRD = ?")
                                 .arg(kind_.isReturn ? QString() : QStringLiteral(", Builty, RefNo, Transport"), kind_.headerTable),
                             {n});
        if (h.next()) {
            const QVariant sid = h.value(0);
            Text1->setText(platform::GridText(sid));
            Text2->setText(data::ScalarLookup(db, QStringLiteral("Supplier"), QStringLiteral("Name"), QStringLiteral("SID = ?"), {sid}).toString());
            Text3->setText(Money(data::ScalarLookup(db, QStringLiteral("Supplier"), QStringLiteral("Balance"), QStringLiteral("SID = ?"), {sid})));
            // The document's own date, for returns too.
            Text5->setText(platform::FormatValue(h.value(1), QStringLiteral("dd-MMM-yyyy")));
            if (!kind_.isReturn) {
                Text6->setText(h.value(2).toString());
                Text7->setText(h.value(3).toString());
                if (Text8)
                    Text8->setText(h.value(4).toString());
            }
        }
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Error"));
    }
}

void PurchaseView::enter() {
    // toInt gives 0 for an empty or non-numeric box, and cardExists(0) then decides.
    const int n = Text4->text().toInt();
    if (!host_.session().connected())
        return;
    if (cardExists(n)) {
        clearView();
        showCard(n);
        return;
    }
    // No such card: nothing of another card stays under the typed number.
    clearView();
    Text4->setText(QString::number(n));
}

void PurchaseView::step(int direction) {
    if (!host_.session().connected())
        return;
    // For returns, direction -1 moves to the lower number. eventFilter maps Up to it.
    int m = Text4->text().toInt();
    if (kind_.isReturn) {
        // As the sale return view: bounded by the lowest and highest returned lines
        // (a return header without lines is never stepped onto), stopping at a gap.
        if (direction < 0 && m > extreme(kind_.linesTable, "min(CRD)"))
            --m;
        else if (direction > 0 && m < extreme(kind_.linesTable, "max(CRD)"))
            ++m;
        else
            return;
        // At a gap Text4 is not updated. The next press starts again from the same card and meets
        // the same gap, so stepping stops there.
        if (cardExists(m))
            showCard(m);
        return;
    }
    // Purchases step up to the header table's highest card and down to 1. The view is cleared and
    // the new number set first, so a card with no lines leaves an empty view under that number.
    if (direction > 0 && highest() > m)
        ++m;
    else if (direction < 0 && m > 1)
        --m;
    else
        return;
    clearView();
    Text4->setText(QString::number(m));
    showCard(m);
}

QString PurchaseView::exportLines(const QString& folder) {
    // The workbook is named by kind and card number, for example "Purchase 1024".
    return ExportVisibleColumns(host_, *DG1, folder,
                                (kind_.isReturn ? QStringLiteral("Purchase Return ") : QStringLiteral("Purchase ")) + Text4->text());
}

void PurchaseView::print() {
    // Checked here because the F4 and F6 keys call print() directly without going through the
    // button.
    if (!Command3->isEnabled())
        return;
    try {
        platform::report::PageReport report(kind_.report);
        report.setCaption(QStringLiteral("Label7"), Text1->text() + QStringLiteral(" / ") + Text2->text());
        report.setCaption(QStringLiteral("Label14"), Text4->text());
        report.setCaption(QStringLiteral("Label15"), Text5->text());
        if (!kind_.isReturn) {
            report.setCaption(QStringLiteral("Label19"), Text6->text());
            report.setCaption(QStringLiteral("Label21"), Text7->text());
        }
        // The report's lines come from the kind's lines table for the card number now in Text4,
        // not necessarily the card last shown if the box was edited since.
        platform::report::ShowPageReport(host_, report,
                                         QStringLiteral("SELECT SNO, Code, Name, TP, Qty, Bon, Disc, Stax, Net FROM %1 WHERE CRD = ? "
                                                        "ORDER BY SNO")
                                             .arg(kind_.linesTable),
                                         {Text4->text().toInt()}, true);
    } catch (const platform::report::LayoutError& e) {
        platform::Messages::error(e.message(), QStringLiteral("Printer Page??"));
    }
}

bool PurchaseView::eventFilter(QObject* watched, QEvent* event) {
    // Select-all is deferred to the next event loop pass. Run at once, it would be undone by the
    // cursor placement that follows a click into the box.
    if (watched == Text4 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text4, [this] { Text4->selectAll(); });
    if (watched == Text4 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter();
            // Consuming the key keeps the line edit from also acting on Enter.
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The purchase views go up to the higher card; the return view, as the sale
            // return view, down.
            const int higher = key == Qt::Key_Up ? +1 : -1;
            step(kind_.isReturn ? -higher : higher);
            // Consuming the arrow keeps it from moving the text cursor as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::views
