#pragma once

#include "platform/window_host.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::views {

// One column of a purchase view's lines grid.
struct PurchaseColumn {
    const char* header;
    const char* expression; // over the lines table
    int width;              // twips
    int alignment;          // the grid's codes: 0 left, 3 centre, 6 right, 9 default
    int decimals;           // -1: as stored; 2: "0.00"; -2: rounded to cents, also shown "0.00"
};

// What sets the three purchase windows apart.
struct PurchaseViewKind {
    QString caption, section;
    QString headerTable, linesTable; // PurchM/Purchase or PRetM/PReturn
    QList<PurchaseColumn> columns;
    bool detailed = false; // the builty, invoice and transport boxes
    bool isReturn = false; // Up goes to the lower number and stops at gaps; F6 prints
    QString report;        // rptPurch or rptPurchRet
    QString itemCountLabel;
};

const PurchaseViewKind& DetailedPurchaseKind();
const PurchaseViewKind& ShortPurchaseKind();
const PurchaseViewKind& PurchaseReturnKind();

// The card total: each Net added to the running sum, which is rounded to a whole number
// at once (halves to even), shown as "0.00".
QString RunningWholeTotal(const QStringList& nets);

// "Purchase View" (detailed and short) and the purchase return view.
class PurchaseView : public QWidget {
    Q_OBJECT

public:
    PurchaseView(platform::WindowHost& host, const PurchaseViewKind& kind, QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr;        // supplier's number
    QLineEdit* Text2 = nullptr;        // supplier's name
    QLineEdit* Text3 = nullptr;        // the supplier's current balance
    QLineEdit* Text4 = nullptr;        // card number: Enter shows it, arrows step
    QLineEdit* Text5 = nullptr;        // the card's date
    QLineEdit* Text6 = nullptr;        // builty number (purchases only)
    QLineEdit* Text7 = nullptr;        // supplier's invoice number (purchases only)
    QLineEdit* Text8 = nullptr;        // transport (the detailed view only)
    QLabel* Label2 = nullptr;          // "Total :   (Rs)" caption
    QLabel* Label3 = nullptr;          // the card's total, rounded as it is added up
    QLabel* Label4 = nullptr;          // count of items
    platform::FlexGrid* DG1 = nullptr; // the card's lines
    QPushButton* Command19 = nullptr;  // "Excel": the lines as a workbook
    QPushButton* Command3 = nullptr;   // "&Pint" the card again (F4, returns F6)
    QPushButton* Command1 = nullptr;   // "&Exit (F8)"

    void showCard(int n);
    void enter();
    void step(int direction); // +1 the key that goes to the higher number
    void print();
    void clearView();
    QString exportLines(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cardExists(int n) const;
    int extreme(const QString& table, const char* aggregate) const; // "max(CRD)" of a table
    int highest() const;

    platform::WindowHost& host_;
    const PurchaseViewKind& kind_;
};

} // namespace quilla::views
