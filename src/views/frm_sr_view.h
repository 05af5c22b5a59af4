#pragma once

#include "platform/window_host.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::views {

// "Sale Return View": one sale return at a time, read-only, reached by its number.
class frmSRView : public QWidget {
    Q_OBJECT

public:
    explicit frmSRView(platform::WindowHost& host, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;        // customer's number
    QLineEdit* Text2 = nullptr;        // customer's name
    QLineEdit* Text12 = nullptr;       // customer's address
    QLineEdit* Text6 = nullptr;        // salesman's number
    QLineEdit* Text9 = nullptr;        // salesman's name
    QLineEdit* Text11 = nullptr;       // sales representative's number
    QLineEdit* Text10 = nullptr;       // sales representative's name
    QLineEdit* Text3 = nullptr;        // the customer's current balance
    QLineEdit* Text5 = nullptr;        // date and time of the return
    QLineEdit* Text4 = nullptr;        // return number: Enter shows it, arrows step
    QLabel* Label2 = nullptr;          // "Total :   (Rs)" caption
    QLabel* Label3 = nullptr;          // the return's total
    platform::FlexGrid* DG1 = nullptr; // the returned lines
    QPushButton* Command19 = nullptr;  // "Excel": the lines as a workbook
    QPushButton* Command3 = nullptr;   // "&Pint" the return again, with report rights
    QPushButton* Command5 = nullptr;   // "&Clear" the view
    QPushButton* Command1 = nullptr;   // "&Exit"

    void showReturn(int n);
    void enter();
    // Up goes to the lower number, Down to the higher; a missing number stops the step.
    void step(int direction);
    void print();
    void clearView();
    QString exportLines(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::WindowHost& host_;
};

} // namespace quilla::views
