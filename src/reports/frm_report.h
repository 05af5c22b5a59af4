#pragma once

#include "platform/window_host.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTabWidget;

namespace quilla::reports {

class AccountTab;
class BankTab;
class EmployeeTab;
class PostingFrame;
class PartyDetailTab;
class PersonDetailTab;
class SalaryTab;
class StockLedgerTab;

// "Report Section": the report centre, eleven tabs of small reports (party accounts,
// invoices, purchases, employees, salesmen, salaries, banks, representatives, the stock
// ledger). Menu entries open it on a tab; choosing a tab runs the tab's entry steps.
class frmReport : public QWidget, public platform::TabbedWindow {
    Q_OBJECT

public:
    explicit frmReport(platform::WindowHost& host, QWidget* parent = nullptr);

    enum Tab {
        PageCustomer = 0,
        PageSupplier = 1,
        PageInvoice = 2,
        PagePurchase = 3,
        PageEmployee = 4,
        PageSalesman = 5,
        PageSalary = 6,
        PageBank = 7,
        PageRepresentative = 8,
        PageCash = 9,
        PageStock = 10
    };

    QTabWidget* SSTab1 = nullptr;     // the report centre's tabs
    QLabel* lblClose = nullptr;       // "X": closes the window
    AccountTab* customers = nullptr;  // tab 0
    AccountTab* suppliers = nullptr;  // tab 1
    QWidget* invoicePage = nullptr;   // tab 2: the invoice detail report and the posting frame
    PartyDetailTab* invoices = nullptr; // on tab 2
    PostingFrame* posting = nullptr;  // on tab 2
    PartyDetailTab* purchases = nullptr; // tab 3
    EmployeeTab* employees = nullptr; // tab 4
    PersonDetailTab* salesmen = nullptr; // tab 5
    SalaryTab* salary = nullptr;      // tab 6
    BankTab* bank = nullptr;          // tab 7
    PersonDetailTab* representatives = nullptr; // tab 8
    StockLedgerTab* stock = nullptr;  // tab 10

    void showTab(int index) override;
    void enterTab(int index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runEntry(int index);
    // The report buttons follow the user's Reports right of their section.
    void applyRights();

    platform::WindowHost& host_;
};

} // namespace quilla::reports
