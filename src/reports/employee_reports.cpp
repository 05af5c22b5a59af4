/*
 * Builds the employee statements and reports: the list statements for each status choice, the
 * rptEmp list report over them, one employee's heading read from Emp, and the rptEmpSal salary
 * statement over that employee's BalSheet rows. The statement's net amount is worked out
 * beforehand.
 */
#include "reports/employee_reports.h"

#include "platform/formatting.h"
#include "reports/report_texts.h"

namespace quilla::reports {

EmployeeStatements EmployeeListStatements(EmployeeChoice choice) {
    // All leaves Emp unfiltered and binds nothing; the other two choices share one WHERE on Act,
    // bound below.
    const QString where = choice == EmployeeChoice::All ? QString() : QStringLiteral(" WHERE Act = ?");
    EmployeeStatements s;
    s.grid = QStringLiteral("SELECT EID AS \"ID\", Name AS \"Name\", FName AS \"Fname\", Desg AS \"Desg\", "
                            "Address AS \"Address\", DOA AS \"DOA\" FROM Emp") +
             where + QStringLiteral(" ORDER BY EID");
    s.report = QStringLiteral("SELECT EID AS \"EID\", Name AS \"Name\", FName AS \"FName\", Desg AS \"Desg\", "
                              "PhNo AS \"PhNo\", DOA AS \"DOA\" FROM Emp") +
               where + QStringLiteral(" ORDER BY EID");
    // Active binds 1 and Inactive binds 0. The one value serves both statements, because each has
    // the same single placeholder.
    if (choice != EmployeeChoice::All)
        s.values << (choice == EmployeeChoice::Active ? 1 : 0);
    return s;
}

platform::report::PreparedReport EmployeeListReport(EmployeeChoice choice, const QDate& today) {
    const EmployeeStatements s = EmployeeListStatements(choice);
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptEmp")), s.report,
                                     s.values};
    out.report->setCaption(QStringLiteral("LbToday"), LongDate(today));
    return out;
}

std::optional<EmployeeHeading> EmployeeHeadingOf(const data::Database& db, qint64 eid) {
    QSqlQuery q = db.run(QStringLiteral("SELECT EID, Name, FName, Address, DOA FROM Emp WHERE EID = ?"), {eid});
    if (!q.next())
        return std::nullopt;
    return EmployeeHeading{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           DateOfValue(q.value(4))};
}

platform::report::PreparedReport EmployeeSalaryReport(const data::Database& db, const EmployeeHeading& e, const QDate& today) {
    // Each part counts as 0 when null, so a row with only some amounts still nets. E.g. Pay 9000,
    // PrevC 500, DAdv 2000 and the rest null gives 9000 + 500 − 2000 = 7500, shown as 7500.00.
    // LIMIT 1 takes the first row for the EID.
    const double net = db.value(QStringLiteral("SELECT COALESCE(Pay,0) + COALESCE(PrevC,0) + COALESCE(POther,0) - "
                                               "COALESCE(DAdv,0) - COALESCE(DOP,0) - COALESCE(DOther,0) FROM BalSheet "
                                               "WHERE EID = ? ORDER BY EID LIMIT 1"),
                                {e.eid})
                           .toDouble();
    // The layout's own query binds the same EID, so it lists that employee's BalSheet rows beside
    // the net.
    platform::report::PreparedReport out{
        std::make_unique<platform::report::PageReport>(QStringLiteral("rptEmpSal")),
        QStringLiteral("SELECT Pay AS \"Pay\", PrevC AS \"PrevC\", POther AS \"POther\", DAdv AS \"DAdv\", DOP AS \"DOP\", "
                       "DOther AS \"Dother\" FROM BalSheet WHERE EID = ?"),
        {e.eid}};
    platform::report::PageReport& r = *out.report;
    r.setCaption(QStringLiteral("LbToday"), LongDate(today));
    r.setCaption(QStringLiteral("LbName"), e.name);
    r.setCaption(QStringLiteral("LbFName"), e.fatherName);
    r.setCaption(QStringLiteral("LbDOA"), platform::FormatDate(e.hired, QStringLiteral("dd/MM/yyyy")));
    r.setCaption(QStringLiteral("LbAddress"), e.address);
    r.setCaption(QStringLiteral("LbNet"), platform::FormatValue(net, QStringLiteral("0.00")));
    return out;
}

} // namespace quilla::reports
