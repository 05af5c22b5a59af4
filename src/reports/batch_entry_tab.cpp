/*
 * Builds the batch-expiry entry row over the register grid and carries out its edits. Any change
 * in the code or batch box refreshes the register, filtered by both texts. When the changed text
 * is not empty, it also loads that code's batch into the name, prices and expiry. Enter moves
 * focus down the row towards Add. Add checks the code, batch, prices and item, saves through
 * SaveBatch and refreshes the register, while Clear resets the row. MonthPicker and ShowGridRows
 * are free helpers the tab uses for its expiry box and its grid.
 */
#include "reports/batch_entry_tab.h"

#include "platform/kit/tab_parts.h"
#include "platform/formatting.h"
#include "platform/grid/flex_grid.h"
#include "platform/key_filters.h"
#include "platform/messages.h"
#include "platform/controls.h"

#include <QDateEdit>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::reports {

namespace {

const QString kZero = QStringLiteral("0");
// There is one width per register column: S.NO first, then the batch query's six columns. The 0
// for S.NO always loses to the text-based width in ShowGridRows.
const QList<int> kRegisterWidths{0, 885, 3585, 3705, 1500, 780, 645};

// Counts months from the current date at call time, so a picker reset later gets a later month.
QDate monthsAhead(int months) { return QDate::currentDate().addMonths(months); }

} // namespace

QDateEdit* MonthPicker(const char* name, QWidget* parent, int months) {
    auto* d = new QDateEdit(monthsAhead(months), parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral(" MMM,    yyyy"));
    d->setCalendarPopup(true);
    return d;
}

void ShowGridRows(platform::FlexGrid* grid, const GridRows& rows, const QList<int>& twips) {
    grid->gridModel()->setCells(rows.headers, rows.rows);
    const QAbstractItemView* view = grid;
    for (int col = 0; col < grid->Cols(); ++col) {
        // Alignment 7 goes to the S.NO column and to any column headed Qty.
        if (rows.headers.value(col) == QLatin1String("Qty") || col == 0)
            grid->setColAlignment(col, 7);
        // Never narrower than the texts the rows hold, nor than the heading.
        const int needed = std::max(view->sizeHintForColumn(col), grid->horizontalHeader()->sectionSizeHint(col));
        // The pixel hint plus 8 is scaled by 15 into twips and compared with the given width, and
        // the larger wins; a column past the list's end starts from 1000. For example, a need of
        // 100 pixels against 885 gives max(885, 1620) = 1620.
        grid->setColWidth(col, std::max(twips.value(col, 1000), (needed + 8) * 15));
    }
}

BatchEntryTab::BatchEntryTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QGridLayout;
    const std::pair<QLineEdit*&, const char*> boxes[] = {{Text1, "Text1"}, {Text2, "Text2"}, {Text3, "Text3"},
                                                         {Text4, "Text4"}, {Text5, "Text5"}, {Text6, "Text6"}};
    for (const auto& [box, name] : boxes)
        box = platform::kit::Edit(name, this);
    // Expiry opens 36 months ahead, the same default that showEntry and clear fall back to.
    DTPicker2 = MonthPicker("DTPicker2", this, 36);
    // The item name comes only from the database, so its box takes neither typing nor focus.
    Text2->setReadOnly(true);
    Text2->setFocusPolicy(Qt::NoFocus);
    const std::pair<const char*, QWidget*> columns[] = {{"Code", Text1},        {"Item Name", Text2},
                                                        {"Batch #", Text3},     {"Expiry Date", DTPicker2},
                                                        {"Retail", Text4},      {"TP", Text5},
                                                        {"Sale Price", Text6}};
    int col = 0;
    for (const auto& [caption, control] : columns) {
        row->addWidget(new QLabel(QLatin1String(caption), this), 0, col);
        row->addWidget(control, 1, col);
        ++col;
    }
    row->setColumnStretch(1, 3);
    // Each price starts as "0", the same value add() puts into a blank price.
    for (QLineEdit* price : {Text4, Text5, Text6}) {
        price->setText(kZero);
        platform::MakeAmountBox(price);
    }
    Command3 = platform::kit::Button("Command3", QStringLiteral("Add"), this);
    Command4 = platform::kit::Button("Command4", QStringLiteral("Clear"), this);
    row->addWidget(Command3, 1, col++);
    row->addWidget(Command4, 1, col);
    layout->addLayout(row);

    Grid2 = new platform::FlexGrid(this);
    Grid2->setObjectName(QStringLiteral("Grid2"));
    layout->addWidget(Grid2, 1);
    Label5 = new QLabel(QStringLiteral("Items : 0"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(Label5);

    // Text2 and the buttons are left out: Enter moves along these six only, and Add is reached as
    // the last one's next widget.
    for (QWidget* w : QList<QWidget*>{Text1, Text3, DTPicker2, Text4, Text5, Text6})
        w->installEventFilter(this);
    // Each keystroke in the code or batch box queries the register and the entry row again.
    connect(Text1, &QLineEdit::textChanged, this, [this] { codeOrBatchChanged(false); });
    connect(Text3, &QLineEdit::textChanged, this, [this] { codeOrBatchChanged(true); });
    connect(Command3, &QPushButton::clicked, this, [this] { add(); });
    connect(Command4, &QPushButton::clicked, this, [this] { clear(); });
}

void BatchEntryTab::refreshRegister() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        // Expiry is shown as dd-MM-yy, and the other columns use their plain grid text.
        const GridRows rows = FormattedRows(s.db(), RegisterStatement(Text1->text(), Text3->text()),
                                            {{QStringLiteral("Expiry"), QStringLiteral("dd-MM-yy")}});
        ShowGridRows(Grid2, rows, kRegisterWidths);
        Label5->setText(QStringLiteral("Items : %1").arg(rows.rows.size()));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Enter Batch Expiry: the register -" << e.what();
        Grid2->gridModel()->clear();
        Label5->setText(QStringLiteral("Items : 0"));
    }
}

