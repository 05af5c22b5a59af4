/*
 * Runs the Purchase Report window: a criteria panel on the left, and the list grid MSG with its
 * totals on the right. criteria() turns the panel into a PurchaseCriteria. "Show List" passes it
 * to PurchaseListStatement and PurchaseReportTotals, and "Report" passes it to PurchaseReport; "To
 * Excell" stays off until a list has loaded. Enter in the item code box searches Stock into the
 * pop-up ItemGrid, where Enter or a click picks an item and Escape closes it. Double-clicking the
 * list toggles a wide view without the panel, and wide_ with summarizedList_ picks the column
 * widths.
 */
#include "reports/frm_purch_rep.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/kit/window_parts.h"
#include "platform/busy_progress.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "reports/batch_expiry.h"
#include "platform/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quilla::reports {

namespace {

using platform::kit::Button;
using platform::kit::CheckBox;
using platform::kit::Edit;
using platform::kit::Option;

// Used both as the window's title and as the title of its error messages.
const QString kTitle = QStringLiteral("Purchase Report");

// Column widths in twips: as "&Show List" sets them, then the normal and the wide view,
// detailed and summarized.
const QList<int> kListDetailed{0, 1000, 800, 1000, 2500, 1000, 800, 1500};
const QList<int> kListSummarized{0, 1000, 3500, 1000, 1500};
const QList<int> kNormalDetailed{0, 800, 500, 700, 1500, 500, 400, 500};
const QList<int> kNormalSummarized{0, 700, 2000, 600, 600};
const QList<int> kWideDetailed{0, 1500, 800, 1000, 3000, 1000, 800, 1000};
const QList<int> kWideSummarized{0, 1200, 3000, 1000, 1000};

// A captioned frame of controls that the check box before it enables.
QGroupBox* framed(QGridLayout* g, int row, QCheckBox* box, const char* name, const QString& caption,
                  const QList<QWidget*>& controls) {
    // The controls are moved into the frame so that disabling the frame disables them too. The
    // frame is returned so a caller can adjust its row, as Frame3 and Frame6 do.
    auto* frame = new QGroupBox(caption, box->parentWidget());
    frame->setObjectName(QLatin1String(name));
    auto* h = new QHBoxLayout(frame);
    for (QWidget* c : controls) {
        c->setParent(frame);
        h->addWidget(c);
    }
    // The box's start state is copied once, because toggled reports only changes.
    frame->setEnabled(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, frame, &QWidget::setEnabled);
    g->addWidget(box, row, 0, Qt::AlignTop);
    g->addWidget(frame, row, 1);
    return frame;
}

QLineEdit* cardBox(const char* name, QWidget* parent) {
    QLineEdit* e = Edit(name, parent);
    // Accepts digits only, from 0 to the largest 32-bit int, so a card number typed here always
    // fits.
    e->setValidator(new QIntValidator(0, 2147483647, e));
    // Wide enough for ten digits, plus a margin for the frame.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return e;
}

qint64 cardOf(const QLineEdit* box) {
    bool ok = false;
    const qint64 n = box->text().trimmed().toLongLong(&ok);
    // Empty or unreadable text counts as card 0; " 25 " reads as 25 after trimming.
    return ok ? n : 0;
}

} // namespace

