/*
 * Reads and writes one month's salary rows. It finds the open month in MonthCrt, loads an active
 * employee with photo and salary row, and counts or lists employees for a search by id or name. It
 * also steps to the neighbouring employee, saves recomputed figures and builds the salary slip
 * report. Recalculate derives Pay, Total and Balance from the stored parts, and SaveSalary runs it
 * before every update, so the row written agrees with its parts. The queries take the month as
 * text, as OpenMonth::mont holds it.
 */
#include "accounts/salary.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/formatting.h"
#include "platform/report/page_report.h"

#include <QImage>
#include <QSqlQuery>

#include <cfenv>
#include <cmath>

namespace quilla::accounts {

namespace {

// A leading % turns the starts-with pattern into a match anywhere in the name; the queries name
// '!' as the LIKE escape character.
QString contains(const QString& text) { return QLatin1Char('%') + platform::kit::StartsWithPattern(text); }

// Active employees with a row in the month, as the arrows step through them.
const QString kStepFrom = QStringLiteral("FROM Emp e WHERE e.Act = 1 AND EXISTS (SELECT 1 FROM MonthSalary ms "
                                         "WHERE ms.EID = e.EID AND ms.Mont = ? AND ms.clos = 0)");

} // namespace

OpenMonth FindOpenMonth(const data::Database& db) {
    OpenMonth m;
    // Stays "0", with no sno, when no month is open.
    m.mont = QStringLiteral("0");
    QSqlQuery q = db.run(QStringLiteral("SELECT SNO, Mont FROM MonthCrt WHERE Clos = 0 ORDER BY SNO DESC"));
    // Rows come highest SNO first, so the first becomes the open month and each later one is
    // prepended, leaving alsoOpen in ascending SNO order: open SNOs 10, 11 and 12 give sno 12 and
    // alsoOpen with the months of 10 then 11.
    while (q.next()) {
        if (!m.sno) {
            m.sno = q.value(0).toInt();
            m.mont = q.value(1).toString();
        } else {
            m.alsoOpen.prepend(q.value(1).toString());
        }
    }
    return m;
}

double RoundHalfEven(double value) {
    // nearbyint rounds in the current floating-point mode, so the mode is set to nearest (ties to
    // even) for the call and restored after: 2.5 gives 2, 3.5 gives 4.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return r;
}

void Recalculate(SalaryFigures& f) {
    // Pay comes first, since Total is built from it and Balance from Total: gross 10001 for 15
    // days is 150015 / 30 = 5000.5, which rounds to 5000. Security stays out of Total, and Balance
    // is not rounded.
    f.pay = RoundHalfEven(f.gross * f.days / 30);
    f.total = RoundHalfEven(f.pay + f.prevCredit + f.otherCredit - f.advance - f.overPaid - f.otherDeduction);
    f.balance = f.grandTotal() - f.paid;
}

std::optional<Employee> LoadEmployee(const data::Database& db, int eid, const QString& mont) {
    QSqlQuery q = db.run(QStringLiteral("SELECT Name, Desg, BPS, PhNo FROM Emp WHERE Act = 1 AND EID = ?"), {eid});
    if (!q.next())
        return std::nullopt;
    Employee e;
    e.eid = eid;
    e.name = q.value(0).toString();
    e.designation = q.value(1).toString();
    // A null or empty BPS is shown as "0".
    e.payScale = q.value(2).isNull() || q.value(2).toString().isEmpty() ? QStringLiteral("0") : q.value(2).toString();
    e.phone = q.value(3).toString();
    QSqlQuery pic = db.run(QStringLiteral("SELECT Picture FROM EmpPic WHERE EID = ?"), {eid});
    if (pic.next())
        e.photo = pic.value(0).toByteArray();
    QSqlQuery s = db.run(QStringLiteral("SELECT sno, Dys, GPay, Pay, PrevC, POther, DAdv, DOP, DSec, DOther, Total, "
                                        "PrevT, Paid, Bal FROM MonthSalary WHERE EID = ? AND Mont = ? ORDER BY sno"),
                         {eid, mont});
    // When several rows share the employee and month, the lowest sno is the one loaded, and so the
    // one saved.
    if (s.next()) {
        e.salaryRow = s.value(0).toInt();
        SalaryFigures& f = e.figures;
        // The pointers follow the selected columns after sno in order, so column i + 1 goes to
        // fields[i], and the two lists must change together; null columns read as 0.
        double* fields[] = {&f.days,    &f.gross,    &f.pay,            &f.prevCredit, &f.otherCredit,
                            &f.advance, &f.overPaid, &f.security,       &f.otherDeduction, &f.total,
                            &f.previous, &f.paid,    &f.balance};
        for (int i = 0; i < int(std::size(fields)); ++i)
            *fields[i] = s.value(i + 1).toDouble();
    }
    return e;
}

EmployeeSearch FindEmployees(const data::Database& db, const QString& text, const QString& mont) {
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    const int id = trimmed.toInt(&isNumber);
    QSqlQuery q = db.run(QStringLiteral("SELECT COUNT(*), MIN(EID) FROM MonthSalary WHERE Mont = ? AND "
                                        "(EID = ? OR lower(Name) LIKE ? ESCAPE '!')"),
                         {mont, isNumber ? id : 0, contains(trimmed)});
    // An aggregate without GROUP BY always yields one row, so next() is not checked; MIN(EID)
    // names the employee only when the count is 1.
    q.next();
    return {q.value(0).toInt(), q.value(1).toInt()};
}

Statement EmployeeSearchStatement(const QString& text) {
    return {QStringLiteral("SELECT EID AS \"EID\", Name AS \"Name\", Desg AS \"Desg\", BPS AS \"BPS\" FROM Emp "
                           "WHERE lower(Name) LIKE ? ESCAPE '!' AND Act = 1 ORDER BY Name"),
            {contains(text)}};
}

std::optional<int> PreviousEmployee(const data::Database& db, int eid, const QString& mont) {
    // kStepFrom's month placeholder comes before the eid one, so the values are bound in that
    // order; with no employee below, MAX over no rows is NULL and gives nothing.
    const QVariant v = db.value(QStringLiteral("SELECT MAX(e.EID) ") + kStepFrom + QStringLiteral(" AND e.EID < ?"),
                                {mont, eid});
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<int> NextEmployee(const data::Database& db, int eid, const QString& mont) {
    const QVariant v = db.value(QStringLiteral("SELECT MIN(e.EID) ") + kStepFrom + QStringLiteral(" AND e.EID > ?"),
                                {mont, eid});
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

SalarySave SaveSalary(const data::Database& db, std::optional<int> salaryRow, SalaryFigures f) {
    if (!salaryRow)
        return SalarySave::NoRow;
    // Days above 31 are cut to 31 before recomputing, so 40 days is paid as 31 (gross × 31 / 30).
    f.days = std::min<double>(f.days, kMaxDays);
    Recalculate(f);
    int changed = 0;
    db.transaction([&] {
        // GPay and PrevT are not written; Pay, Total and Bal are the values just recomputed from
        // the given parts, not those passed in.
        changed = db.run(QStringLiteral("UPDATE MonthSalary SET Dys = ?, Pay = ?, PrevC = ?, POther = ?, DAdv = ?, "
                                        "DOP = ?, DSec = ?, DOther = ?, Total = ?, Paid = ?, Bal = ? WHERE sno = ?"),
                         {f.days, f.pay, f.prevCredit, f.otherCredit, f.advance, f.overPaid, f.security,
                          f.otherDeduction, f.total, f.paid, f.balance, *salaryRow})
                      .numRowsAffected();
    });
    // When no row is updated, the sno no longer exists, and the result is Gone rather than Saved.
    return changed > 0 ? SalarySave::Saved : SalarySave::Gone;
}

Statement SalarySlipStatement(int eid, const QString& mont) {
    // "Category:" prints the father's name, as it always has (the column was selected
    // twice); it is named apart here so both can be bound by name.
    return {QStringLiteral("SELECT EID AS \"EID\", Name AS \"Name\", FName AS \"FName\", Gender AS \"Gender\", "
                           "NIC AS \"NIC\", Address AS \"Address\", DOB AS \"DOB\", DOA AS \"DOA\", BPS AS \"BPS\", "
                           "FName AS \"Category\", Desg AS \"Desg\", PhNo AS \"PhNo\", GPay AS \"GPay\", "
                           "Mont AS \"Mont\", Dys AS \"Dys\", Pay AS \"Pay\", PrevC AS \"PrevC\", POther AS \"Pother\", "
                           "PrevT AS \"PrevT\", DAdv AS \"DAdv\", DOP AS \"DOP\", DOther AS \"Dother\", DSec AS \"DSec\", "
                           "Total AS \"Total\", Paid AS \"Paid\", Bal AS \"Bal\" FROM QStaff WHERE EID = ? AND Mont = ?"),
            {eid, mont}};
}

PreparedReport SalarySlipReport(const data::Database& db, int eid, const QString& mont) {
    const Statement st = SalarySlipStatement(eid, mont);
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptEmpSSlip")), st.sql,
                       st.values};
    // These sums cover every month of the employee in QStaff, not just mont; a null sum reads as 0
    // and prints as 0.00.
    QSqlQuery q = db.run(QStringLiteral("SELECT SUM(PrevC), SUM(POther), SUM(DAdv), SUM(DOP), SUM(DOther), SUM(DSec) "
                                        "FROM QStaff WHERE EID = ?"),
                         {eid});
    q.next();
    // Each caption name pairs with the sum column at the same position.
    const char* labels[] = {"LbSumPrevC", "LbSumPother", "LbSumDAdv", "LbSumDOP", "LbSumDother", "LbSumDSec"};
    for (int i = 0; i < 6; ++i)
        out.report->setCaption(QLatin1String(labels[i]), platform::FormatValue(q.value(i).toDouble(), QStringLiteral("0.00")));
    QSqlQuery pic = db.run(QStringLiteral("SELECT Picture FROM EmpPic WHERE EID = ?"), {eid});
    QImage photo;
    // The photo is set only when the stored bytes decode as an image; otherwise the report gets no
    // picture set here.
    if (pic.next() && photo.loadFromData(pic.value(0).toByteArray()))
        out.report->setPicture(QStringLiteral("Photo"), photo);
    return out;
}

} // namespace quilla::accounts
