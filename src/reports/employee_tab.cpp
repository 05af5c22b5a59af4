/*
 * Shows the Employee tab. Three exclusive options pick a status, and each click refills the grid
 * from EmployeeListStatements. The two buttons open the list report for the same choice, or the
 * salary statement of the grid's current row. setAllowed records the Reports right, and both it
 * and fill combine that right with the row count to enable "Balance Sheet".
 */
#include "reports/employee_tab.h"

#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/controls.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

namespace quilla::reports {

EmployeeTab::EmployeeTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* grid = new QGridLayout(this);
    activeOnly = platform::kit::Option("optActiveOnly", QStringLiteral("Active Only"), this, true);
    inactive = platform::kit::Option("optInActive", QStringLiteral("In Active"), this);
    all = platform::kit::Option("optAllEmployees", QStringLiteral("All employees"), this);
    platform::OneChoice({activeOnly, inactive, all});
    employees = new platform::FlexGrid(this);
    employees->setObjectName(QStringLiteral("grdEmpList"));
    employees->setSelectionBehavior(QAbstractItemView::SelectRows);
    report = platform::kit::Button("cmdEmpReport", QStringLiteral("Employee Report"), this);
    balanceSheet = platform::kit::Button("cmdBalanceSheet", QStringLiteral("Balance Sheet"), this);
    grid->addWidget(activeOnly, 0, 0);
    grid->addWidget(inactive, 0, 1);
    grid->addWidget(all, 0, 2);
    grid->addWidget(employees, 1, 0, 1, 4);
    grid->addWidget(report, 2, 0);
    grid->addWidget(balanceSheet, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (QRadioButton* o : {activeOnly, inactive, all})
        connect(o, &QRadioButton::clicked, this, [this] { fill(); });
    connect(report, &QPushButton::clicked, this, [this] { showReport(); });
    connect(balanceSheet, &QPushButton::clicked, this, [this] { showSalary(); });
}

void EmployeeTab::setAllowed(bool allowed) {
    allowed_ = allowed;
    report->setEnabled(allowed);
    // Rows() counts the heading row too, so more than one means at least one employee is listed.
    balanceSheet->setEnabled(allowed && employees->Rows() > 1);
}

EmployeeChoice EmployeeTab::choice() const {
    return activeOnly->isChecked() ? EmployeeChoice::Active
           : inactive->isChecked() ? EmployeeChoice::Inactive
                                   : EmployeeChoice::All;
}

void EmployeeTab::fill() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    const EmployeeStatements st = EmployeeListStatements(choice());
    platform::FillGrid(s.db(), st.grid, st.values, employees);
    // Address is 3500 twips wide; names and designations as wide as their longest.
    for (const auto& [column, twips] : {std::pair{2, 2600}, {3, 2600}, {4, 2200}, {5, 3500}, {6, 1400}})
        employees->setColWidth(column, twips);
    // The first employee becomes current, in column 1 where the ID sits, so "Balance Sheet" has a
    // row to use without a click.
    if (employees->model()->rowCount() > 0)
        employees->setCurrentIndex(employees->model()->index(0, 1));
    // Without the right the button stays off whatever the list holds.
    balanceSheet->setEnabled(allowed_ && employees->Rows() > 1);
}

void EmployeeTab::showReport() {
    if (!host_.session().connected())
        return;
    const EmployeeChoice c = choice();
    platform::kit::ShowReport(host_, [&] { return EmployeeListReport(c, QDate::currentDate()); });
}

void EmployeeTab::showSalary() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // Grid rows count the heading as row 0, so model row r is grid row r + 1; with no current row
    // the first employee is used. When the list is empty, row 1 equals Rows() and nothing opens.
    const int row = employees->currentIndex().isValid() ? employees->currentIndex().row() + 1 : 1;
    if (row >= employees->Rows())
        return;
    // Column 1 holds the ID; text that is not a number gives 0.
    const qint64 eid = employees->TextMatrix(row, 1).toLongLong();
    platform::kit::ShowReport(host_, [&] {
        const std::optional<EmployeeHeading> e = EmployeeHeadingOf(s.db(), eid);
        // An EID that is no longer in Emp still opens the statement, with only the ID filled and
        // the other captions blank.
        return EmployeeSalaryReport(s.db(), e.value_or(EmployeeHeading{eid, {}, {}, {}, {}}), QDate::currentDate());
    });
}

} // namespace quilla::reports
