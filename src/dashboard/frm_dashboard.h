#pragma once

#include "dashboard/dashboard_figures.h"
#include "platform/window_host.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>

class QChartView;
class QLabel;
class QPushButton;

namespace quilla::dashboard {

// "Sales Dashboard": the month-wise sale and net profit, this month's top areas and
// items, and the near-expiry and overdue tiles, each with a caption saying what it
// counts. The figures are computed each time the window is shown and on "Refresh".
class frmDashboard : public QWidget {
    Q_OBJECT

public:
    explicit frmDashboard(platform::WindowHost& host, QWidget* parent = nullptr);

    QLabel* LblExpiryCount = nullptr;   // near-expiry batches: how many
    QLabel* LblExpiryValue = nullptr;   // and their value at trade price
    QLabel* LblOverdueCount = nullptr;  // overdue customers: how many
    QLabel* LblOverdueValue = nullptr;  // and what they owe
    QChartView* MonthView = nullptr;    // sale and net profit by month
    QChartView* AreaView = nullptr;     // this month's top areas
    QChartView* ItemView = nullptr;     // this month's top items
    QPushButton* CmdRefresh = nullptr;  // "Refresh"
    QPushButton* CmdPrint = nullptr;    // "Print"
    QPushButton* CmdPdf = nullptr;      // "Save as PDF"
    QPushButton* CmdClose = nullptr;    // "Close"

    // The day it works on; today unless a test says otherwise.
    void setClock(std::function<QDate()> today) { today_ = std::move(today); }

    // Computes the figures and shows them; false (the user told why) when it could not.
    bool refresh();
    const DashboardFigures& figures() const { return figures_; }
    bool saveAsPdf(const QString& path);
    void print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void display(const DashboardFigures& f);
    void showTopCharts(); // the top-ten charts, their labels laid out for the views' widths
    bool eventFilter(QObject* watched, QEvent* event) override;
    QStringList shop() const;

    platform::WindowHost& host_;
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
    DashboardFigures figures_;
    std::pair<int, int> labelWidths_; // the widths the top-ten charts' labels were laid out for
};

} // namespace quilla::dashboard
