// Salaries of the open month: the open month among several, the rounding of pay and
// total (halves to even), days above 31 clamped, the security deposit outside the total,
// saving every part the total is made of, a missing or vanished row, finding and stepping
// through employees; the slip and the sheet with every column, and their commands.

#include "accounts/salary.h"
#include "accounts/salary_sheet.h"
#include "support/report_command.h"
#include "support/report_pages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

namespace {

// Month text in the form the MonthCrt and MonthSalary rows use.
const QString kApr = QStringLiteral("Apr-2026");

// A 40 by 50 PNG built in memory and stored as employee 1's picture, so the slip has a photo to
// place.
QByteArray photoBytes() {
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestSalary : public test::DatabaseTestCase {
    Q_OBJECT

    QList<QVariantList> row(int sno) {
        // Figures of one MonthSalary row by its sno, in the column order the comparison in
        // savingWritesEveryPartAndClampsTheDays lists.
        return test::ResultRows(db(), "SELECT Dys, Pay, PrevC, POther, DAdv, DOP, DSec, DOther, Total, GPay, PrevT, Paid, Bal "
                                      "FROM MonthSalary WHERE sno = ?",
                                {sno});
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // February is closed; March and April are open. April is MonthCrt row 3, the MCNo of its
        // salary rows.
        exec(db(), "INSERT INTO MonthCrt (SNO, Mont, Clos) VALUES (1, 'Feb-2026', 1), (2, 'Mar-2026', 0), (3, 'Apr-2026', 0)");
        // Employee 3 is inactive, and employee 4 is active but gets no April salary row.
        exec(db(), "INSERT INTO Emp (EID, Name, FName, Desg, Address, PhNo, DOA, DOB, Gender, NIC, BPS, Act) VALUES "
                   "(1, 'Zahid Hussain', 'Ghulam Hussain', 'Manager', 'House 4, Latifabad', '0300-1111111', '2020-01-15', "
                   "'1980-05-02', 'Male', '41303-1', 'BPS-17', 1), "
                   "(2, 'Sajid Mehmood', 'Mehmood Ali', 'Accountant', 'Qasimabad', '0300-2222222', '2021-02-01', "
                   "'1985-06-03', 'Male', '41303-2', 'BPS-14', 1), "
                   "(3, 'Kamal Din', 'Noor Din', 'Guard', 'Hirabad', '0300-3', '2019-01-01', '1970-01-01', 'Male', "
                   "'41303-3', 'BPS-5', 0), "
                   "(4, 'Nasir Ahmed', 'Bashir Ahmed', 'Store Keeper', 'Saddar', '0300-4', '2022-01-01', '1990-01-01', "
                   "'Male', '41303-4', 'BPS-7', 1), "
                   "(5, 'Sana Batool', 'Syed Ali', 'Pharmacist', 'Unit 2', '0300-5', '2023-03-01', '1995-01-01', "
                   "'Female', '41303-5', 'BPS-16', 1)");
        // Row 1 is employee 1's closed February; rows 2 to 5 are April. Row 2's Total of 10001 +
        // 200 − 1000 = 9201 leaves out DSec 500, and its Bal is PrevT 250 + 9201 − Paid 0 = 9451.
        exec(db(), "INSERT INTO MonthSalary (sno, MCNo, clos, EID, Name, Mont, Pay, PrevC, POther, DAdv, DOP, DOther, DSec, "
                   "Total, Dys, GPay, PrevT, Paid, Bal) VALUES "
                   "(1, 1, 1, 1, 'Zahid Hussain', 'Feb-2026', 10001, 100, 0, 50, 0, 0, 500, 10051, 30, 10001, 0, 10051, 0), "
                   "(2, 3, 0, 1, 'Zahid Hussain', 'Apr-2026', 10001, 0, 200, 1000, 0, 0, 500, 9201, 30, 10001, 250, 0, 9451), "
                   "(3, 3, 0, 2, 'Sajid Mehmood', 'Apr-2026', 3000, 0, 0, 0, 0, 0, 500, 3000, 30, 3000, 0, 0, 3000), "
                   "(4, 3, 0, 3, 'Kamal Din', 'Apr-2026', 2000, 0, 0, 0, 0, 0, 0, 2000, 30, 2000, 0, 0, 2000), "
                   "(5, 3, 0, 5, 'Sana Batool', 'Apr-2026', 7000, 0, 0, 0, 0, 0, 500, 7000, 30, 7000, 0, 0, 7000)");
        exec(db(), "INSERT INTO EmpPic (EID, Picture, FileLength) VALUES (1, ?, 10)", {photoBytes()});
    }

    void theOpenMonthIsTheLatestOfThoseOpen() {
        // Of the open months the latest, April, is the one used; March is reported as also open.
        const OpenMonth m = FindOpenMonth(db());
        QCOMPARE(m.sno, std::optional<int>(3));
        QCOMPARE(m.mont, kApr);
        QCOMPARE(m.alsoOpen, QStringList{"Mar-2026"});
        exec(db(), "UPDATE MonthCrt SET Clos = 1");
        // With every month closed, the month text is 0 and there is no number.
        QCOMPARE(FindOpenMonth(db()).mont, QString("0"));
        QVERIFY(!FindOpenMonth(db()).sno);
    }

    void payAndTotalRoundHalvesToEven() {
        struct Case {
            double gross, days, prevCredit, advance, security, paid;
            double pay, total, balance;
        };
        // Pay is gross × days / 30, rounded half to even: 10001 × 15 / 30 = 5000.5 → 5000 and
        // 10003 × 15 / 30 = 5001.5 → 5002. In the fourth case, pay 3000 + credit 700 − advance 200
        // = 3500 with the 500 deposit not taken off, and the balance is 3500 − 1000 paid = 2500.
        const Case cases[] = {
            {10001, 15, 0, 0, 0, 0, 5000, 5000, 5000},   // 5000.5 goes to the even 5000
            {10003, 15, 0, 0, 0, 0, 5002, 5002, 5002},   // 5001.5 goes to the even 5002
            {3000, 31, 0, 0, 0, 0, 3100, 3100, 3100},    // every month counts thirty days
            {9000, 10, 700, 200, 500, 1000, 3000, 3500, 2500}, // the security deposit stays out
            {1, 1, 0, 0, 0, 0, 0, 0, 0},                 // 1/30 rounds to nothing
        };
        for (const Case& c : cases) {
            SalaryFigures f;
            f.gross = c.gross;
            f.days = c.days;
            f.prevCredit = c.prevCredit;
            f.advance = c.advance;
            f.security = c.security;
            f.paid = c.paid;
            Recalculate(f);
            QCOMPARE(f.pay, c.pay);
            QCOMPARE(f.total, c.total);
            QCOMPARE(f.balance, c.balance);
        }
        QCOMPARE(RoundHalfEven(2.5), 2.0);
        QCOMPARE(RoundHalfEven(3.5), 4.0);
        // Negative halves go to the even number too, here toward zero.
        QCOMPARE(RoundHalfEven(-2.5), -2.0);
    }

    void savingWritesEveryPartAndClampsTheDays() {
        // Employee 1 loads April's row 2, not the closed February row 1.
        std::optional<Employee> e = LoadEmployee(db(), 1, kApr);
        QVERIFY(e);
        QCOMPARE(e->salaryRow, std::optional<int>(2));
        QCOMPARE(e->name, QString("Zahid Hussain"));
        QCOMPARE(e->designation, QString("Manager"));
        QCOMPARE(e->payScale, QString("BPS-17"));
        QCOMPARE(e->phone, QString("0300-1111111"));
        QVERIFY(!e->photo.isEmpty());
        QCOMPARE(e->figures.previous, 250.0);
        // The grand total is previous plus total: 250 + 9201 = 9451.
        QCOMPARE(e->figures.grandTotal(), 9451.0);

        SalaryFigures f = e->figures;
        f.days = 40; // above 31: saved as 31, and the pay follows the 31
        f.prevCredit = 300;
        f.otherCredit = 20;
        f.advance = 1500;
        f.overPaid = 40;
        f.security = 700;
        f.otherDeduction = 60;
        f.paid = 5000;
        // The saved row keeps GPay 10001 and PrevT 250 and stores every other part, DSec 700
        // included, though DSec stays out of Total. Bal is 250 + 9054 − 5000 = 4304.
        QCOMPARE(SaveSalary(db(), e->salaryRow, f), SalarySave::Saved);
        // Pay 10001 × 31 / 30 = 10334.37 → 10334; Total 10334 + 300 + 20 − 1500 − 40 − 60.
        QCOMPARE(row(2), (QList<QVariantList>{{31.0, 10334.0, 300.0, 20.0, 1500.0, 40.0, 700.0, 60.0, 9054.0, 10001.0,
                                               250.0, 5000.0, 4304.0}}));
        // The closed month's row of the same employee is untouched.
        QCOMPARE(row(1).first()[8], QVariant(10051.0));
    }

    void saveWithoutARowSaysSo() {
        // Employee 4 is active but has no April row. It loads with no row number and zero figures,
        // and saving reports NoRow.
        const std::optional<Employee> e = LoadEmployee(db(), 4, kApr);
        QVERIFY(e);
        QVERIFY(!e->salaryRow);
        QCOMPARE(e->figures.total, 0.0);
        QCOMPARE(SaveSalary(db(), e->salaryRow, e->figures), SalarySave::NoRow);
        exec(db(), "DELETE FROM MonthSalary WHERE sno = 3");
        // When the row is deleted after loading, SaveSalary reports Gone instead of writing.
        QCOMPARE(SaveSalary(db(), 3, SalaryFigures{}), SalarySave::Gone);
        // Not active: nothing to load.
        QVERIFY(!LoadEmployee(db(), 3, kApr));
        QVERIFY(!LoadEmployee(db(), 99, kApr));
    }

    void findingAndSteppingThroughEmployees() {
        struct Case {
            const char* text;
            int rows, eid;
        };
        // Search matches the number, matches names regardless of case, and trims the text. 'a'
        // matches four employees, and '%' matches none, so it is not treated as a wildcard.
        const Case cases[] = {{"1", 1, 1}, {"zahid", 1, 1}, {"  Sana ", 1, 5}, {"a", 4, 1}, {"xyz", 0, 0}, {"%", 0, 0}};
        for (const Case& c : cases) {
            const EmployeeSearch s = FindEmployees(db(), c.text, kApr);
            QCOMPARE(s.rows, c.rows);
            // The employee number is checked only for a single match.
            if (c.rows == 1)
                QCOMPARE(s.eid, c.eid);
        }
        // The list includes employee 4, who has no April row, so searching does not need a salary
        // row, while stepping does.
        const Statement st = EmployeeSearchStatement("h");
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{4.0, "Nasir Ahmed", "Store Keeper", "BPS-7"},
                                      {2.0, "Sajid Mehmood", "Accountant", "BPS-14"},
                                      {1.0, "Zahid Hussain", "Manager", "BPS-17"}}));
        // 3 is not active and 4 has no row this month: both are stepped over.
        QCOMPARE(PreviousEmployee(db(), 5, kApr), std::optional<int>(2));
        // Stepping skips 4 (no row this month) and 3 (inactive). At either end it returns nothing,
        // and from 0 it finds the first employee, 1.
        QCOMPARE(NextEmployee(db(), 2, kApr), std::optional<int>(5));
        QCOMPARE(NextEmployee(db(), 5, kApr), std::nullopt);
        QCOMPARE(PreviousEmployee(db(), 1, kApr), std::nullopt);
        QCOMPARE(NextEmployee(db(), 0, kApr), std::optional<int>(1));
    }

    void theSlipPrintsEveryColumnAndTheTotals() {
        // Employee 1's April slip prints dates as dd/MM/yyyy and amounts with two decimals.
        PreparedReport slip = SalarySlipReport(db(), 1, kApr);
        const platform::report::RenderedReport page = test::BindPrepared(*t, slip);
        // The LbSum items add every month of the employee: DAdv 50 + 1000 = 1050, DSec 500 + 500 =
        // 1000, PrevC 100 + 0 = 100.
        const QMap<QString, QString> expected{
            {"TxtEID", "1"}, {"TxtName", "Zahid Hussain"}, {"TxtFName", "Ghulam Hussain"}, {"TxtGender", "Male"},
            {"TxtNIC", "41303-1"}, {"TxtAddress", "House 4, Latifabad"}, {"TxtDOBR", "02/05/1980"},
            {"TxtDOAR", "15/01/2020"}, {"TxtBPSR", "BPS-17"}, {"TxtCategoryR", "Ghulam Hussain"},
            {"TxtDesgR", "Manager"}, {"TxtPhNoR", "0300-1111111"}, {"TxtMont", "Apr-2026"}, {"TxtGPay", "10001.00"},
            {"TxtDys", "30"}, {"TxtPay", "10001.00"}, {"TxtPrevC", "0.00"}, {"TxtPother", "200.00"},
            {"TxtPrevT", "250.00"}, {"TxtDAdv", "1000.00"}, {"TxtDOP", "0.00"}, {"TxtDother", "0.00"},
            {"TxtDSec", "500.00"}, {"TxtTotal", "9201.00"}, {"TxtPaid", "0.00"}, {"TxtBal", "9451.00"},
            // every month of the employee
            {"LbSumPrevC", "100.00"}, {"LbSumPother", "200.00"}, {"LbSumDAdv", "1050.00"}, {"LbSumDOP", "0.00"},
            {"LbSumDother", "0.00"}, {"LbSumDSec", "1000.00"}, {"LbTitle", "Salary Slip"}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(test::ItemTexts(page, it.key()), QStringList{it.value()});
        // A Photo element is placed on page 0 from the stored picture.
        QVERIFY(!page.elementsOf(0, "Photo").isEmpty());
    }

    void theSheetFollowsItsCriteria() {
        SalarySheetCriteria c;
        // Empty criteria return every salary row, the closed February one included.
        QCOMPARE(test::ResultRows(db(), SalarySheetStatement(c).sql).size(), 5); // every row, by EID and month
        // Months are given both as MonthCrt numbers, which filter, and as text, which
        // SalaryCriteriaLine prints.
        c.fromMonth = c.toMonth = 3;
        c.fromText = c.toText = kApr;
        c.designation = "Manager";
        c.employee = 1;
        c.employeeText = "Zahid Hussain  ( Manager )";
        const Statement st = SalarySheetStatement(c);
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{1.0, "Zahid Hussain", 10001.0, 0.0, 200.0, 500.0, 1000.0, 0.0, 0.0, 9201.0, 30.0,
                                       10001.0, 250.0, 0.0, 9451.0, "Apr-2026"}}));
        // The line joins the chosen parts with commas and starts with a space. With nothing
        // chosen, it is empty.
        QCOMPARE(SalaryCriteriaLine(c),
                 QString(" From :Apr-2026 To : Apr-2026, Desig : Manager, Emp Name :Zahid Hussain  ( Manager )"));
        QCOMPARE(SalaryCriteriaLine({}), QString());
        // No month chosen: the line starts with what was chosen, not with a comma.
        SalarySheetCriteria noMonth = c;
        noMonth.fromMonth.reset();
        noMonth.toMonth.reset();
        QCOMPARE(SalaryCriteriaLine(noMonth), QString(" Desig : Manager, Emp Name :Zahid Hussain  ( Manager )"));
        noMonth.designation.reset();
        QCOMPARE(SalaryCriteriaLine(noMonth), QString(" Emp Name :Zahid Hussain  ( Manager )"));

        SalarySheetCriteria month;
        month.fromMonth = month.toMonth = 3;
        month.fromText = month.toText = kApr;
        // Month 3 alone includes inactive employee 3, since the sheet follows the salary rows.
        // Amounts print without decimals. SumTotal is 9201 + 3000 + 2000 + 7000 = 21201, and
        // SumBal is 9451 + 3000 + 2000 + 7000 = 21451.
        PreparedReport sheet = SalarySheetReport(month);
        const platform::report::RenderedReport page = test::BindPrepared(*t, sheet);
        QCOMPARE(test::ItemTexts(page, "LbTitle"), QStringList{"S ALARY SHEET"});
        QCOMPARE(test::ItemTexts(page, "TxtEID"), (QStringList{"1", "2", "3", "5"}));
        QCOMPARE(test::ItemTexts(page, "TxtName"), (QStringList{"Zahid Hussain", "Sajid Mehmood", "Kamal Din", "Sana Batool"}));
        QCOMPARE(test::ItemTexts(page, "TxtMont"), (QStringList{kApr, kApr, kApr, kApr}));
        QCOMPARE(test::ItemTexts(page, "TxtGPay"), (QStringList{"10001", "3000", "2000", "7000"}));
        QCOMPARE(test::ItemTexts(page, "TxtDys"), (QStringList{"30", "30", "30", "30"}));
        QCOMPARE(test::ItemTexts(page, "TxtPay"), (QStringList{"10001", "3000", "2000", "7000"}));
        QCOMPARE(test::ItemTexts(page, "TxtPrevC"), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtPother"), (QStringList{"200", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtDsec"), (QStringList{"500", "500", "0", "500"}));
        QCOMPARE(test::ItemTexts(page, "TxtDAdv"), (QStringList{"1000", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtDOP"), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtDother"), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtTotal"), (QStringList{"9201", "3000", "2000", "7000"}));
        QCOMPARE(test::ItemTexts(page, "TxtPrevT"), (QStringList{"250", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtPaid"), (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(test::ItemTexts(page, "TxtBal"), (QStringList{"9451", "3000", "2000", "7000"}));
        QCOMPARE(test::ItemTexts(page, "SumTotal"), QStringList{"21201"});
        QCOMPARE(test::ItemTexts(page, "SumBal"), QStringList{"21451"});
        // LbCriteria shows the criteria line without its leading space.
        QCOMPARE(test::ItemTexts(page, "LbCriteria"), QStringList{"From :Apr-2026 To : Apr-2026"});
    }

    void theCommands() {
        QTemporaryDir dir;
        // month=2026-04 selects Apr-2026, giving a caption row and the four April rows.
        test::CommandRun run = test::RunReport(*t, {"salary-sheet", "--set", "month=2026-04", "--xlsx", dir.filePath("s.xlsx")},
                                               dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const test::XlsxContent book = test::ReadXlsxTable(dir.filePath("s.xlsx"));
        QCOMPARE(book.rows.size(), 5);
        QCOMPARE(book.rows[0][2].text, QString("Month")); // the printed caption of Mont
        QCOMPARE(book.rows[1][2].text, QString("Apr-2026"));
        // The slip takes the employee as eid and the month as YYYY-MM.
        run = test::RunReport(*t, {"salary-slip", "--set", "eid=1", "--set", "month=2026-04", "--pdf", dir.filePath("p.pdf")},
                              dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // A criterion that cannot be read or names no one is the command line's mistake
        // (2); one that finds nothing to print is a failure (1).
        struct Refused {
            QStringList args;
            const char* says;
            int code;
        };
        // month=2026-13 cannot be read and 2025-04 has no salary month: code 2 for both. Employee
        // 4 exists but has no April row: code 1. eid 42 names no one: code 2. A slip with no
        // employee names the option it needs. Both employee= and eid= are read as the key.
        const Refused refused[] = {
            {{"salary-sheet", "--set", "month=2026-13"}, "YYYY-MM", 2},
            {{"salary-sheet", "--set", "month=2025-04"}, "there is no salary month Apr-2025", 2},
            {{"salary-slip", "--set", "employee=4"}, "employee 4 has no salary row in Apr-2026", 1},
            {{"salary-slip", "--set", "eid=42"}, "Employee does not exist with ID=42", 2},
            {{"salary-slip"}, "--set employee=ID", 2},
        };
        for (const Refused& r : refused) {
            // Each refused run points at the same x.pdf; only the exit code and the message are
            // checked.
            run = test::RunReport(*t, r.args + QStringList{"--pdf", dir.filePath("x.pdf")}, dir.path());
            QCOMPARE(run.code, r.code);
            QVERIFY2(run.err.contains(r.says), qPrintable(run.err));
        }
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestSalary)
#include "test_salary.moc"
