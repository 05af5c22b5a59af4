#pragma once

#include "platform/window_host.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quilla::platform {
class FlexGrid;
}

namespace quilla::reports {

// "Others": the batches of items in stock that expire within 30, 60 or 90 days, with
// their value at trade price, as a list, a page report and a workbook.
class NearExpiryTab : public QWidget {
    Q_OBJECT

public:
    explicit NearExpiryTab(platform::WindowHost& host, QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;   // "30 Days"
    QRadioButton* Option2 = nullptr;   // "60 Days"
    QRadioButton* Option3 = nullptr;   // "90 Days"
    QPushButton* Command5 = nullptr;   // "Show List"
    QPushButton* Command6 = nullptr;   // "Report"
    QPushButton* Command7 = nullptr;   // "To &Excell"
    QLabel* Label6 = nullptr;          // the window the list covers
    platform::FlexGrid* Grid3 = nullptr; // the batches
    QLabel* Label7 = nullptr;          // "Batches : " and their number
    QLabel* Label8 = nullptr;          // "Value at T.P. : " and their value

    // The day the window counts from; today unless a test says otherwise.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }
    int days() const;
    void showList();
    void report();
    QString exportList(const QString& folder); // the workbook written, or empty

private:
    platform::WindowHost& host_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

} // namespace quilla::reports
