#pragma once

#include "platform/window_host.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quilla::distribution {

// "Stock Summary": each item's stock at the start of the day against the day's recorded
// movements and the stock now. Every showing of the window makes sure today's snapshot
// is there (the day's first opening on any workstation takes it).
class frmStockSummary : public QWidget {
    Q_OBJECT

public:
    explicit frmStockSummary(platform::WindowHost& host, QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr; // "Over All Report"
    QRadioButton* Option2 = nullptr; // "Quantity Difference"
    QPushButton* Command1 = nullptr; // "Refresh Entries"
    QPushButton* Command2 = nullptr; // "Report"
    QPushButton* Command3 = nullptr; // "Show in Grid"
    QPushButton* Command4 = nullptr; // "Close"
    QLabel* Label1 = nullptr;        // the day the summary is of, and its last refresh

    // The day it works on; today unless a test says otherwise.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }

    // The opening steps: today's snapshot when the day is new, the "General" records.
    // Returns whether this opening took the snapshot.
    bool open();
    bool refresh();
    void report();
    void showInGrid();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool differenceOnly() const;

    platform::WindowHost& host_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

} // namespace quilla::distribution
