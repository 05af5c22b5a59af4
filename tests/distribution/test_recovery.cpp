// Recovery slips, the general recovery report and debtor lists (printer bytes and work
// rows), the cash a salesman received, and the salesman and representative sale lines.

#include "data/lookups.h"
#include "distribution/person_sale.h"
#include "distribution/recovery.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlRecord>

using namespace quilla;
using quilla::test::exec;
using namespace quilla::distribution;

namespace {

// Tests the recovery reports against a small ledger built in init: which invoices a recovery
// statement selects and which ledger row each takes, the dot-matrix slip and debtor-list bytes,
// the per-workstation work rows in SaleSummary and General, cash received per salesman, and
// salesman or representative sale lines. Criteria pass through RecoveryInvoices, Debtors or the
// statement builders, and printing or work-row writing takes their results in that order. The last
// test runs the report command as a child process against the same database.
const QDate kDay(2026, 3, 5);

// Invoices 101 to 105 in areas 1 and 2; areaItems are the captions the forms print, kept apart
// from the ids the queries filter on.
DebtorCriteria areasOneAndTwo() {
    DebtorCriteria c;
    c.invoiceFrom = 101;
    c.invoiceTo = 105;
    c.areas = {1, 2};
    c.areaItems = {"1   SADDAR", "2   LATIFABAD"};
    return c;
}

// The business name embeds ESC @ so the form tests can check control bytes from the heading never
// reach the printer output.
TextFormHeading heading() {
    TextFormHeading h;
    h.info = {"Al-Noor Medicine\x1b@ Distributors", "Shop 14", "Tower Road", "Ph: 022"};
    h.today = QDate(2026, 3, 20);
    h.blankLines = 2;
    return h;
}

// An unreadable or absent golden file yields an empty array, so the comparison fails instead of
// the test crashing.
QByteArray golden(const QString& name) {
    QFile f(QStringLiteral(QUILLA_SOURCE_DIR "/tests/golden/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


} // namespace

// Every slot starts from a fresh database seeded by init; helpers write invoice headers, lines and
// CustAcc rows directly.
class TestRecovery : public test::DatabaseTestCase {
    Q_OBJECT

    void invoice(int n, int cid, int area, int smid, int srid, const QList<std::tuple<QString, double, double>>& lines,
                 bool isReturn = false, QDate d = kDay) {
        // A return goes to InvR and its lines to InvoiceR; a sale goes to InvM and Invoice, so one
        // helper builds both kinds.
        exec(db(), QString("INSERT INTO %1 (InvNo, Dat, CID, TAr, SMID, SRID) VALUES (?, ?, ?, ?, ?, ?)")
                       .arg(isReturn ? "InvR" : "InvM"),
             {n, d, cid, area, smid, srid});
        // Line numbers restart at 1 for each invoice; code A1 gets the name Amoxil and any other
        // code Panadol.
        int sno = 0;
        for (const auto& [code, qty, net] : lines)
            exec(db(), QString("INSERT INTO %1 (InvNo, SNO, Code, Name, Qty, Net) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(isReturn ? "InvoiceR" : "Invoice"),
                 {n, ++sno, code, code == "A1" ? "Amoxil" : "Panadol", qty, net});
    }
    // Each ledger row is tagged "Entry <sno>" by Admin, which lets the cash-received test tell
    // rows apart by Details.
    void ledger(int sno, int cid, int ref, double billTot, double credit, double debit, double balance, int smid = 1,
                QDate d = kDay) {
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, RefNo, BillTot, Credit, Debit, Balance, SMID, Details, USR) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Admin')",
             {sno, cid, d, ref, billTot, credit, debit, balance, smid, QString("Entry %1").arg(sno)});
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Regn (RID, Name) VALUES (1, 'North'), (2, 'South')");
        // Area 77, used by customer 10, is left out on purpose so a customer whose area is unknown
        // can be tested.
        exec(db(), "INSERT INTO Area (AID, RID, Name) VALUES (1, 1, 'Saddar'), (2, 1, 'Latifabad'), (3, 2, 'Qasimabad'), "
                   "(5, 2, 'Hirabad'), (9, 2, 'Autobhan'), (4, 2, 'Kohsar')");
        // Customer 6 is the only one with Typ 0, and balances 3 and 40 straddle the general
        // report's cut-off of 5.
        exec(db(), "INSERT INTO Customer (CID, Name, Address, AID, RID, Balance, Typ) VALUES "
                   "(1, 'Usman Pharmacy', 'Shop 1, Saddar', 1, 1, 500, 1), "
                   "(2, 'O''Brien Medicos', 'Shop 2, Latifabad', 2, 1, 350, 1), "
                   "(3, 'Small Clinic', 'Shop 3, Latifabad', 2, 1, 3, 1), "
                   "(4, 'Ghazi Clinic', 'Shop 4, Latifabad', 2, 1, 40, 1), "
                   "(5, 'Far Away Store', 'Shop 5, Qasimabad', 3, 2, 900, 1), "
                   "(6, 'Counter Sales', 'Shop 6, Saddar', 1, 1, 100, 0), "
                   "(7, 'Hirabad Chemist', 'Shop 7, Hirabad', 5, 2, 0, 1), "
                   "(8, 'Autobhan Store', 'Shop 8, Autobhan', 9, 2, 0, 1), "
                   "(9, 'Kohsar Store', 'Shop 9, Kohsar', 4, 2, 0, 1), "
                   "(10, 'Lost Area Store', 'Shop 10', 77, 3, 0, 1)");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Asif Ali'), (2, 'Bilal')");
        exec(db(), "INSERT INTO SRep (SRID, Name, Code) VALUES (1, 'Dr. Kamal', 'MR01'), (2, 'Dr. Mir', 'K9')");
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz'), (2, 'Abbott')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp) VALUES (1, 'A1', 'Amoxil', 1), (2, 'P1', 'Panadol', 2)");
        // 101 open; 102 paid in full; 103 open, the customer's latest; 104 outside the
        // areas; 105 open, with a receipt on the same reference that is not its own row.
        invoice(101, 1, 1, 1, 1, {{"A1", 4, 1000}});
        invoice(102, 2, 2, 1, 1, {{"P1", 2, 500}});
        invoice(103, 1, 1, 1, 2, {{"A1", 1, 250}});
        invoice(104, 5, 3, 1, 1, {{"A1", 1, 90}});
        invoice(105, 2, 2, 2, 1, {{"P1", 3, 300}});
        ledger(1, 1, 101, 1000, 0, 200, 800);
        ledger(1, 2, 102, 500, 0, 500, 0);
        ledger(2, 1, 103, 250, 70, 50, 1000);
        ledger(1, 5, 104, 90, 0, 0, 90);
        // Invoice 105 has two CustAcc rows with RefNo 105; the selection must take the one whose
        // BillTot is 300.
        ledger(2, 2, 105, 0, 0, 25, 999); // a receipt: BillTot 0, not the invoice's row
        ledger(3, 2, 105, 300, 0, 0, 300);
    }

    void theSelectionCountsEveryInvoiceAndTakesItsOwnLedgerRow() {
        // Invoice 104 drops out because area 3 is not ticked, leaving four invoices numbered 1 to
        // 4 in invoice order.
        const QList<RecoveryInvoice> sel = RecoveryInvoices(db(), areasOneAndTwo());
        QCOMPARE(sel.size(), 4);
        QList<QList<double>> got;
        for (const RecoveryInvoice& r : sel)
            got << QList<double>{double(r.serial), double(r.invoice), double(r.area), double(r.customer), r.billTot,
                                 r.credit, r.debit, r.balance, double(r.open())};
        // Invoice 102 stays in the list with balance 0 and open() false; for 105 the receipt row
        // (debit 25, balance 999) is skipped.
        QCOMPARE(got, (QList<QList<double>>{{1, 101, 1, 1, 1000, 0, 200, 800, 1},
                                             {2, 102, 2, 2, 500, 0, 500, 0, 0},
                                             {3, 103, 1, 1, 250, 70, 50, 1000, 1},
                                             {4, 105, 2, 2, 300, 0, 0, 300, 1}}));
        QCOMPARE(sel[3].name, QString("O'Brien Medicos"));
        // Default criteria tick no area, so nothing is selected.
        QVERIFY(RecoveryInvoices(db(), DebtorCriteria{}).isEmpty()); // no area, no statement
        // Whether there is anything to print, without reading the selection.
        DebtorCriteria none = areasOneAndTwo();
        none.invoiceFrom = 900;
        none.invoiceTo = 905;
        DebtorCriteria nobody = areasOneAndTwo();
        nobody.areas = {99}; // no customer lives there
        // AnyRecoveryInvoice gives the same yes or no as a non-empty selection: an empty invoice
        // range, an area with no customers and no areas all give false.
        QVERIFY(AnyRecoveryInvoice(db(), areasOneAndTwo()));
        QVERIFY(!AnyRecoveryInvoice(db(), none));
        QVERIFY(!AnyRecoveryInvoice(db(), nobody));
        QVERIFY(!AnyRecoveryInvoice(db(), DebtorCriteria{}));
    }

    void dotMatrixFormsMatchTheirGoldenBytes() {
        const DebtorCriteria c = areasOneAndTwo();
        const QByteArray slip = RecoverySlipText(heading(), c, RecoveryInvoices(db(), c));
        const QByteArray list = DebtorListText(heading(), c, Debtors(db(), c));
        // Setting QUILLA_WRITE_GOLDEN rewrites the golden files from the current output before the
        // comparison, so in that run the comparison cannot fail.
        if (qEnvironmentVariableIsSet("QUILLA_WRITE_GOLDEN")) {
            for (const auto& [name, bytes] : {std::pair{"recovery_slip.prn", slip}, std::pair{"debtor_list.prn", list}}) {
                QFile f(QStringLiteral(QUILLA_SOURCE_DIR "/tests/golden/") + name);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        QCOMPARE(slip, golden("recovery_slip.prn"));
        QCOMPARE(list, golden("debtor_list.prn"));
        // The business name's ESC @ reached neither form.
        QVERIFY(!slip.contains("\x1b@") && !list.contains("\x1b@"));
    }

    // Every area of the city ticked: the "AREAS SELECTED" line wraps at the printer's 135
    // columns, each area whole, every one of them printed.
    void manyAreasWrapAtThePrintersWidth() {
        DebtorCriteria c = areasOneAndTwo();
        // 58 more captions, every seventh a long one, push the areas line well past one printed
        // line.
        for (int a = 3; a <= 60; ++a)
            c.areaItems << QString("%1   %2").arg(a).arg(a % 7 == 0 ? "NORTH NAZIMABAD BLOCK H EXTENSION" : "CANTONMENT");
        for (const QByteArray& form : {RecoverySlipText(heading(), c, RecoveryInvoices(db(), c)),
                                       DebtorListText(heading(), c, Debtors(db(), c))}) {
            const QList<QByteArray> lines = form.split('\n');
            int first = -1, last = -1;
            for (int i = 0; i < lines.size(); ++i) {
                // The control bytes are removed before measuring, because only printing characters
                // take up the 135 columns.
                QVERIFY2(QByteArray(lines[i]).replace("\r", "").replace("\x0f", "").replace("\x12", "").size() <= 135,
                         lines[i].constData());
                // The block starts at the "AREAS SELECTED : " label (17 characters), and
                // continuation lines are indented by the same 17 spaces. Any other line ends it.
                if (lines[i].startsWith("AREAS SELECTED : "))
                    first = last = i;
                else if (first >= 0 && last == i - 1 && lines[i].startsWith(QByteArray(17, ' ')))
                    last = i;
            }
            // More than three lines, so the wrapping is actually exercised.
            QVERIFY(first >= 0 && last > first + 2);
            QByteArray areas;
            for (int i = first; i <= last; ++i)
                areas += lines[i].mid(17).trimmed() + (i < last ? " " : "");
            QCOMPARE(QString::fromLatin1(areas).simplified(), c.areaText().simplified());
            for (int i = first; i < last; ++i) // broken after a comma: no area split in two
                QVERIFY2(lines[i].trimmed().endsWith(','), lines[i].constData());
        }
    }

    void slipWorkRowsKeepBalancesOnTheLatestInvoice() {
        const QList<QVariantList> expected{
            // SNO, area, CID, name, invoice, BillTot, Rec, PrevB, TotB
            {1.0, 1.0, 1.0, "Usman Pharmacy", 101.0, 1000.0, 200.0, 0.0, 0.0},
            {3.0, 1.0, 1.0, "Usman Pharmacy", 103.0, 250.0, 50.0, 800.0, 500.0},
            {4.0, 2.0, 2.0, "O'Brien Medicos", 105.0, 300.0, 0.0, 0.0, 350.0},
            {5.0, 2.0, 4.0, "Ghazi Clinic", 0.0, 0.0, 0.0, 0.0, 40.0}};
        // SaleSummary's Profit column holds the area here, as the expected rows show.
        const QString select = "SELECT SNO, Profit, CID, Name, Invno, BillTot, Rec, PrevB, TotB FROM SaleSummary "
                               "WHERE CompN = ? ORDER BY SNO";
        // Without the general flag there are four rows: 101, then 103 carrying the customer's
        // balances, then 105, then Ghazi Clinic (balance 40, no invoice). Paid invoice 102 and
        // Small Clinic (3) are left out. For Usman Pharmacy, 101 gets PrevB 800 from its own row
        // but TotB 0, while the latest invoice 103 gets PrevB 800 and TotB 500, the customer's
        // balance.
        QCOMPARE(WriteRecoverySummary(db(), "WS1", areasOneAndTwo(), false), 4);
        QCOMPARE(test::ResultRows(db(), select, {"WS1"}), expected);
        QCOMPARE(test::ResultRows(db(), "SELECT Address FROM SaleSummary WHERE CompN = 'WS1' AND CID = 4"),
                 (QList<QVariantList>{{"Shop 4, Latifabad"}}));
        // The general report lists every customer of the areas without an open invoice,
        // whatever the balance; another workstation's rows stay as they were.
        QCOMPARE(WriteRecoverySummary(db(), "WS2", areasOneAndTwo(), true), 5);
        QCOMPARE(test::ResultRows(db(), select, {"WS2"}).value(3), (QVariantList{5.0, 2.0, 3.0, "Small Clinic", 0.0, 0.0, 0.0, 0.0, 3.0}));
        QCOMPARE(test::ResultRows(db(), select, {"WS2"}).value(4), (QVariantList{6.0, 2.0, 4.0, "Ghazi Clinic", 0.0, 0.0, 0.0, 0.0, 40.0}));
        // Writing WS2's rows left WS1's rows untouched.
        QCOMPARE(test::ResultRows(db(), select, {"WS1"}), expected);
        // The general report prints only totals above 5, by address.
        const PreparedReport general = RecoveryGeneralReport("WS2", areasOneAndTwo());
        // Columns are CID, name, address, BillTot, Rec, PrevB, TotB. The 101 row (TotB 0) and
        // Small Clinic (3) fall under the cut-off.
        QCOMPARE(test::ResultRows(db(), general.sql, general.values),
                 (QList<QVariantList>{{1.0, "Usman Pharmacy", "Shop 1, Saddar", 250.0, 50.0, 800.0, 500.0},
                                      {2.0, "O'Brien Medicos", "Shop 2, Latifabad", 300.0, 0.0, 0.0, 350.0},
                                      {4.0, "Ghazi Clinic", "Shop 4, Latifabad", 0.0, 0.0, 0.0, 40.0}}));
    }

    void debtorsExcludeEveryoneInvoicedInTheRange() {
        const QList<Debtor> debtors = Debtors(db(), areasOneAndTwo());
        QList<int> ids;
        for (const Debtor& d : debtors)
            ids << d.customer;
        // 1 and 2 were invoiced (2's invoice 102 is paid); 3, 4 and the cash customer owe.
        QCOMPARE(ids, (QList<int>{3, 4, 6}));
        WriteDebtorList(db(), "WS1", debtors);
        // A General row for another workstation must survive WS1's write and stay out of WS1's
        // statement.
        exec(db(), "INSERT INTO General (SNO, Des, CompN) VALUES (1, 'other', 'WS2')");
        const Statement list = DebtorListStatement("WS1");
        // The rows are ordered by address, so Shop 3 comes before Shop 4 and Shop 6.
        QCOMPARE(test::ResultRows(db(), list.sql, list.values),
                 (QList<QVariantList>{{3.0, "Small Clinic", "Shop 3, Latifabad", 3.0},
                                      {4.0, "Ghazi Clinic", "Shop 4, Latifabad", 40.0},
                                      {6.0, "Counter Sales", "Shop 6, Saddar", 100.0}}));
        QCOMPARE(data::CountRows(db(), "General", "CompN = 'WS2'"), 1);
        // An invoice without a customer hides nobody.
        exec(db(), "DELETE FROM InvM WHERE InvNo = 104");
        // The replacement header has only a date and no customer, so the range now holds an
        // invoice that matches nobody.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (104, ?, NULL)", {kDay});
        QCOMPARE(Debtors(db(), areasOneAndTwo()).size(), 3);
    }

    void cashReceivedTakesTheCustomersOwnArea() {
        // Customer 10's area 77 has no Area row, so its area prints as null instead of the row
        // being lost.
        ledger(10, 10, 0, 0, 0, 75, 0, 1);              // cash received, customer of an unknown area
        ledger(11, 4, 0, 0, 0, 60, 0, 1);               // cash received
        ledger(12, 4, 0, 0, 0, 45, 0, 2);               // another salesman's
        ledger(13, 4, 0, 0, 0, 30, 0, 1, kDay.addMonths(2)); // outside the period
        CashReceivedCriteria c;
        c.salesman = 1;
        c.from = kDay.addDays(-1);
        c.to = kDay.addDays(1);
        // Salesman 1 from the 4th to the 6th: Entry 12 (salesman 2) and Entry 13 (two months
        // later) are left out. So are the invoice rows, whose BillTot is above 0.
        Statement s = CashReceivedStatement(c);
        // Dat, CID, Name, area (the customer's own; none for an unknown one), Details, USR, Net.
        QCOMPARE(test::ResultRows(db(), s.sql, s.values),
                 (QList<QVariantList>{{"2026-03-05", 2.0, "O'Brien Medicos", "Latifabad", "Entry 2", "Admin", 25.0},
                                      {"2026-03-05", 4.0, "Ghazi Clinic", "Latifabad", "Entry 11", "Admin", 60.0},
                                      {"2026-03-05", 10.0, "Lost Area Store", "<null>", "Entry 10", "Admin", 75.0}}));
        c.withInvoices = true;
        s = CashReceivedStatement(c);
        // With the recovery on invoices: 101's 200, 102's 500 and 103's 50 join.
        double total = 0;
        // The last column is the amount; 104's row adds nothing because its debit is 0. Total 25 +
        // 60 + 75 + 200 + 500 + 50 = 910.
        for (const QVariantList& r : test::ResultRows(db(), s.sql, s.values))
            total += r.last().toDouble();
        QCOMPARE(total, 25.0 + 60.0 + 75.0 + 200.0 + 500.0 + 50.0);
    }

    void personSaleLinesAndTheirCriteria() {
        invoice(201, 7, 5, 2, 1, {{"A1", 2, 20}});
        invoice(202, 8, 9, 2, 1, {{"P1", 3, 30}});
        invoice(203, 9, 4, 2, 1, {{"P1", 5, 50}});
        invoice(204, 2, 3, 2, 1, {{"A1", 7, 70}});
        // A return numbered 1, for salesman 2 in area 5, sold to customer 7.
        invoice(1, 7, 5, 2, 1, {{"A1", 1, 10}}, true);
        auto invoices = [&](const PersonSaleCriteria& c) {
            QList<double> out;
            const Statement s = PersonSaleStatement(c);
            for (const QVariantList& r : test::ResultRows(db(), s.sql, s.values))
                out << r.value(1).toDouble() << r.value(5).toDouble();
            return out;
        };
        PersonSaleCriteria c;
        // The default criteria pick a salesman, so id 2 selects the documents with SMID 2.
        c.id = 2;
        // Sales in document order, then the return (negative).
        QCOMPARE(invoices(c), (QList<double>{105, 3, 201, 2, 202, 3, 203, 5, 204, 7, 1, -1}));
        c.withReturns = false;
        QCOMPARE(invoices(c), (QList<double>{105, 3, 201, 2, 202, 3, 203, 5, 204, 7}));
        // Areas 3, 5 and 9 ticked: the document's area decides.
        c.areas = QList<int>{3, 5, 9};
        c.areaItems = {"3   QASIMABAD", "5   HIRABAD", "9   AUTOBHAN"};
        // 204 goes to customer 2 of area 2 but was written in area 3, so it is kept; 203 (area 4)
        // and 105 (area 2) drop out. The return is already excluded because withReturns is still
        // false.
        QCOMPARE(invoices(c), (QList<double>{201, 2, 202, 3, 204, 7}));
        c.company = 1;
        // Company 1 owns A1 only, so the P1 invoice 202 goes.
        QCOMPARE(invoices(c), (QList<double>{201, 2, 204, 7}));
        const QStringList h = PersonSaleHeadings(c);
        // The area heading joins the captions with a comma and two spaces.
        QCOMPARE(h.value(3), QString("Area : 3   QASIMABAD,  5   HIRABAD,  9   AUTOBHAN"));
        QCOMPARE(h.value(4), QString("Sale Only"));
        // The representative filters on his own id and the document's area.
        PersonSaleCriteria r;
        r.person = Person::Representative;
        r.id = 2;
        // Only invoice 103 has SRID 2.
        QCOMPARE(invoices(r), (QList<double>{103, 1}));
        QCOMPARE(PersonSaleHeadings(r).mid(0, 4),
                 (QStringList{"Sale Rep. : ", "Company : All", " ", "Areas : All"}));
        // Nobody chosen: an empty list, not a failing statement.
        r.id = -1;
        QVERIFY(invoices(r).isEmpty());
        // Loose units count as fractions of the pack: the sale line's, the item's for a
        // return (the return of 204 by then holds 1 pack and 5 of the item's 10 units).
        exec(db(), "UPDATE Stock SET Pack = 10 WHERE Code = 'A1'");
        // 204's line: 7 packs plus 3 loose units of this line's pack of 4 gives 7.75. The return
        // takes A1's stock pack of 10: -(1 + 5/10) = -1.5.
        exec(db(), "UPDATE Invoice SET Unt = 3, Pack = 4 WHERE InvNo = 204");
        exec(db(), "UPDATE InvoiceR SET Unt = 5 WHERE InvNo = 1");
        c = PersonSaleCriteria{};
        c.id = 2;
        QCOMPARE(invoices(c), (QList<double>{105, 3, 201, 2, 202, 3, 203, 5, 204, 7.75, 1, -1.5}));
    }

    // The report command: the dot-matrix bytes with --text, the page report's rows with
    // --xlsx, and the criteria it refuses.
    void theCommandWritesTheForms() {
        exec(db(), "INSERT INTO Info (Nbr, Valu) VALUES (1, 'Al-Noor'), (2, 'Shop 14'), (3, 'Tower Road'), (4, 'Ph: 022')");
        t->close();
        QTemporaryDir dir;
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.start(qEnvironmentVariable("QUILLA_BIN"),
                    QStringList{"report"} + args + QStringList{"--database", t->url(), "--settings-root", dir.path()});
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
        };
        const QString prn = dir.filePath("slip.prn");
        // The slip is written as dot-matrix text with --text to a file; exit code 0 means it was
        // written.
        auto [code, err] = run({"recovery-slip", "--set", "areas=1,2", "--set", "inv-from=101", "--set", "inv-to=105", "--text", prn});
        QVERIFY2(code == 0, qPrintable(err));
        QFile f(prn);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\x0f\x0e" "Al-Noor\r\n"));
        // Each open invoice prints one bordered row; the paid invoice 102 prints none.
        QVERIFY(bytes.contains("|101      1000.00      0.00  1000.00      800.00 |\r\n"));
        QVERIFY(bytes.contains("|105       300.00      0.00   300.00      300.00 |\r\n"));
        QVERIFY(!bytes.contains("|102"));
        // A range without an invoice: said, and nothing written.
        std::tie(code, err) = run({"recovery-slip", "--set", "areas=1,2", "--set", "inv-from=900", "--set", "inv-to=905",
                                   "--pdf", dir.filePath("none.pdf")});
        // Exit code 1 means the criteria were valid but selected nothing, and no file is created.
        QCOMPARE(code, 1);
        QVERIFY2(err.contains("No record Found"), qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath("none.pdf")));

        const QString book = dir.filePath("debtors.xlsx");
        std::tie(code, err) = run({"debtor-list", "--set", "areas=1,2", "--set", "inv-from=101", "--set", "inv-to=105", "--xlsx", book});
        QVERIFY2(code == 0, qPrintable(err));
        const test::XlsxContent x = test::ReadXlsxTable(book);
        QStringList header;
        for (const test::XlsxCell& c : x.rows.value(0))
            header << c.text;
        QCOMPARE(header, (QStringList{"C.Code", "Name", "Address", "Balance"}));
        // A header row plus the three debtors.
        QCOMPARE(x.rows.size(), 1 + 3);
        QCOMPARE(x.rows.value(1).value(1).text, QString("Small Clinic")); // by address: Shop 3 first

        std::tie(code, err) = run({"salesman-sale", "--set", "salesman=7", "--pdf", dir.filePath("s.pdf")});
        // Exit code 2 is for criteria that cannot be used: an unknown salesman, company or area,
        // or a form that has no dot-matrix layout.
        QCOMPARE(code, 2);
        QVERIFY2(err.contains("The selected Salesman does not exists"), qPrintable(err));
        std::tie(code, err) = run({"salesman-sale", "--set", "salesman=1", "--set", "company=99", "--pdf", dir.filePath("s.pdf")});
        QCOMPARE(code, 2);
        QVERIFY2(err.contains("there is no company 99"), qPrintable(err));
        std::tie(code, err) = run({"recovery-slip", "--set", "areas=1,42", "--pdf", dir.filePath("r.pdf")});
        QCOMPARE(code, 2);
        QVERIFY2(err.contains("there is no area 42"), qPrintable(err));
        std::tie(code, err) = run({"salesman-sale", "--set", "salesman=1", "--text", dir.filePath("s.prn")});
        QCOMPARE(code, 2);
        QVERIFY2(err.contains("no dot-matrix form"), qPrintable(err));
        t->reopen();
    }
};

QUILLA_DB_TEST_MAIN(TestRecovery)
#include "test_recovery.moc"