void BatchEntryTab::showEntry(const std::optional<BatchEntry>& e) {
    // Without an entry every field returns to its blank state: no name, prices of "0" and expiry
    // 36 months ahead. An entry whose expiry is not a valid date also gets that default.
    Text2->setText(e ? e->name : QString());
    Text4->setText(e ? platform::FormatValue(e->retail, QString()) : kZero);
    Text5->setText(e ? platform::FormatValue(e->tp, QString()) : kZero);
    Text6->setText(e ? platform::FormatValue(e->stp, QString()) : kZero);
    DTPicker2->setDate(e && e->expiry.isValid() ? e->expiry : monthsAhead(36));
}

void BatchEntryTab::codeOrBatchChanged(bool batchChanged) {
    // The register is refreshed first, before the connection check below; refreshRegister makes
    // its own check.
    refreshRegister();
    platform::Session& s = host_.session();
    const QString changed = batchChanged ? Text3->text() : Text1->text();
    // Emptying the batch clears the name, while emptying the code leaves the loaded row as it is.
    if (changed.isEmpty()) {
        if (batchChanged)
            Text2->clear();
        return;
    }
    if (!s.connected())
        return;
    try {
        // Both boxes are passed whichever one changed, so a code with a new batch loads that batch
        // if it is registered, and otherwise that code's first batch.
        showEntry(LoadBatchEntry(s.db(), Text1->text(), Text3->text()));
    } catch (const data::DatabaseError& e) {
        qWarning().noquote() << "Enter Batch Expiry: the entry row -" << e.reason();
    }
}

void BatchEntryTab::add() {
    platform::Session& s = host_.session();
    // The code and batch are checked before the connection, so these prompts appear even when
    // offline.
    if (Text1->text().trimmed().isEmpty()) {
        platform::Messages::error(QStringLiteral("Enter Item Code Please."), QStringLiteral("Code?"));
        Text1->setFocus();
        return;
    }
    if (Text3->text().trimmed().isEmpty()) {
        platform::Messages::error(QStringLiteral("Enter Item Batch Please."), QStringLiteral("Batch?"));
        Text3->setFocus();
        return;
    }
    if (!s.connected())
        return;
    // A blank price is taken as 0, so only text that is not a number stops the save.
    for (QLineEdit* price : {Text4, Text5, Text6})
        if (price->text().trimmed().isEmpty())
            price->setText(kZero);
    // A price that is not a number is told, never saved as 0.
    const auto retail = platform::ReadAmount(Text4, QStringLiteral("Retail"));
    // Each price is read only after the one before it succeeded, so at most the first bad price is
    // reported. An empty salePrice therefore means one of the three failed.
    const auto tp = retail ? platform::ReadAmount(Text5, QStringLiteral("TP")) : std::nullopt;
    const auto salePrice = tp ? platform::ReadAmount(Text6, QStringLiteral("Sale Price")) : std::nullopt;
    if (!salePrice)
        return;
    BatchRecord r{Text1->text(), Text3->text(), DTPicker2->date(), *retail, *tp, *salePrice};
    try {
        // An unknown code is refused before any write, so no register row is made for an item that
        // Stock lacks.
        if (!ItemExists(s.db(), r.code)) {
            platform::Messages::error(QStringLiteral("There is no item with the code %1.").arg(r.code.trimmed()),
                                      QStringLiteral("Code?"));
            Text1->setFocus();
            return;
        }
        SaveBatch(s.db(), r);
    } catch (const data::DatabaseError& e) {
        platform::Messages::error(e.reason(), QStringLiteral("Expiry Report"));
        return;
    }
    // Only a successful save refreshes the grid, and the entry row keeps its values.
    refreshRegister();
}

void BatchEntryTab::clear() {
    DTPicker2->setDate(monthsAhead(36));
    Text1->clear();
    Text2->clear();
    Text3->clear();
    for (QLineEdit* price : {Text4, Text5, Text6})
        price->setText(kZero);
    Text1->setFocus();
    Command3->setEnabled(true);
}

bool BatchEntryTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Code, Batch #, Expiry Date, the three prices, then "Add".
            const QList<QWidget*> order{Text1, Text3, DTPicker2, Text4, Text5, Text6, Command3};
            // A watched widget outside the order gives -1 and falls through to normal handling.
            const int at = int(order.indexOf(static_cast<QWidget*>(watched)));
            // Text6 is the last filtered box, so its Enter moves focus to Add rather than pressing
            // it; Add itself is not filtered.
            if (at >= 0 && at + 1 < order.size()) {
                order[at + 1]->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quilla::reports
