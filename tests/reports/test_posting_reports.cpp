// Posting and PRS reports and the employee reports: one row per invoice line however many
// return lines its item has, each invoice with only its own ledger row, an invoice without
// one, empty ranges, the employee list of each option with every column, and one
// employee's salary statement with and without a balance-sheet row.

#include "reports/employee_reports.h"
#include "reports/posting_reports.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::reports;
using quilla::test::exec;

namespace {
const QDate kDay(2026, 3, 5), kToday(2026, 12, 13);
QList<QVariantList> rows(const data::Database& db, const platform::report::PreparedReport& r) {
    return test::ResultRows(db, r.sql, r.values);
}
} // namespace

class TestPostingReports : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty) VALUES (1, 'A1', 'Amoxil', 10, 40), "
                   "(2, 'P1', 'Panadol', 1, 100)");
        exec(db(), "INSERT INTO Customer (CID, Name, Address) VALUES (1, 'Usman Pharmacy', 'Mall Road'), "
                   "(2, 'Ghazi Clinic', 'Saddar')");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, txt) VALUES (100, ?, 1, 'Usman Pharmacy'), "
                   "(101, ?, 2, 'Walk-in Ghazi'), (102, '2026-03-06', 1, 'Usman Pharmacy')",
             {kDay, kDay});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, STP) VALUES (100, 1, 'A1', 'Amoxil', 5, 10), "
                   "(100, 2, 'P1', 'Panadol', 2, 3), (101, 1, 'A1', 'Amoxil', 3, 10), (102, 1, 'A1', 'Amoxil', 1, 10)");
        // Return lines of A1 by each customer (the old join paired each A1 invoice line with
        // all of them), and one by customer 1 dated before any of his invoices.
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID) VALUES (1, ?, 1), (2, ?, 2), (3, '2026-03-04', 1)", {kDay, kDay});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, Qty) VALUES (1, 1, 'A1', 'Amoxil', 2), "
                   "(2, 1, 'A1', 'Amoxil', 1), (3, 1, 'A1', 'Amoxil', 4)");
        // Invoice 100's bill row, then a return and a receipt that also refer to 100.
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, RefNo, BillTot, Debit, Ret, Loc, Balance) VALUES "
                   "(1, 1, ?, 100, 500, 100, 0, 1, 900), (2, 1, ?, 100, 50, 0, 50, 2, 850), "
                   "(3, 1, ?, 100, 0, 20, 0, 0, 830)",
             {kDay, kDay, kDay});
        exec(db(), "INSERT INTO Emp (EID, Name, FName, Desg, PhNo, Address, DOA, Act) VALUES "
                   "(21, 'Asif Ali', 'Ali Ahmed', 'Clerk', '0300-1111111', 'Model Town', '2020-01-15', 1), "
                   "(22, 'Bilal Khan', 'Khan Zaman', 'Driver', '0300-2222222', 'Gulberg', '2019-06-01', 0), "
                   "(23, 'Chand Bibi', 'Noor Din', 'Packer', '0300-3333333', 'Ichra', '2021-09-30', 1)");
        exec(db(), "INSERT INTO BalSheet (EID, Pay, PrevC, POther, DAdv, DOP, DOther) VALUES (21, 10000, 500, 200, 1000, 300, 50)");
    }

    void postingKeepsOneRowPerLine() {
        const platform::report::PreparedReport r = PostingReport(100, 101, kToday);
        // Invno, Code, Name, Qty, QR, NQS, CQty, NetAmt. Each invoice line takes only its
        // own customer's returns made on or after it: 100 the 2 of customer 1 (not the 4
        // returned the day before), 101 the 1 of customer 2; 102 (a day later) nothing.
        QCOMPARE(rows(db(), r), (QList<QVariantList>{{100.0, "A1", "Amoxil", 5.0, 2.0, 3.0, 40.0, 30.0},
                                                     {100.0, "P1", "Panadol", 2.0, 0.0, 2.0, 100.0, 6.0},
                                                     {101.0, "A1", "Amoxil", 3.0, 1.0, 2.0, 40.0, 20.0}}));
        QCOMPARE(rows(db(), PostingReport(102, 102, kToday)),
                 (QList<QVariantList>{{102.0, "A1", "Amoxil", 1.0, 0.0, 1.0, 40.0, 10.0}}));
        QCOMPARE(r.report->layout().item("Label1")->text, QString("From Inv # 100  To:101"));
        QCOMPARE(rows(db(), PostingReport(500, 600, kToday)).size(), 0);
    }

    void prsTakesTheInvoicesOwnRow() {
        // A receipt of 70 entered afterwards, dated before the invoice; the stored running
        // balances (900, 850, 830) are stale until recomputed.
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, RefNo, BillTot, Debit, Ret, Loc, Balance) VALUES "
                   "(4, 1, '2026-03-01', 0, 0, 70, 0, 0, 0)");
        const platform::report::PreparedReport r = PrsReport(db(), 100, 102, kDay, kToday);
        // InvNo, txt, Address, CID, prevBal, invtotal, Rec, CBal, Balance: the balance before
        // the bill is the receipt's -70; after it -70 + 500 - 100.
        QCOMPARE(rows(db(), r), (QList<QVariantList>{
                                    {100.0, "Usman Pharmacy", "Mall Road", 1.0, -70.0, 500.0, 100.0, 400.0, 330.0},
                                    {101.0, "Walk-in Ghazi", "Saddar", 2.0, "<null>", "<null>", "<null>", "<null>", "<null>"}}));
        QCOMPARE(r.report->layout().item("Label1")->text, QString("From Inv # 100  To : 102"));
        QCOMPARE(r.report->layout().item("Label2")->text, QString("Date : 05-March-2026"));
    }

    void employeeLists_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QList<double>>("ids");
        QTest::newRow("active only") << int(EmployeeChoice::Active) << QList<double>{21, 23};
        QTest::newRow("in active") << int(EmployeeChoice::Inactive) << QList<double>{22};
        QTest::newRow("all employees") << int(EmployeeChoice::All) << QList<double>{21, 22, 23};
    }
    void employeeLists() {
        QFETCH(int, choice);
        QFETCH(QList<double>, ids);
        const EmployeeStatements s = EmployeeListStatements(EmployeeChoice(choice));
        QList<double> grid, report;
        for (const QVariantList& r : test::ResultRows(db(), s.grid, s.values))
            grid << r.value(0).toDouble();
        for (const QVariantList& r : test::ResultRows(db(), s.report, s.values))
            report << r.value(0).toDouble();
        QCOMPARE(grid, ids);
        QCOMPARE(report, ids);
    }

    void employeeColumns() {
        const EmployeeStatements s = EmployeeListStatements(EmployeeChoice::Inactive);
        QCOMPARE(test::ResultRows(db(), s.grid, s.values),
                 (QList<QVariantList>{{22.0, "Bilal Khan", "Khan Zaman", "Driver", "Gulberg", "2019-06-01"}}));
        QCOMPARE(test::ResultRows(db(), s.report, s.values),
                 (QList<QVariantList>{{22.0, "Bilal Khan", "Khan Zaman", "Driver", "0300-2222222", "2019-06-01"}}));
        QCOMPARE(EmployeeListReport(EmployeeChoice::All, kToday).report->layout().item("LbToday")->text,
                 QString("Sunday, December 13, 2026"));
    }

    void salaryStatement() {
        const platform::report::PreparedReport r = EmployeeSalaryReport(db(), *EmployeeHeadingOf(db(), 21), kToday);
        // Pay, PrevC, POther, DAdv, DOP, Dother
        QCOMPARE(rows(db(), r), (QList<QVariantList>{{10000.0, 500.0, 200.0, 1000.0, 300.0, 50.0}}));
        auto& l = r.report->layout();
        QCOMPARE(l.item("LbName")->text, QString("Asif Ali"));
        QCOMPARE(l.item("LbFName")->text, QString("Ali Ahmed"));
        QCOMPARE(l.item("LbDOA")->text, QString("15/01/2020"));
        QCOMPARE(l.item("LbAddress")->text, QString("Model Town"));
        QCOMPARE(l.item("LbNet")->text, QString("9350.00"));
        const platform::report::PreparedReport none = EmployeeSalaryReport(db(), *EmployeeHeadingOf(db(), 23), kToday);
        QCOMPARE(rows(db(), none).size(), 0);
        QCOMPARE(none.report->layout().item("LbNet")->text, QString("0.00"));
        QVERIFY(!EmployeeHeadingOf(db(), 99));
    }

    void theReportCommands() {
        t->close();
        QTemporaryDir dir;
        const QList<std::pair<QStringList, int>> runs{
            {{"posting", "--set", "inv-from=100", "--set", "inv-to=101"}, 3},
            {{"prs", "--set", "inv-from=100", "--set", "inv-to=102", "--set", "date=2026-03-05"}, 2},
            {{"employees", "--set", "status=all"}, 3},
            {{"employee-salary", "--set", "employee=21"}, 1}};
        for (const auto& [args, count] : runs) {
            const QString xlsx = dir.filePath("r.xlsx");
            test::CommandRun r = test::RunReport(*t, args + QStringList{"--xlsx", xlsx}, dir.path());
            QVERIFY2(r.code == 0, qPrintable(args.join(' ') + r.err));
            QCOMPARE(test::ReadXlsxTable(xlsx).rows.size(), count + 1);
            r = test::RunReport(*t, args + QStringList{"--pdf", dir.filePath("r.pdf")}, dir.path());
            QVERIFY2(r.code == 0 && r.out.contains("Wrote 1 page to"), qPrintable(args.join(' ') + r.out + r.err));
        }
        const test::CommandRun r = test::RunReport(*t, {"employees", "--set", "status=gone", "--pdf", dir.filePath("x.pdf")},
                                                   dir.path());
        QCOMPARE(r.code, 2);
    }
};

QUILLA_DB_TEST_MAIN(TestPostingReports)
#include "test_posting_reports.moc"