frmPurchRep::frmPurchRep(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setWindowTitle(kTitle);
    auto* row = new QHBoxLayout(this);
    row->addWidget(buildCriteria(this));
    auto* right = new QVBoxLayout;
    MSG = new platform::FlexGrid(this);
    MSG->gridModel()->setMoneyColumns({QStringLiteral("Purch"), QStringLiteral("Disc"), QStringLiteral("NetAmt")});
    MSG->setObjectName(QStringLiteral("MSG"));
    // Double-clicks reach the viewport, not the grid itself, so the filter watches the viewport to
    // toggle the wide view.
    MSG->viewport()->installEventFilter(this);
    right->addWidget(MSG, 1);
    auto* figures = new QHBoxLayout;
    // The pairs hold references to the members, so assigning label below creates Label2 to Label6
    // themselves; captions[i] is the start text of that same label.
    const std::pair<QLabel*&, const char*> labels[] = {{Label2, "Label2"}, {Label3, "Label3"}, {Label6, "Label6"},
                                                       {Label4, "Label4"}, {Label5, "Label5"}};
    const char* captions[] = {"Net Amount Total :", "0.00", "", "Net Profit :", "0.00"};
    int i = 0;
    for (const auto& [label, name] : labels) {
        label = new QLabel(QLatin1String(captions[i]), this);
        label->setObjectName(QLatin1String(name));
        // Captions stay plain, while the two figures and Label6 are bold. Each caption sits 4
        // pixels from its figure, and each figure 24 pixels from what follows.
        if (label != Label2 && label != Label4) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        figures->addWidget(label);
        figures->addSpacing(label == Label2 || label == Label4 ? 4 : 24);
        ++i;
    }
    figures->addStretch(1);
    right->addLayout(figures);
    row->addLayout(right, 1);
    // Runs once every widget exists, since it fills both lists, Text5 and Label1.
    load();
}

