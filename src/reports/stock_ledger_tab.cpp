/*
 * A Qt tab for choosing an item and a period, then showing that item's stock ledger. The user
 * types a code or a name in the code box and presses Return. findItem either fills in the single
 * match or opens the search frame, where fillItems lists the matches. The event filter moves
 * Return and Escape between the search box, the grid and the code box. chooseItem copies a grid
 * row back into the code and name. showLedger reads the item, rejects a pack size not above 0,
 * then computes, writes and reports the ledger for the period in a single ShowReport call.
 */
#include "reports/stock_ledger_tab.h"

#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "reports/stock_ledger.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quilla::reports {

namespace {
// The title of the message shown for an item with no pack size.
const QString kTitle = QStringLiteral("Stock Ledger");
}

StockLedgerTab::StockLedgerTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* grid = new QGridLayout(this);
    code = platform::kit::Edit("txtCode", this);
    code->setMaximumWidth(160);
    itemName = new QLabel(this);
    itemName->setObjectName(QStringLiteral("lblItemName"));
    itemName->setMinimumWidth(420);
    itemName->setWordWrap(true);
    from = platform::kit::DatePicker("DTPicker5", this, true);
    to = platform::kit::DatePicker("DTPicker6", this, false);
    for (QDateEdit* d : {from, to})
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    showDetails = platform::kit::Button("cmdShowDetails", QStringLiteral("Show Details"), this);
    showDetails->setAutoDefault(true); // choosing an item leaves the focus here

    search = new QFrame(this);
    search->setObjectName(QStringLiteral("fraSearch"));
    search->setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(search);
    box->addWidget(new QLabel(QStringLiteral("Search"), search));
    searchName = platform::kit::Edit("txtSearchName", search);
    items = new platform::FlexGrid(search);
    items->setObjectName(QStringLiteral("grdItems"));
    box->addWidget(searchName);
    box->addWidget(items, 1);
    // The search frame starts hidden and is shown only when findItem finds more than one item.
    search->hide();

    grid->addWidget(new QLabel(QStringLiteral("Item Code:"), this), 0, 0);
    grid->addWidget(code, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Item Name:"), this), 1, 0);
    grid->addWidget(itemName, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("From:"), this), 2, 0);
    grid->addWidget(from, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("To:"), this), 2, 2);
    grid->addWidget(to, 2, 3);
    grid->addWidget(showDetails, 3, 1);
    grid->addWidget(search, 4, 0, 1, 5);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);

    // Key presses in these three widgets pass through eventFilter first.
    code->installEventFilter(this);
    searchName->installEventFilter(this);
    items->installEventFilter(this);
    connect(code, &QLineEdit::returnPressed, this, [this] { findItem(); });
    connect(searchName, &QLineEdit::textChanged, this, [this] { fillItems(); });
    // Adding 1 turns the model row into the grid's 1-based TextMatrix row.
    connect(items, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { chooseItem(i.row() + 1); });
    connect(showDetails, &QPushButton::clicked, this, [this] { showLedger(); });
}

void StockLedgerTab::enter() {
    const QDate today = QDate::currentDate();
    // The period defaults to the first of the current month through today.
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    code->setFocus();
}

bool StockLedgerTab::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Return in the search box moves into the grid and selects its first row. Returning true stops
    // the key going any further.
    if (watched == searchName && enter) {
        items->setFocus();
        if (items->model()->rowCount() > 0)
            items->setCurrentIndex(items->model()->index(0, 1));
        return true;
    }
    if (watched == items && enter) {
        // With no current index, row() is -1, so the row passed is 0, which chooseItem ignores.
        chooseItem(items->currentIndex().row() + 1);
        return true;
    }
    // Escape closes the search without choosing and returns the focus to the code box.
    if ((watched == items || watched == searchName) && key == Qt::Key_Escape) {
        search->hide();
        code->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StockLedgerTab::findItem() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const QString text = code->text().trimmed();
    try {
        // The text matches a code exactly (ignoring case) or the start of a name. Items with ISNA
        // set are left out. LIMIT 2 is enough to tell none, one or many apart.
        QSqlQuery q = s.db().run(QStringLiteral("SELECT Code, Name FROM Stock WHERE COALESCE(ISNA, 0) = 0 AND "
                                                "(lower(Code) = lower(?) OR lower(Name) LIKE ? ESCAPE '!') ORDER BY Name LIMIT 2"),
                                 {text, platform::kit::StartsWithPattern(text)});
        QList<std::pair<QString, QString>> found;
        while (q.next())
            found.append({q.value(0).toString(), q.value(1).toString()});
        if (found.isEmpty()) {
            // With no match, the name is cleared but the typed code is kept.
            itemName->clear();
        } else if (found.size() == 1) {
            code->setText(found.first().first);
            itemName->setText(found.first().second);
        } else {
            search->show();
            // setText refills the grid only if the text changed, so fillItems is also called
            // directly.
            searchName->setText(text);
            fillItems();
            searchName->setFocus();
        }
    } catch (const std::exception& e) {
        platform::kit::ShowReportFailure(e);
    }
}

void StockLedgerTab::fillItems() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    platform::FillGrid(s.db(),
                       QStringLiteral("SELECT Code AS \"Code\", Name AS \"Name\", Retail AS \"Retail\", Cost AS \"Cost\", "
                                      "Stax AS \"Stax\", Qty AS \"Qty\", STP AS \"STP\", Batch AS \"Batch\", "
                                      "Pack AS \"Pack\", Location AS \"Location\" FROM Stock "
                                      "WHERE COALESCE(ISNA, 0) = 0 AND lower(Name) LIKE ? ESCAPE '!' ORDER BY Name"),
                       {platform::kit::StartsWithPattern(searchName->text().trimmed())}, items);
    // Widths for the Code and Name columns.
    items->setColWidth(1, 1100);
    items->setColWidth(2, 4800);
}

void StockLedgerTab::chooseItem(int row) {
    // Rows below 1 or past the last row are ignored, which covers the 0 passed when nothing is
    // selected.
    if (row < 1 || row >= items->Rows())
        return;
    code->setText(items->TextMatrix(row, 1));
    itemName->setText(items->TextMatrix(row, 2));
    search->hide();
    // Show Details is auto-default, so with the focus on it, Return runs the ledger.
    showDetails->setFocus();
}

void StockLedgerTab::showLedger() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    std::optional<LedgerItem> item;
    try {
        // The code is looked up exactly, without the ISNA filter used in the searches.
        item = LedgerItemOf(s.db(), code->text().trimmed());
    } catch (const std::exception& e) {
        platform::kit::ShowReportFailure(e);
        return;
    }
    if (!item)
        return; // no such item: nothing to show
    // The pack size is checked here so the tab can show the message under its own title instead of
    // relying on the PackSizeError from ComputeStockLedger.
    if (!(item->pack > 0)) {
        platform::Messages::error(PackSizeMessage(*item), kTitle);
        return;
    }
    itemName->setText(item->name);
    // The steps run in this order because the report's statement reads the General rows that
    // WriteStockLedger has just written for this ComputerName.
    platform::kit::ShowReport(host_, [&] {
        const StockLedger ledger = ComputeStockLedger(s.db(), *item, from->date(), to->date());
        WriteStockLedger(s.db(), s.ComputerName, ledger);
        return StockLedgerReport(s.db().dialect(), s.ComputerName, ledger, QDate::currentDate());
    });
}

} // namespace quilla::reports
