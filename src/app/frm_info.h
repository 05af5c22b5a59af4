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

    QTabWidget* Tabs = nullptr;      // Company Information, Warranty
    QLineEdit* Text1 = nullptr;      // owner's name
    QLineEdit* Text2 = nullptr;      // business name, the heading of every report
    QLineEdit* Text3 = nullptr;      // address, first line
    QLineEdit* Text4 = nullptr;      // address, second line
    QLineEdit* Text5 = nullptr;      // contact line
    QPlainTextEdit* Text6 = nullptr; // warranty text no. 1
    QPlainTextEdit* Text7 = nullptr; // warranty text no. 2
    QPushButton* Command2 = nullptr; // "Save"
    QPushButton* Command1 = nullptr; // "Close"

    void load();
    void save();

private:
    frmMD& md_;
};

} // namespace quilla::app
