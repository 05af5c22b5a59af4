// The report centre's query tabs: every criterion of the invoice, purchase, salesman,
// representative and salary statements on and off (rows and criteria line), every
// column each statement prints, and the report commands.

#include "reports/centre_reports.h"
#include "reports/query_designer.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::reports;
using quilla::test::exec;

namespace {

// The March 2026 window for every date criterion. Invoices 100 and 102, return 5 and card 11 fall
// inside it. Invoice 101 and card 12 fall in February, outside it.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31);

// The statement's rows, cut to the given columns.
QList<QVariantList> columns(const data::Database& db, const DesignedQuery& q, QList<int> which) {
    // Runs the designed statement with its bound values and keeps, for each row, only the listed
    // column positions in the order given. QList::value yields an invalid QVariant for a position
    // past the row's end instead of failing.
    QList<QVariantList> out;
    for (const QVariantList& row : test::ResultRows(db, q.sql, q.values)) {
        QVariantList cut;
        for (int c : which)
            cut << row.value(c);
        out << cut;
    }
    return out;
}

} // namespace

// Qt Test calls init before each test function and before each data row of criteriaOnAndOff, so
// every case starts from the same fresh, seeded database.
class TestQueryDesigner : public test::DatabaseTestCase {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (1, 'Usman Pharmacy'), (2, 'Ghazi Clinic')");
        exec(db(), "INSERT INTO Supplier (SID, Name) VALUES (1, 'Getz Distributors'), (2, 'Sind Medical')");
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (9, 'Getz Pharma'), (10, 'Abbott')");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (4, 'Saleem'), (5, 'Tariq')");
        exec(db(), "INSERT INTO SRep (SRID, Name) VALUES (6, 'Kamran'), (7, 'Nadeem')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, TP, Pack) VALUES (1, 'A1', 'Amoxil', 9, 50, 10), "
                   "(2, 'P1', 'Panadol', 10, 10, 1)");
        // Invoices: 100 in March (customer 1, salesman 4, rep 6), 101 in February
        // (customer 2, salesman 4, rep 7), 102 in March (customer 2, salesman 5, rep 6).
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, SMID, SRID) VALUES (100, '2026-03-05', 1, 4, 6), "
                   "(101, '2026-02-20', 2, 4, 7), (102, '2026-03-07', 2, 5, 6)");
        // Invoice 100 has two lines, so its number appears twice in every key list that keeps it.
        // Invoices 101 and 102 have one line each.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Bon, Disc, Stax, Net) VALUES "
                   "(100, 1, 'A1', 'Amoxil', 55, 2, 3, 1, 5, 1.25, 110.5), (100, 2, 'P1', 'Panadol', 12, 4, 0, 0, 0, 0, 48), "
                   "(101, 1, 'P1', 'Panadol', 12, 1, 0, 0, 0, 0, 12), (102, 1, 'A1', 'Amoxil', 55, 1, 0, 0, 0, 0, 55)");
        // The only return, number 5, is in March for customer 1, salesman 4 and rep 6. It shows up
        // in the salesman and representative statements but not in the invoice tab's lists.
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (5, '2026-03-06', 1, 4, 6)");
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Bon, Net) VALUES "
                   "(5, 1, 'A1', 'Amoxil', 55, 1, 0, 0, 55)");
        // Card 11 is from supplier 1 in March and card 12 from supplier 2 in February. The
        // supplier criterion therefore picks card 12 alone.
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID) VALUES (11, '2026-03-02', 1), (12, '2026-02-10', 2)");
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, Qty, Bon, Net, Stax, Disc) VALUES "
                   "(11, 1, 'A1', 'Amoxil', 50, 10, 1, 500, 2.5, 3), (12, 1, 'P1', 'Panadol', 10, 5, 0, 50, 0, 0)");
        // MonthCrt SNO values are the numbers that Chosen months carry. MonthSalary.MCNo refers to
        // them, so months 2 to 3 take February and March, and only employee 21 has rows there.
        exec(db(), "INSERT INTO MonthCrt (SNO, Mont, Clos) VALUES (1, 'Jan-2026', 1), (2, 'Feb-2026', 1), (3, 'Mar-2026', 0)");
        // Employee 22 is inactive (Act 0), yet the unfiltered salary statement still lists that
        // employee's January row.
        exec(db(), "INSERT INTO Emp (EID, Name, Act) VALUES (21, 'Asif Ali', 1), (22, 'Bilal Khan', 0)");
        // sno, MCNo, EID, Mont, Pay, PrevC, POther, DSec, DAdv, DOP, DOther, Total, Dys, GPay, PrevT, Paid, Bal
        exec(db(), "INSERT INTO MonthSalary (sno, MCNo, EID, Name, Mont, Pay, PrevC, POther, DSec, DAdv, DOP, DOther, "
                   "Total, Dys, GPay, PrevT, Paid, Bal) VALUES "
                   "(1, 1, 21, 'Asif Ali', 'Jan-2026', 9000, 100, 50, 500, 200, 25, 10, 8915, 27, 10000, 0, 8000, 915), "
                   "(2, 1, 22, 'Bilal Khan', 'Jan-2026', 6000, 0, 0, 0, 0, 0, 0, 6000, 30, 6000, 0, 6000, 0), "
                   "(3, 2, 21, 'Asif Ali', 'Feb-2026', 10000, 0, 0, 0, 0, 0, 0, 10000, 30, 10000, 915, 10000, 915), "
                   "(4, 3, 21, 'Asif Ali', 'Mar-2026', 10000, 0, 0, 0, 0, 0, 0, 10000, 30, 10000, 915, 5000, 5915)");
    }

    // Tab numbers select the statement: 2 invoices, 3 purchases, 5 salesman, 8 representative, 6
    // salary. Keys are the values of result column 1 (column 0 for salary) in the order the rows
    // come back.
    void criteriaOnAndOff_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("date");
        QTest::addColumn<bool>("party");
        QTest::addColumn<bool>("company");
        QTest::addColumn<bool>("invoices");
        QTest::addColumn<QList<double>>("keys"); // invoice, card or employee numbers in order
        QTest::addColumn<QString>("criteria");
        const QList<double> none;
        QTest::newRow("invoices, nothing ticked") << 2 << false << false << false << false
                                                  << QList<double>{100, 100, 101, 102} << "";
        QTest::newRow("invoices, date") << 2 << true << false << false << false << QList<double>{100, 100, 102}
                                        << "From :01/03/2026  To : 31/03/2026";
        // Customer 2 owns invoices 101 and 102, one line each, which gives {101, 102}. With no
        // date the criteria line starts with three spaces instead of the date part.
        QTest::newRow("invoices, customer") << 2 << false << true << false << false << QList<double>{101, 102}
                                            << "   Customer : 2 / Ghazi Clinic";
        // Adding March drops invoice 101 (20 February), leaving {102}. The date and customer parts
        // are simply joined.
        QTest::newRow("invoices, both") << 2 << true << true << false << false << QList<double>{102}
                                        << "From :01/03/2026  To : 31/03/2026   Customer : 2 / Ghazi Clinic";
        // Card 12 comes before card 11 here: the expected order follows the dates, not the card
        // numbers.
        QTest::newRow("purchases, nothing ticked") << 3 << false << false << false << false << QList<double>{12, 11} << "";
        // Supplier 2's only card, 12, is in February, so no rows remain. The criteria line still
        // names both the dates and the supplier.
        QTest::newRow("purchases, date and supplier") << 3 << true << true << false << false << none
                                                      << "From :01/03/2026  To : 31/03/2026   Supplier : 2 / Sind Medical";
        QTest::newRow("purchases, supplier") << 3 << false << true << false << false << QList<double>{12}
                                             << "   Supplier : 2 / Sind Medical";
        // The person is always set to salesman 4 on this tab, so invoice 102 (salesman 5) is
        // absent. Invoice 101 comes first, then 100's two lines, then return 5.
        QTest::newRow("salesman, nothing ticked") << 5 << false << false << false << false
                                                  << QList<double>{101, 100, 100, 5} << "";
        // Only one line of invoice 100 survives, together with return 5, so the company filter
        // works per line, not per invoice. With no date the text starts at ", Comp:" and prints
        // the company text as given.
        QTest::newRow("salesman, company") << 5 << false << false << true << false << QList<double>{100, 5}
                                           << ", Comp:9      Getz Pharma";
        // The range 100 to 100 removes return 5. The invoice range part is appended after the
        // company part.
        QTest::newRow("salesman, every criterion") << 5 << true << false << true << true << QList<double>{100}
                                                   << "From :01/03/2026  To : 31/03/2026, Comp:9      Getz Pharma"
                                                      "   From Inv# : 100 To:100";
        // Rep 6 over March keeps invoice 100 twice, 102 and return 5. Invoice 101 belongs to rep
        // 7.
        QTest::newRow("representative, date") << 8 << true << false << false << false << QList<double>{100, 100, 102, 5}
                                              << "From :01/03/2026  To : 31/03/2026";
        QTest::newRow("representative, invoices") << 8 << false << false << false << true << QList<double>{100, 100}
                                                  << "   From Inv# : 100 To:100";
        // The salary key is the employee number in column 0. With no months, all four salary rows
        // come back in sno order.
        QTest::newRow("salary, nothing ticked") << 6 << false << false << false << false
                                                << QList<double>{21, 22, 21, 21} << "";
        // Months 2 to 3 keep MCNo 2 and 3, both for employee 21. The criteria line prints month
        // names instead of dates.
        QTest::newRow("salary, months") << 6 << true << false << false << false << QList<double>{21, 21}
                                        << "From :Feb-2026  To : Mar-2026";
        QTest::newRow("salary, months and employee") << 6 << true << true << false << false << QList<double>{21, 21}
                                                     << "From :Feb-2026  To : Mar-2026  Employee : 21 / Asif Ali";
        // Employee 21 alone keeps January, February and March. Without months the line starts with
        // two spaces.
        QTest::newRow("salary, employee") << 6 << false << true << false << false << QList<double>{21, 21, 21}
                                          << "  Employee : 21 / Asif Ali";
    }
    void criteriaOnAndOff() {
        QFETCH(int, tab);
        QFETCH(bool, date);
        QFETCH(bool, party);
        QFETCH(bool, company);
        QFETCH(bool, invoices);
        QFETCH(QList<double>, keys);
        QFETCH(QString, criteria);
        // Fills the criteria as the tabs would. The salary tab takes months and an employee, the
        // others a date range and a party.
        QryDesCriteria c;
        if (date && tab == 6)
            c.months = std::make_pair(Chosen{2, "Feb-2026"}, Chosen{3, "Mar-2026"});
        else if (date)
            c.date = std::make_pair(kFrom, kTo);
        if (party && tab == 6)
            c.employee = Chosen{21, "Asif Ali"};
        else if (party)
            c.party = tab == 2 ? Chosen{2, "Ghazi Clinic"} : Chosen{2, "Sind Medical"};
        // The person is set on every tab. The invoice, purchase and salary keys above still
        // include other salesmen's and reps' rows, so only tabs 5 and 8 filter on it.
        c.person = tab == 5 ? Chosen{4, "Saleem"} : Chosen{6, "Kamran"};
        if (company)
            c.company = Chosen{9, "9      Getz Pharma"};
        if (invoices)
            c.invoices = std::make_pair(qint64(100), qint64(100));
        const DesignedQuery q = QryDes(tab, c);
        QList<double> found;
        // The salary statement puts the employee number first. Every other statement puts the
        // invoice or card number second.
        const int key = tab == 6 ? 0 : 1;
        for (const QVariantList& row : columns(db(), q, {key}))
            found << row.value(0).toDouble();
        QCOMPARE(found, keys);
        QCOMPARE(q.criteria, criteria);
    }

    // Checks the column order of each statement against the column lists in the comments.
    void everyColumn() {
        QryDesCriteria c;
        c.date = std::make_pair(kFrom, kTo);
        c.person = Chosen{4, "Saleem"};
        // Dat, InvNo, CName, Name, STP, Qty, Disc, Total, Bon, Stax
        QCOMPARE(test::ResultRows(db(), QryDes(2, c).sql, QryDes(2, c).values).first(),
                 (QVariantList{"2026-03-05", 100.0, "Usman Pharmacy", "Amoxil", 55.0, 2.0, 5.0, 110.5, 1.0, 1.25}));
        // Dat, CRD, Name, Product, TP, Qty, Bon, Net, Stax, Disc
        QCOMPARE(test::ResultRows(db(), QryDes(3, c).sql, QryDes(3, c).values),
                 (QList<QVariantList>{{"2026-03-02", 11.0, "Getz Distributors", "Amoxil", 50.0, 10.0, 1.0, 500.0, 2.5, 3.0}}));
        // Dat, InvNo, Code, Name, STP, Qty, UNT, Bon, Net: sales first, then the return (negative)
        QCOMPARE(test::ResultRows(db(), QryDes(5, c).sql, QryDes(5, c).values),
                 (QList<QVariantList>{{"2026-03-05", 100.0, "A1", "Amoxil", 55.0, 2.0, 3.0, 1.0, 110.5},
                                      {"2026-03-05", 100.0, "P1", "Panadol", 12.0, 4.0, 0.0, 0.0, 48.0},
                                      {"2026-03-06", 5.0, "A1", "Amoxil", 55.0, -1.0, 0.0, 0.0, -55.0}}));
        // EID, Name, Pay, PrevC, Pother, Dsec, DAdv, DOP, Dother, Total, Dys, GPay, PrevT, Paid, Bal, Mont
        QCOMPARE(test::ResultRows(db(), QryDes(6, c).sql, QryDes(6, c).values).first(),
                 (QVariantList{21.0, "Asif Ali", 9000.0, 100.0, 50.0, 500.0, 200.0, 25.0, 10.0, 8915.0, 27.0, 10000.0,
                               0.0, 8000.0, 915.0, "Jan-2026"}));
        // Tab 4 has no statement, so QryDes returns empty SQL.
        QVERIFY(QryDes(4, c).sql.isEmpty());
    }

    void reportHeadings() {
        QryDesCriteria c;
        c.person = Chosen{6, "Kamran"};
        c.date = std::make_pair(kFrom, kTo);
        const QDate today(2026, 12, 13);
        // Tab 8 titles the report for the representative and prints "Sale Rep:id/name". Tab 5
        // below uses a different title and "SalesMan:id/name".
        const platform::report::PreparedReport rep = PersonSaleDetailReport(8, c, today);
        QCOMPARE(rep.report->layout().item("LbTitle")->text, QString("Sale Representative Report"));
        QCOMPARE(rep.report->layout().item("Label1")->text, QString("Sale Rep:6/Kamran"));
        QCOMPARE(rep.report->layout().item("Label2")->text, QString("From :01/03/2026  To : 31/03/2026"));
        c.person = Chosen{4, "Saleem"};
        const platform::report::PreparedReport sm = PersonSaleDetailReport(5, c, today);
        QCOMPARE(sm.report->layout().item("LbTitle")->text, QString("SALESMAN REPORT"));
        QCOMPARE(sm.report->layout().item("Label1")->text, QString("SalesMan:4/Saleem"));
        // The invoice report's criteria label carries only the date part because no customer is
        // set. The fixed today makes LbToday deterministic.
        const platform::report::PreparedReport inv = InvoiceDetailReport(c, today);
        QCOMPARE(inv.report->layout().item("LbCriteria")->text, QString("From :01/03/2026  To : 31/03/2026"));
        QCOMPARE(inv.report->layout().item("LbToday")->text, QString("Sunday, December 13, 2026"));
        // InvoiceRangeOf gives the first and last invoice numbers dated that day. 7 March has only
        // invoice 102, and 8 March has none, which gives {0, 0}.
        QCOMPARE(InvoiceRangeOf(db(), QDate(2026, 3, 7)), (std::pair<qint64, qint64>{102, 102}));
        QCOMPARE(InvoiceRangeOf(db(), QDate(2026, 3, 8)), (std::pair<qint64, qint64>{0, 0}));
    }

    void theReportCommands() {
        // Closes the fixture's own connection before the command runs. Each command then runs
        // twice, once to XLSX and once to PDF.
        t->close();
        QTemporaryDir dir;
        const QList<QStringList> runs{
            {"invoice-detail", "--set", "from=2026-03-01", "--set", "to=2026-03-31", "--set", "customer=1"},
            {"purchase-detail", "--set", "supplier=1"},
            {"salesman-detail", "--set", "salesman=4", "--set", "company=9", "--set", "inv-from=100", "--set", "inv-to=100"},
            {"rep-detail", "--set", "rep=6"},
            {"salary-sheet-months", "--set", "month-from=2", "--set", "month-to=3", "--set", "employee=21"}};
        // Expected data rows per run: customer 1 in March gives 100's two lines; supplier 1 gives
        // card 11; salesman 4 with company 9 and invoices 100 to 100 gives one line; rep 6 with no
        // dates gives 100 twice, 102 and return 5; employee 21 over months 2 to 3 gives two.
        const QList<int> rows{2, 1, 1, 4, 2};
        for (int i = 0; i < runs.size(); ++i) {
            const QString xlsx = dir.filePath(QString("r%1.xlsx").arg(i));
            test::CommandRun r = test::RunReport(*t, runs[i] + QStringList{"--xlsx", xlsx}, dir.path());
            QVERIFY2(r.code == 0, qPrintable(runs[i].join(' ') + r.err));
            // One more sheet row than data rows, for the heading.
            QCOMPARE(test::ReadXlsxTable(xlsx).rows.size(), rows[i] + 1);
            r = test::RunReport(*t, runs[i] + QStringList{"--pdf", dir.filePath("r.pdf")}, dir.path());
            QVERIFY2(r.code == 0 && r.out.contains("Wrote 1 page to"), qPrintable(runs[i].join(' ') + r.out + r.err));
        }
        // Running salesman-detail without the salesman id must fail with exit code 2. The error
        // must name the missing --set option.
        const test::CommandRun r = test::RunReport(*t, {"salesman-detail", "--pdf", dir.filePath("x.pdf")}, dir.path());
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--set salesman=ID"), qPrintable(r.err));
    }
};

QUILLA_DB_TEST_MAIN(TestQueryDesigner)
#include "test_query_designer.moc"
