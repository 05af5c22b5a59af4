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

    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text12 = nullptr, *Text6 = nullptr, *Text9 = nullptr,
              *Text11 = nullptr, *Text10 = nullptr, *Text3 = nullptr, *Text5 = nullptr, *Text4 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    platform::FlexGrid* DG1 = nullptr;
    QPushButton *Command19 = nullptr, *Command3 = nullptr, *Command5 = nullptr, *Command1 = nullptr;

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
