#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace quilla::app {

class frmMD;

// "Information": the business details that head invoices and reports, and the two
// warranty texts.
class frmInfo : public QWidget {
    Q_OBJECT

public:
    explicit frmInfo(frmMD& md, QWidget* parent = nullptr);

    QTabWidget* Tabs = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QPlainTextEdit *Text6 = nullptr, *Text7 = nullptr;
    QPushButton *Command2 = nullptr, *Command1 = nullptr;

    void load();
    void save();

private:
    frmMD& md_;
};

} // namespace quilla::app
