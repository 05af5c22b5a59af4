#pragma once

#include "distribution/general_reports.h"
#include "platform/window_host.h"

#include <QMap>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace quilla::distribution {

// "General": cash ledgers, sale statements and the daily lists, one "Report Type" at a
// time; only the criteria frames the chosen type uses are shown, in its order.
class GeneralTab : public QWidget {
    Q_OBJECT

public:
    explicit GeneralTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QMap<GeneralReportType, QRadioButton*> types; // Option18 … Option28
    QRadioButton* Option24 = nullptr;             // "Sale" of "Daily Sales Reports"
    QRadioButton* Option25 = nullptr;             // "Return"
    QRadioButton* Option26 = nullptr;             // "Expenses"
    QDateEdit* DTG1 = nullptr;                    // period from
    QDateEdit* DTG2 = nullptr;                    // period to
    QLineEdit* Text10 = nullptr;                  // company name search
    QComboBox* Combo12 = nullptr;                 // the companies it finds
    QLineEdit* Text11 = nullptr;                  // area name search
    QComboBox* Combo13 = nullptr;                 // the areas it finds
    QLineEdit* Text12 = nullptr;                  // customer name search
    QComboBox* Combo14 = nullptr;                 // the customers it finds
    QLineEdit* Text13 = nullptr;                  // salesman name search
    QComboBox* Combo15 = nullptr;                 // the salesmen it finds
    QPushButton* LaVolpeButton9 = nullptr;        // "Report" of the chosen type
    QPushButton* LaVolpeButton1 = nullptr;        // "Close"

    GeneralReportType type() const;
    // The criteria of the chosen type; empty after telling the user what is missing.
    std::optional<GeneralCriteria> criteria();
    void report();

private:
    struct Frame {
        QGroupBox* box;
        QLineEdit* search;
        QComboBox* list;
        QString statement; // id and name whose name starts with ?, in name order
        QString what;      // "an area", told when none is chosen
    };
    Frame& frame(GeneralFrame which);
    void showFrames();
    void search(const Frame& f, const QString& text);

    platform::WindowHost& host_;
    QMap<GeneralFrame, Frame> frames_;
    QVBoxLayout* frameColumn_ = nullptr;
    QVBoxLayout* frameRoom_ = nullptr; // the chosen type's frames, in room for the most any type shows
};

} // namespace quilla::distribution
