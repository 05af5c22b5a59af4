/*
 * A Qt tab that lets the user limit the salary sheet to a range of months and to one employee,
 * then shows the report. The constructor lays out the controls and connects the ticks, the name
 * box and the Active/All choice. enter fills both month lists and the employee grid. fillEmployees
 * queries the grid again whenever the name text or the Active/All choice changes. showReport turns
 * the ticked controls into QryDesCriteria through criteria and builds SalarySheetReport from them.
 * Every database step first checks that the session is connected and returns quietly if it is not.
 */
#include "reports/salary_tab.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/grid/flex_grid.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "reports/centre_reports.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quilla::reports {

namespace {

// A month list entry "SNO      Mont": its serial and its text.
std::optional<Chosen> monthOf(const QComboBox* list) {
    // The key in front of the separator must parse as an integer; an empty list or a non-numeric
    // entry gives nullopt.
    bool ok = false;
    const QString entry = list->currentText();
    const qint64 sno = data::ListItemKey(entry).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // With no separator, the month's text is empty; otherwise it is the rest of the entry from the
    // separator on, trimmed.
    const qsizetype gap = entry.indexOf(QLatin1String(data::kListSeparator));
    return Chosen{sno, gap < 0 ? QString() : entry.mid(gap).trimmed()};
}

} // namespace

SalaryTab::SalaryTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* grid = new QGridLayout(this);
    checkMonth = platform::kit::CheckBox("chkMonth", QStringLiteral("Month"), this, true);
    monthFrom = platform::kit::ListBox("cboMonthFrom", this);
    monthTo = platform::kit::ListBox("cboMonthTo", this);
    auto* fromLabel = new QLabel(QStringLiteral("From Month:"), this);
    auto* toLabel = new QLabel(QStringLiteral("To Month:"), this);
    checkEmployee = platform::kit::CheckBox("chkEmployee", QStringLiteral("Employee"), this);
    active = platform::kit::Option("optActive", QStringLiteral("Active"), this, true);
    all = platform::kit::Option("optAll", QStringLiteral("All"), this);
    platform::OneChoice({active, all});
    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    employeeName = platform::kit::Edit("txtEmpName", this);
    employees = new platform::FlexGrid(this);
    employees->setObjectName(QStringLiteral("grdEmployees"));
    employees->setSelectionBehavior(QAbstractItemView::SelectRows);
    report = platform::kit::Button("cmdSalaryReport", QStringLiteral("Report"), this);

    grid->addWidget(checkMonth, 0, 0);
    grid->addWidget(fromLabel, 0, 1);
    grid->addWidget(monthFrom, 0, 2);
    grid->addWidget(toLabel, 0, 3);
    grid->addWidget(monthTo, 0, 4);
    grid->addWidget(checkEmployee, 1, 0);
    grid->addWidget(active, 1, 1);
    grid->addWidget(all, 1, 2);
    grid->addWidget(nameLabel, 1, 3);
    grid->addWidget(employeeName, 1, 4);
    grid->addWidget(employees, 2, 0, 1, 6);
    grid->addWidget(report, 3, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(5, 1);

    // The lambda copies the label pointers, so ticking "Month" enables or disables the two lists
    // together with their labels.
    connect(checkMonth, &QCheckBox::toggled, this, [=, this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{monthFrom, monthTo, fromLabel, toLabel})
            w->setEnabled(on);
    });
    auto employeeControls = [=, this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{employees, active, all, nameLabel, employeeName})
            w->setEnabled(on);
    };
    // The employee controls start disabled and from then on follow the "Employee" tick.
    employeeControls(false);
    connect(checkEmployee, &QCheckBox::toggled, this, employeeControls);
    // Every keystroke in the name box runs the employee query again.
    connect(employeeName, &QLineEdit::textChanged, this, [this] { fillEmployees(); });
    connect(active, &QRadioButton::clicked, this, [this] { fillEmployees(); });
    connect(all, &QRadioButton::clicked, this, [this] { fillEmployees(); });
    connect(report, &QPushButton::clicked, this, [this] { showReport(); });
}

void SalaryTab::enter() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    try {
        // Both lists are filled from the same query. A failure is only logged, and the employee
        // grid is still filled after it.
        for (QComboBox* list : {monthFrom, monthTo})
            platform::FillList(s.db(), QStringLiteral("SELECT SNO, Mont FROM MonthCrt ORDER BY SNO"), {}, list, true);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Report Section:" << e.what();
    }
    fillEmployees();
}

void SalaryTab::fillEmployees() {
    platform::Session& s = host_.session();
    if (!s.connected())
        return;
    // "Act = 1 AND " is added only when Active is chosen. The fragment ends in AND, so the name
    // condition follows in both cases.
    const QString sql = QStringLiteral("SELECT EID AS \"ID\", Name AS \"Name\", Desg AS \"Desg\" FROM Emp WHERE ") +
                        (active->isChecked() ? QStringLiteral("Act = 1 AND ") : QString()) +
                        QStringLiteral("lower(Name) LIKE ? ESCAPE '!' ORDER BY EID");
    // The leading "%" lets the match start anywhere in the name rather than only at its beginning.
    platform::FillGrid(s.db(), sql, {QStringLiteral("%") + platform::kit::StartsWithPattern(employeeName->text().trimmed())},
                       employees);
    // Widths for the ID, Name and Desg columns, which criteria reads as grid columns 1 and 2.
    employees->setColWidth(1, 500);
    employees->setColWidth(2, 3500);
    employees->setColWidth(3, 2400);
    // Selecting the first row means criteria has a current employee without the user clicking one.
    if (employees->model()->rowCount() > 0)
        employees->setCurrentIndex(employees->model()->index(0, 1));
}

// Returns nullopt after showing an error when a ticked criterion cannot be read; unticked criteria
// stay empty.
std::optional<QryDesCriteria> SalaryTab::criteria() const {
    QryDesCriteria c;
    if (checkMonth->isChecked()) {
        // Both lists must hold a numeric entry, otherwise no range can be formed.
        const std::optional<Chosen> first = monthOf(monthFrom), last = monthOf(monthTo);
        if (!first || !last) {
            platform::Messages::error(QStringLiteral("There are no months to choose. Untick \"Month\" for every month."),
                                      QStringLiteral("Month?"));
            return std::nullopt;
        }
        c.months = std::make_pair(*first, *last);
    }
    if (checkEmployee->isChecked()) {
        // TextMatrix counts rows from 1, so model row r is TextMatrix row r + 1 (model row 0 is
        // row 1). With no current index, row is 0, so ok stays false and the error below is shown.
        const int row = employees->currentIndex().isValid() ? employees->currentIndex().row() + 1 : 0;
        bool ok = false;
        const qint64 eid = row > 0 ? employees->TextMatrix(row, 1).toLongLong(&ok) : 0;
        if (!ok) {
            platform::Messages::error(QStringLiteral("No employee is listed to choose. Clear the name box, choose "
                                                     "\"All\", or untick \"Employee\"."),
                                      QStringLiteral("Employee?"));
            return std::nullopt;
        }
        // The employee's name comes from column 2 of the same row and is used only in the criteria
        // line.
        c.employee = Chosen{eid, employees->TextMatrix(row, 2)};
    }
    return c;
}

void SalaryTab::showReport() {
    if (!host_.session().connected())
        return;
    const std::optional<QryDesCriteria> c = criteria();
    if (!c)
        return;
    // The report is built from the checked criteria and today's date.
    platform::kit::ShowReport(host_, [&] { return SalarySheetReport(*c, QDate::currentDate()); });
}

} // namespace quilla::reports
