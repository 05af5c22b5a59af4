#pragma once

#include "accounts/balance_sheet.h"
#include "platform/window_host.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::accounts {

// "Balance Sheet": the cash book rebuilt from every source of cash, the seven lines of
// assets and liabilities with their totals and the net, and their reports.
class frmBSheet : public QWidget {
    Q_OBJECT

public:
    explicit frmBSheet(platform::WindowHost& host, QWidget* parent = nullptr);

    platform::FlexGrid* DG1 = nullptr; // the seven lines: SNO, Detail, Assetts, Liabilitie
    QLabel* Label1 = nullptr;          // total of the assets
    QLabel* Label2 = nullptr;          // total of the liabilities
    QLabel* Label3 = nullptr;          // "Net  : " assets less liabilities
    QPushButton* Command1 = nullptr;   // "Account Receiveable": rptCust
    QPushButton* Command2 = nullptr;   // "Account Payable": rptSupp
    QPushButton* Command3 = nullptr;   // "Refresh": rebuild the cash book, then compute
    QPushButton* Command4 = nullptr;   // "Report": rptBalanceSheet
    QPushButton* Command5 = nullptr;   // "excel": the grid to a workbook
    QPushButton* Command6 = nullptr;   // "Close"

    // The buttons' work, callable by tests. refresh() asks first; rebuild() does not, and
    // computes the sheet with the cash book, so that compute(true) after it only shows it.
    bool refresh();
    bool rebuild();
    bool compute(bool justRebuilt = false);
    void report();
    void receivables();
    void payables();
    QString exportGrid(const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString workstation() const;

    platform::WindowHost& host_;
    BalanceSheetTotals totals_;
    bool reopen_ = true; // the next showing opens the window afresh (asks, computes)
};

} // namespace quilla::accounts
