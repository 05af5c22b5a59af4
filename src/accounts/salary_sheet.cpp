/*
 * Builds the parameterised SQL and the printed criteria text for the salary sheet, the month list
 * query, the employee search and an employee's label. SalarySheetStatement adds one filter for
 * each criterion that is set and appends its values in the same order as the placeholders.
 * SalarySheetReport pairs that statement with the rptSalary page report and sets its criteria
 * caption from SalaryCriteriaLine, so the query and the printed criteria come from the same
 * SalarySheetCriteria. EmployeeLabel is the only function here that runs a query; the others
 * return text or statements for the caller to run.
 */
#include "accounts/salary_sheet.h"

#include "platform/kit/list_search.h"
#include "platform/report/page_report.h"

#include <QSqlQuery>

namespace quilla::accounts {

Statement SalarySheetStatement(const SalarySheetCriteria& c) {
    // "WHERE 1 = 1" lets every optional filter below begin with " AND" whether or not an earlier
    // filter was added.
    QString sql = QStringLiteral(
        "SELECT EID AS \"EID\", Name AS \"Name\", Pay AS \"Pay\", PrevC AS \"PrevC\", POther AS \"Pother\", "
        "DSec AS \"Dsec\", DAdv AS \"DAdv\", DOP AS \"DOP\", DOther AS \"Dother\", Total AS \"Total\", Dys AS \"Dys\", "
        "GPay AS \"GPay\", PrevT AS \"PrevT\", Paid AS \"Paid\", Bal AS \"Bal\", Mont AS \"Mont\" FROM QStaff WHERE 1 = 1");
    QVariantList values;
    // The month range applies only when both ends are set, so one end alone adds no month filter.
    // Values are appended in placeholder order, so these blocks must stay in the same order as
    // their "?" marks.
    if (c.fromMonth && c.toMonth) {
        sql += QStringLiteral(" AND Sno >= ? AND Sno <= ?");
        values << *c.fromMonth << *c.toMonth;
    }
    if (c.designation) {
        sql += QStringLiteral(" AND Desg = ?");
        values << *c.designation;
    }
    if (c.employee) {
        sql += QStringLiteral(" AND EID = ?");
        values << *c.employee;
    }
    // Ordering by EID and then Sno keeps each employee's rows together and lists their months in
    // serial order.
    return {sql + QStringLiteral(" ORDER BY EID, Sno"), values};
}

QString SalaryCriteriaLine(const SalarySheetCriteria& c) {
    QString line;
    if (c.fromMonth && c.toMonth)
        line += QStringLiteral(" From :") + c.fromText.trimmed() + QStringLiteral(" To : ") + c.toText.trimmed();
    if (c.designation)
        line += QStringLiteral(", Desig : ") + *c.designation;
    if (c.employee)
        line += QStringLiteral(", Emp Name :") + c.employeeText;
    // Without a month the line starts with the designation or the name, not a comma.
    if (line.startsWith(QLatin1Char(',')))
        line.remove(0, 1);
    return line;
}

PreparedReport SalarySheetReport(const SalarySheetCriteria& c) {
    const Statement st = SalarySheetStatement(c);
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptSalary")), st.sql, st.values};
    out.report->setCaption(QStringLiteral("LbCriteria"), SalaryCriteriaLine(c));
    return out;
}

QString MonthItemsSql() { return QStringLiteral("SELECT SNO, Mont FROM MonthCrt ORDER BY SNO"); }

Statement SalaryEmployeeSearch(const QString& text, std::optional<bool> active) {
    QString sql = QStringLiteral("SELECT EID AS \"EID\", Name AS \"Name\", FName AS \"FName\", Desg AS \"Desg\" FROM Emp "
                                 "WHERE lower(Name) LIKE ? ESCAPE '!'");
    // The "%" put before the starts-with pattern lets the name hold the text anywhere. The ESCAPE
    // '!' in the SQL names the escape character used by that pattern.
    QVariantList values{QLatin1Char('%') + platform::kit::StartsWithPattern(text)};
    if (active) {
        sql += QStringLiteral(" AND Act = ?");
        // A value of true binds 1 and false binds 0. Without a value, Act is not filtered.
        values << (*active ? 1 : 0);
    }
    return {sql + QStringLiteral(" ORDER BY Name"), values};
}

std::optional<QString> EmployeeLabel(const data::Database& db, int eid) {
    QSqlQuery q = db.run(QStringLiteral("SELECT Name, Desg FROM Emp WHERE EID = ?"), {eid});
    if (!q.next())
        return std::nullopt;
    // Only the first matching row is used. For example, Name "Ravi" and Desg "Clerk" give "Ravi  (
    // Clerk )".
    return q.value(0).toString() + QStringLiteral("  ( ") + q.value(1).toString() + QStringLiteral(" )");
}

} // namespace quilla::accounts
