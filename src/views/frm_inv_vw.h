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

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text12 = nullptr, *Text7 = nullptr, *Text8 = nullptr,
              *Text6 = nullptr, *Text9 = nullptr, *Text3 = nullptr, *Text5 = nullptr, *Text4 = nullptr,
              *Text13 = nullptr, *Text10 = nullptr, *Text14 = nullptr, *Text11 = nullptr;
    QLabel *Label7 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label2 = nullptr,
           *Label3 = nullptr, *Label16 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    platform::FlexGrid* DG1 = nullptr;
    QPushButton *Command19 = nullptr, *Command3 = nullptr, *Command2 = nullptr, *Command1 = nullptr;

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
