#pragma once

#include "distribution/recovery.h"
#include "platform/window_host.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::distribution {

// "Area Wise Debiter List": what the collectors take out, area by area — the recovery
// slip, the general recovery report and the debtor list, to the dot-matrix printer (LPT1)
// or to the installed printer.
class DebtorTab : public QWidget {
    Q_OBJECT

public:
    explicit DebtorTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QLineEdit* Text8 = nullptr;       // "Starting Inv No:" of the range
    QLineEdit* Text9 = nullptr;       // "Ending Inv No:" of the range
    QRadioButton* Option13 = nullptr; // "Dot Matrix Printer": the forms to the port
    QRadioButton* Option14 = nullptr; // "Installed Printer": page reports
    QComboBox* Combo11 = nullptr;     // "Region:" whose areas are listed
    QCheckBox* Check13 = nullptr;     // "Select All" areas ticked or none
    QListWidget* List3 = nullptr;     // the areas, ticked to include
    QPushButton* Command14 = nullptr; // "Debiter List"
    QPushButton* Command29 = nullptr; // the debtor list to a spreadsheet
    QPushButton* Command18 = nullptr; // "Recovery Slip"
    QPushButton* Command28 = nullptr; // "Recovery Gereal Report"

    // Selecting the tab: today's invoice range, the regions with "0    All Regions"
    // chosen, every area.
    void refresh();
    // The areas of the chosen region (every area for region 0).
    void fillAreas();

    void recoverySlip(bool general);
    void debtorList();
    QString exportDebtorList(); // the workbook written, or empty

private:
    // The ticked areas and the range; empty after "No Area is selected".
    std::optional<DebtorCriteria> criteria();
    // The ticked areas' debtors; empty after telling the user there are none.
    std::optional<std::pair<DebtorCriteria, QList<Debtor>>> chosenDebtors();
    TextFormHeading textHeading() const;
    bool toPort(const QByteArray& bytes);

    platform::WindowHost& host_;
    platform::FlexGrid* exportGrid_ = nullptr; // holds what an export writes, never shown
};

} // namespace quilla::distribution