QWidget* frmPurchRep::buildCriteria(QWidget* page) {
    Frame1 = new QGroupBox(QStringLiteral("Sale Record"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);

    auto* kinds = new QHBoxLayout;
    Option1 = Option("Option1", QStringLiteral("Purchase"), Frame1);
    Option2 = Option("Option2", QStringLiteral("Purch.Return"), Frame1);
    // All is the starting kind, so both purchases and returns are listed unless one is chosen.
    Option3 = Option("Option3", QStringLiteral("All"), Frame1, true);
    platform::OneChoice({Option1, Option2, Option3});
    for (QRadioButton* o : {Option1, Option2, Option3})
        kinds->addWidget(o);
    kinds->addStretch(1);
    g->addLayout(kinds, 0, 0, 1, 2);

    Check1 = CheckBox("Check1", QStringLiteral("Date"), Frame1);
    DTP1 = platform::kit::DatePicker("DTP1", Frame1, true);
    DTP2 = platform::kit::DatePicker("DTP2", Frame1, false);
    Frame2 = framed(g, 1, Check1, "Frame2", QStringLiteral("Date Range"),
                    {new QLabel(QStringLiteral("From:"), Frame1), DTP1, new QLabel(QStringLiteral("To:"), Frame1), DTP2});
    Check2 = CheckBox("Check2", QStringLiteral("Card"), Frame1);
    Text4 = cardBox("Text4", Frame1);
    Text5 = cardBox("Text5", Frame1);
    Frame3 = framed(g, 2, Check2, "Frame3", QStringLiteral("Card Range"),
                    {new QLabel(QStringLiteral("From:"), Frame1), Text4, new QLabel(QStringLiteral("To:"), Frame1), Text5});
    // Keeps the card boxes at their own width rather than spreading across the frame.
    static_cast<QHBoxLayout*>(Frame3->layout())->addStretch(1);
    Check3 = CheckBox("Check3", QStringLiteral("Company"), Frame1);
    Combo1 = new platform::kit::CodedList(Frame1);
    Check4 = CheckBox("Check4", QStringLiteral("Supplier"), Frame1);
    Combo2 = new platform::kit::CodedList(Frame1);
    for (auto [combo, name] : {std::pair{Combo1, "Combo1"}, std::pair{Combo2, "Combo2"}}) {
        combo->setObjectName(QLatin1String(name));
        combo->setMinimumContentsLength(32);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    Frame4 = framed(g, 3, Check3, "Frame4", QStringLiteral("Company"), {Combo1});
    Frame5 = framed(g, 4, Check4, "Frame5", QStringLiteral("Supplier"), {Combo2});
    Check5 = CheckBox("Check5", QStringLiteral("Item"), Frame1);
    Text1 = Edit("Text1", Frame1, QStringLiteral("00"));
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(Label1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    Frame6 = framed(g, 5, Check5, "Frame6", QStringLiteral("Item Code"), {Text1, Label1});
    // Label1 takes the row's spare width beside the narrow code box.
    static_cast<QHBoxLayout*>(Frame6->layout())->setStretchFactor(Label1, 1);

    auto* shapes = new QWidget(Frame1); // a parent of their own: apart from the kind options
    auto* shapeRow = new QHBoxLayout(shapes);
    shapeRow->setContentsMargins(0, 0, 0, 0);
    Option4 = Option("Option4", QStringLiteral("Detailed"), shapes, true);
    Option5 = Option("Option5", QStringLiteral("Summarized"), shapes);
    platform::OneChoice({Option4, Option5});
    shapeRow->addWidget(Option4);
    shapeRow->addWidget(Option5);
    shapeRow->addStretch(1);
    g->addWidget(shapes, 6, 0, 1, 2);

    auto* buttons = new QGridLayout;
    Command1 = Button("Command1", QStringLiteral("&Show List"), Frame1);
    Command2 = Button("Command2", QStringLiteral("&Report"), Frame1);
    Command4 = Button("Command4", QStringLiteral("To &Excell"), Frame1);
    Command3 = Button("Command3", QStringLiteral("E&xit"), Frame1);
    // Stays off until "Show List" has loaded a list to export.
    Command4->setEnabled(false);
    buttons->addWidget(Command1, 0, 0);
    buttons->addWidget(Command2, 0, 1);
    buttons->addWidget(Command4, 1, 0);
    buttons->addWidget(Command3, 1, 1);
    g->addLayout(buttons, 7, 0, 1, 2);
    g->setRowStretch(8, 1);

    // The card range starts as 1 to 0, and load replaces the upper bound with the highest card in
    // PurchM.
    Text4->setText(QStringLiteral("1"));
    Text5->setText(QStringLiteral("0"));
    // Enter in these boxes is handled by eventFilter: the code box searches, and the card boxes
    // move on.
    for (QWidget* w : QList<QWidget*>{Text4, Text5, Text1})
        w->installEventFilter(this);

    // The items found for the code box stand over the panel, hidden until Enter.
    ItemGrid = new platform::FlexGrid(this);
    ItemGrid->setObjectName(QStringLiteral("ItemGrid"));
    ItemGrid->hide();
    // Its keys go through eventFilter as well, for Enter and Escape.
    ItemGrid->installEventFilter(this);
    // clicked gives the model row, and grid rows count the heading as 0, hence the + 1.
    connect(ItemGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { chooseItem(i.row() + 1); });

    // Typing in either list searches it by name through ListSearch. Each statement has one pattern
    // placeholder, with ! as the LIKE escape.
    companySearch_ = new platform::kit::ListSearch(
        host_, Combo1,
        QStringLiteral("SELECT ID AS \"ID\", Name AS \"Name\", Address AS \"Address\" FROM Company "
                       "WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
        this);
    supplierSearch_ = new platform::kit::ListSearch(
        host_, Combo2,
        QStringLiteral("SELECT SID AS \"SID\", Name AS \"Name\", Address AS \"Address\" FROM Supplier "
                       "WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
        this);

    // Label1 follows the code as it is typed, and once more when editing ends.
    connect(Text1, &QLineEdit::textChanged, this, [this] { showItemName(); });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { showItemName(); });
    connect(Command1, &QPushButton::clicked, this, [this] { showList(); });
    connect(Command2, &QPushButton::clicked, this, [this] { report(); });
    connect(Command4, &QPushButton::clicked, this, [this] { exportList(platform::ExportsFolder()); });
    connect(Command3, &QPushButton::clicked, this, [this] { platform::kit::CloseWindow(this); });
    return Frame1;
}

void frmPurchRep::load() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const data::Database& db = s.db();
    try {
        platform::FillList(db, QStringLiteral("SELECT ID, Name FROM Company ORDER BY ID"), {}, Combo1, true);
        platform::FillList(db, QStringLiteral("SELECT SID, Name FROM Supplier ORDER BY Name"), {}, Combo2, true);
        // MAX is null on an empty PurchM and converts to 0, leaving the range as 1 to 0.
        Text5->setText(QString::number(db.value(QStringLiteral("SELECT MAX(CRD) FROM PurchM")).toLongLong()));
    } catch (const data::DatabaseError& e) {
        qWarning().noquote() << "Purchase Report: the lists -" << e.reason();
    }
    // Shows the name for the starting code "00", or "0" when the stock has no such code.
    showItemName();
}

void frmPurchRep::showItemName() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    Label1->setText(ItemNameOf(s.db(), Text1->text()));
}

void frmPurchRep::searchItems() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // The same pattern is bound to both placeholders, so an item shows when either its name or its
    // code matches.
    const QString pattern = platform::kit::StartsWithPattern(Text1->text());
    platform::FillGrid(s.db(),
                       QStringLiteral("SELECT Code AS \"code\", Name AS \"Name\", TP AS \"TP\", Cost AS \"Cost\", "
                                      "Qty AS \"Qty\" FROM Stock WHERE lower(Name) LIKE ? ESCAPE '!' "
                                      "OR lower(Code) LIKE ? ESCAPE '!' ORDER BY Name"),
                       {pattern, pattern}, ItemGrid);
    // Only the heading row means nothing matched: the pop-up stays hidden and the code box keeps
    // focus.
    if (ItemGrid->Rows() <= 1) {
        ItemGrid->hide();
        Text1->setFocus();
        return;
    }
    const int widths[] = {0, 900, 2600, 900, 900, 800};
    int width = 2 * ItemGrid->frameWidth() + 4;
    const QAbstractItemView* view = ItemGrid;
    // Only the first five data columns have a preset, so col stops at 6 and never reads widths
    // past its end.
    for (int col = 1; col < ItemGrid->Cols() && col < 6; ++col) {
        // The content hint plus 8, times 15, competes with the preset, and the wider wins. E.g. a
        // name column whose hint is 200 gets (200 + 8) × 15 = 3120, over the preset 2600.
        ItemGrid->setColWidth(col, std::max(widths[col], (view->sizeHintForColumn(col) + 8) * 15));
        width += ItemGrid->columnWidth(col);
    }
    // Placed just under the code box in this window's coordinates, since the pop-up's parent is
    // the window.
    const QPoint at = Text1->mapTo(this, QPoint(0, Text1->height()));
    // Narrowed so it ends 8 pixels before the window's right edge; 200 pixels tall.
    ItemGrid->setGeometry(at.x(), at.y(), std::min(width, this->width() - at.x() - 8), 200);
    ItemGrid->show();
    ItemGrid->raise();
    // Focus moves to the pop-up with the first item current, so its Enter and Escape reach
    // eventFilter.
    ItemGrid->setFocus();
    ItemGrid->selectRow(0);
}

void frmPurchRep::chooseItem(int row) {
    // row is a grid row, with 1 as the first item. An out-of-range row does nothing, such as 0
    // from an invalid current index.
    if (row < 1 || row >= ItemGrid->Rows())
        return;
    Text1->setText(ItemGrid->TextMatrix(row, 1));
    // Set after the code: setText has already run showItemName through textChanged, and the grid's
    // name then replaces that answer.
    Label1->setText(ItemGrid->TextMatrix(row, 2));
    ItemGrid->hide();
    Text1->setFocus();
}

PurchaseCriteria frmPurchRep::criteria() const {
    PurchaseCriteria c;
    c.kind = Option1->isChecked() ? PurchaseKind::Purchase : Option2->isChecked() ? PurchaseKind::Return : PurchaseKind::All;
    if (Check1->isChecked()) {
        c.from = DTP1->date();
        c.to = DTP2->date();
    }
    if (Check2->isChecked()) {
        // Card bounds count only when Card is checked; an empty box reads as 0.
        c.cardFrom = cardOf(Text4);
        c.cardTo = cardOf(Text5);
    }
    c.company = platform::kit::ChoiceOf(Check3, Combo1);
    c.supplier = platform::kit::ChoiceOf(Check4, Combo2);
    if (Check5->isChecked()) {
        // The name travels with the code, taken from Label1 as it stands.
        c.item = Text1->text().trimmed();
        c.itemName = Label1->text();
    }
    c.summarized = Option5->isChecked();
    return c;
}

void frmPurchRep::applyWidths(const QList<int>& widths) {
    static const QStringList numbers{QStringLiteral("Crd"), QStringLiteral("Purch"), QStringLiteral("Disc"),
                                     QStringLiteral("NetAmt")};
    const QAbstractItemView* view = MSG;
    for (int col = 0; col < MSG->Cols(); ++col) {
        // Both lists share the grid: a column keeps no alignment of the other list's.
        MSG->setColAlignment(col, numbers.contains(MSG->TextMatrix(0, col)) ? 7 : 1);
        // Never narrower than what the loaded rows and the heading need.
        const int wanted = widths.value(col, 1000);
        // Column 0 is always hidden, and columns beyond the given list start from 1000. E.g. a
        // hint of 60 gives (60 + 8) × 15 = 1020 against a preset of 800, so 1020 is used.
        MSG->setColWidth(col, col == 0 ? 0 : std::max(wanted, (view->sizeHintForColumn(col) + 8) * 15));
    }
}

const QList<int>& frmPurchRep::viewWidths() const {
    // summarizedList_ is the shape of the list last loaded, not the option now checked, so the
    // widths fit the rows on screen.
    return wide_ ? (summarizedList_ ? kWideSummarized : kWideDetailed)
                 : (summarizedList_ ? kNormalSummarized : kNormalDetailed);
}

void frmPurchRep::showList() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const PurchaseCriteria c = criteria();
    const Statement st = PurchaseListStatement(c);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::FillGrid(s.db(), st.sql, st.values, MSG);
    // Recorded for viewWidths, so a later toggle of the wide view sizes this list's shape.
    summarizedList_ = c.summarized;
    // "&Show List" sets the list's own widths; the wide view keeps its own.
    applyWidths(wide_ ? viewWidths() : c.summarized ? kListSummarized : kListDetailed);
    try {
        // The totals are a second query on the same criteria. If it fails, the figures are reset,
        // the error is shown, and the export button is left as it was.
        const PurchaseTotals t = PurchaseReportTotals(s.db(), c);
        Label3->setText(platform::FormatAmount(t.net));
        Label6->setText(UnitsText(t.units));
    } catch (const data::DatabaseError& e) {
        Label3->setText(QStringLiteral("0.00"));
        Label6->clear();
        QApplication::restoreOverrideCursor();
        platform::Messages::error(e.reason(), kTitle);
        return;
    }
    QApplication::restoreOverrideCursor();
    // Export becomes possible only once a list and its totals have loaded.
    Command4->setEnabled(true);
}

