#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace quilla::platform {
class FlexGrid;
} // namespace quilla::platform

namespace quilla::views {

// "Invoice View": one sale invoice at a time, read-only, reached by its number.
class frmInvVw : public QWidget {
    Q_OBJECT

public:
    explicit frmInvVw(platform::WindowHost& host, QWidget* parent = nullptr);

    // The invoice's heading, read-only except the number.
    QLineEdit* Text1 = nullptr;         // customer's number
    QLineEdit* Text2 = nullptr;         // customer's name
    QLineEdit* Text12 = nullptr;        // customer's address
    QLineEdit* Text7 = nullptr;         // salesman's number (grey when salesmen are off)
    QLineEdit* Text8 = nullptr;         // salesman's name
    QLineEdit* Text6 = nullptr;         // sales representative's number (grey when off)
    QLineEdit* Text9 = nullptr;         // sales representative's name
    QLineEdit* Text3 = nullptr;         // the customer's previous balance
    QLineEdit* Text5 = nullptr;         // date and time of the invoice
    QLineEdit* Text4 = nullptr;         // invoice number: Enter shows it, arrows step
    QLineEdit* Text13 = nullptr;        // reference number
    // The totals under the lines.
    QLineEdit* Text10 = nullptr;        // discount
    QLineEdit* Text14 = nullptr;        // received
    QLineEdit* Text11 = nullptr;        // returned
    QLabel* Label7 = nullptr;           // "D.Name": the invoice's remark
    QLabel* Label4 = nullptr;           // "Total Items :" count of lines
    QLabel* Label5 = nullptr;           // the invoice's profit
    QLabel* Label6 = nullptr;           // the chosen line's profit
    QLabel* Label2 = nullptr;           // "Total :   (Rs)" caption
    QLabel* Label3 = nullptr;           // the invoice total
    QLabel* Label16 = nullptr;          // net amount
    QRadioButton* Option1 = nullptr;    // discount given as an amount (shown, not editable)
    QRadioButton* Option2 = nullptr;    // discount given as a percentage
    platform::FlexGrid* DG1 = nullptr;  // the invoice's lines; the current one shows its profit
    QPushButton* Command19 = nullptr;   // "Excel": the lines as a workbook
    QPushButton* Command3 = nullptr;    // "&Pint (F4)" the invoice again, with report rights
    QPushButton* Command2 = nullptr;    // "Continuous Invoices", always disabled
    QPushButton* Command1 = nullptr;    // "&Exit (F8)"

    int highest() const { return highest_; }
    // Shows invoice n; a number without an invoice clears the view but keeps the number.
    void showInvoice(int n);
    void enter();
    void stepUp();
    void stepDown();
    void print();
    QString exportLines(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearView();
    void refreshHighest();
    void showLineProfit();

    platform::WindowHost& host_;
    QTimer* clock_ = nullptr;
    int highest_ = 0;
};

} // namespace quilla::views
