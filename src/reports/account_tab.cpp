/*
 * Builds one party's account-statement tab and drives its search and report. Enter in the number
 * box runs FindAccounts on the box's text. A single match fills the name label and moves focus to
 * the report button, several fill the hidden pick list and focus it, and no match changes nothing.
 * A row picked by double-click or Enter copies its number and name back, while Escape empties and
 * hides the list. The report button reads the box's leading number, computes the statement for the
 * chosen dates and hands its report to ShowReport, refreshing the name label from the computed
 * statement.
 */
#include "reports/account_tab.h"

#include "platform/kit/tab_parts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace quilla::reports {

AccountTab::AccountTab(platform::WindowHost& host, Party party, QWidget* parent)
    : QWidget(parent), host_(host), party_(party) {
    const bool customer = party == Party::Customer;
    auto* grid = new QGridLayout(this);
    number = new QLineEdit(QStringLiteral("1"), this);
    number->setObjectName(customer ? QStringLiteral("Text1") : QStringLiteral("Text2"));
    number->setMaxLength(7);
    number->setMaximumWidth(120);
    number->installEventFilter(this);
    name = new QLabel(this);
    name->setObjectName(customer ? QStringLiteral("lblCustName") : QStringLiteral("lblSuppName"));
    name->setMinimumWidth(420);
    name->setWordWrap(true);
    const QDate today = QDate::currentDate();
    from = platform::kit::DatePicker(customer ? "DTPicker1" : "DTPicker3", this, false);
    to = platform::kit::DatePicker(customer ? "DTPicker2" : "DTPicker4", this, false);
    for (QDateEdit* d : {from, to})
        d->setDisplayFormat(QStringLiteral("dd - MM - yyyy"));
    // The period opens as the two months up to today.
    from->setDate(today.addMonths(-2));
    to->setDate(today);
    report = platform::kit::Button(customer ? "Command1" : "Command2",
                                  customer ? QStringLiteral("Show Report") : QStringLiteral("Report"), this);
    report->setAutoDefault(true); // the account search leaves the focus here: Enter shows the statement
    pickList = new QTableWidget(this);
    pickList->setObjectName(customer ? QStringLiteral("DataGrid1") : QStringLiteral("DataGrid2"));
    pickList->setColumnCount(2);
    pickList->setHorizontalHeaderLabels({customer ? QStringLiteral("CID") : QStringLiteral("SID"), QStringLiteral("Name")});
    pickList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pickList->setSelectionBehavior(QAbstractItemView::SelectRows);
    pickList->setSelectionMode(QAbstractItemView::SingleSelection);
    pickList->verticalHeader()->hide();
    // 500 / 15 and 2500 / 15 are integer divisions, giving the id and name columns 33 and 166
    // pixels before the name column stretches to the table's edge.
    pickList->setColumnWidth(0, 500 / 15);
    pickList->setColumnWidth(1, 2500 / 15);
    pickList->horizontalHeader()->setStretchLastSection(true);
    pickList->installEventFilter(this);
    // The list stays hidden until a search finds more than one account.
    pickList->hide();

    grid->addWidget(new QLabel(customer ? QStringLiteral("Account #:") : QStringLiteral("Supplier #:"), this), 0, 0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(new QLabel(customer ? QStringLiteral("Customer Name:") : QStringLiteral("Supplier Name:"), this), 1, 0);
    grid->addWidget(name, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 2, 0);
    grid->addWidget(from, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 2, 2);
    grid->addWidget(to, 2, 3);
    grid->addWidget(report, 3, 1);
    grid->addWidget(pickList, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(4, 1);

    connect(number, &QLineEdit::returnPressed, this, [this] { findAccount(); });
    connect(report, &QPushButton::clicked, this, [this] { showStatement(); });
    connect(pickList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { choose(row); });
}

bool AccountTab::eventFilter(QObject* watched, QEvent* event) {
    // selectAll is deferred to the event loop so it runs after the focus change, and any click
    // that caused it, has been handled; that handling would otherwise place the cursor and drop
    // the selection. Every focus gain thus leaves the whole text ready to be typed over.
    if (watched == number && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, number, [box = number] { box->selectAll(); });
    if (watched == pickList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter picks the current row, and returning true keeps the table from handling the key as
        // well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(pickList->currentRow());
            return true;
        }
        // Escape drops the matches as well as hiding the list, and sends focus to the report
        // button as a single match would.
        if (key == Qt::Key_Escape) {
            pickList->setRowCount(0);
            pickList->hide();
            report->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountTab::findAccount() {
    platform::Session& s = host_.session();
    // Without a connection the search does nothing and the label keeps what it showed.
    if (!s.connected())
        return;
    QList<AccountMatch> found;
    try {
        found = FindAccounts(s.db(), party_, number->text());
    } catch (const std::exception& e) {
        platform::kit::ShowReportFailure(e);
        return;
    }
    // With no match neither branch runs, so the label keeps the previous name.
    if (found.size() == 1) {
        name->setText(found.first().name);
        report->setFocus();
    } else if (found.size() > 1) {
        pickList->setRowCount(int(found.size()));
        for (int r = 0; r < found.size(); ++r) {
            pickList->setItem(r, 0, new QTableWidgetItem(QString::number(found[r].id)));
            pickList->setItem(r, 1, new QTableWidgetItem(found[r].name));
            pickList->item(r, 1)->setToolTip(found[r].name);
        }
        // The first row starts current so that an immediate Enter picks it.
        pickList->setCurrentCell(0, 0);
        pickList->show();
        pickList->setFocus();
    }
}

void AccountTab::choose(int row) {
    // Guards against Enter on a list with no current row (-1) and against a row past the filled
    // ones.
    if (row < 0 || row >= pickList->rowCount())
        return;
    number->setText(pickList->item(row, 0)->text());
    name->setText(pickList->item(row, 1)->text());
    pickList->hide();
    // Focus returns to the number box, where a further Enter would search again for the chosen
    // number.
    number->setFocus();
}

void AccountTab::showStatement() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // Only the leading digits count: "12abc" reports account 12, and text that starts with no
    // digit, such as a name start, gives -1.
    const int id = AccountNumberOf(number->text());
    // The lambda captures by reference and runs inside ShowReport. The label is set from the
    // computed statement there, so it shows the name the report was built for, or goes empty when
    // the number has no party.
    platform::kit::ShowReport(host_, [&] {
        const AccountStatement st = ComputeAccountStatement(s.db(), party_, id, from->date(), to->date());
        name->setText(st.name);
        return AccountStatementReport(s.db().dialect(), st, QDate::currentDate());
    });
}

} // namespace quilla::reports