void frmPurchRep::report() {
    platform::Session& s = host_.session();
    if (s.connected())
        platform::kit::ShowPrepared(host_, [&] { return PurchaseReport(s.db(), criteria(), QDate::currentDate()); });
}

// Exports MSG into the folder, and returns ExportGrid's answer.
QString frmPurchRep::exportList(const QString& folder) { return platform::ExportGrid(host_, *MSG, folder); }

void frmPurchRep::toggleWide() {
    // The wide view hides the criteria panel and bolds the list, then resizes the columns by the
    // shape of the list last loaded.
    wide_ = !wide_;
    Frame1->setVisible(!wide_);
    QFont f = MSG->font();
    f.setBold(wide_);
    MSG->setFont(f);
    applyWidths(viewWidths());
}

bool frmPurchRep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MSG->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        toggleWide();
        // Consumed, so the grid does not also act on the double-click.
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == ItemGrid) {
        if (enter) {
            // The current model row + 1 is the grid row of the highlighted item.
            chooseItem(ItemGrid->currentIndex().row() + 1);
            return true;
        }
        if (key == Qt::Key_Escape) {
            ItemGrid->hide();
            Text1->setFocus();
            return true;
        }
        // Other keys, such as the arrows, still move through the pop-up.
        return QWidget::eventFilter(watched, event);
    }
    // Enter in the code box opens the search instead of moving on.
    if (enter && watched == Text1) {
        searchItems();
        return true;
    }
    // Among the watched boxes, this leaves the card boxes Text4 and Text5.
    if (enter) { // Enter moves on, as Tab does
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::reports
