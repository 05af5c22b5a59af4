// The demo business on both servers: its documents, ledgers, balances and stock agree
// with one another, it covers what the windows need, and it is deterministic.

#include "data/balances.h"
#include "data/demo/demo_data.h"
#include "data/lookups.h"
#include "data/password_hash.h"
#include "support/test_database.h"

using namespace quilla;
using quilla::test::exec;

namespace {

// Builds one demo business into a fresh test database and checks it from several sides. Every
// detail line must have its header and every document its ledger row, and each stored customer and
// supplier balance must equal a sum recomputed in SQL from its ledger. Each item's stock must
// equal its opening values plus its movements, and the data must reach every date window and table
// the checks name. All slots share the database filled once in initTestCase, and QtTest runs them
// in declaration order, so the last slot, which regenerates it, finishes by restoring the seed-7
// business. kToday pins the generator's today so date checks don't move with the clock.
const QDate kToday(2026, 6, 15);

// Options shared by every generation here: 300 invoices, a fixed today and password, and a seed
// that defaults to 7. refusesDocumentsUnlessForced passes 99 to get a different business, and
// everyLineHasItsHeader counts InvM rows against the 300.
data::DemoOptions small(quint64 seed = 7) {
    data::DemoOptions o;
    o.invoices = 300;
    o.seed = seed;
    o.today = kToday;
    o.password = "s3cret";
    return o;
}

// Returns the first column of the query's first row as an int; every caller passes a count(*)
// query, some with bound values for its placeholders.
int count(data::Database& db, const QString& sql, const QVariantList& values = {}) {
    return db.value(sql, values).toInt();
}

// A digest of what was generated, to tell two runs apart.
QString digest(data::Database& db) {
    // Eight aggregates, each printed with two decimals and joined by '|', so two runs that
    // generate different counts or amounts give different strings, while a run that reproduces the
    // data gives an equal one.
    QStringList parts;
    for (const char* sql :
         {"SELECT count(*) FROM Invoice", "SELECT sum(Net) FROM Invoice", "SELECT sum(Qty) FROM Purchase",
          "SELECT sum(Balance) FROM Customer", "SELECT sum(Qty) FROM Stock", "SELECT max(Name) FROM Customer",
          "SELECT sum(Amount) FROM Exp", "SELECT sum(Bal) FROM BStat"})
        parts << QString::number(db.value(sql).toDouble(), 'f', 2);
    return parts.join('|');
}

} // namespace

// The fixture lives for the whole case rather than per slot, so every slot reads the one generated
// business.
class TestDemoData : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    data::Database& db() { return t->db(); }

private Q_SLOTS:
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        // Succeeds without force on the fresh database; a second unforced call throws, as the last
        // slot checks.
        data::GenerateDemoData(db(), small());
    }
    // Drops the database fixture after the last slot has run.
    void cleanupTestCase() { t.reset(); }

    void everyLineHasItsHeader() {
        // Each query counts orphans: lines without a header, headers without lines, lines whose
        // item is not in Stock, and invoices whose customer is missing; the failing SQL becomes
        // the message.
        const char* orphans[] = {
            "SELECT count(*) FROM Invoice l WHERE NOT EXISTS (SELECT 1 FROM InvM m WHERE m.InvNo = l.InvNo)",
            "SELECT count(*) FROM InvoiceR l WHERE NOT EXISTS (SELECT 1 FROM InvR m WHERE m.InvNo = l.InvNo)",
            "SELECT count(*) FROM Purchase l WHERE NOT EXISTS (SELECT 1 FROM PurchM m WHERE m.CRD = l.CRD)",
            "SELECT count(*) FROM PReturn l WHERE NOT EXISTS (SELECT 1 FROM PRetM m WHERE m.CRD = l.CRD)",
            "SELECT count(*) FROM InvM m WHERE NOT EXISTS (SELECT 1 FROM Invoice l WHERE l.InvNo = m.InvNo)",
            "SELECT count(*) FROM Invoice l WHERE NOT EXISTS (SELECT 1 FROM Stock s WHERE s.Code = l.Code)",
            "SELECT count(*) FROM InvM m WHERE NOT EXISTS (SELECT 1 FROM Customer c WHERE c.CID = m.CID)",
        };
        for (const char* sql : orphans)
            QVERIFY2(count(db(), sql) == 0, sql);
        QCOMPARE(count(db(), "SELECT count(*) FROM InvM"), 300);
        // More than five lines per invoice on average, so 300 headers carry over 1500 lines.
        QVERIFY(count(db(), "SELECT count(*) FROM Invoice") > 300 * 5);
    }

    // Sums are compared within 0.011, a cent of rounding plus float error. Each pricing field must
    // also be used by some row, so the arithmetic cannot hold only because the fields are all
    // zero.
    void invoiceTotalsAddUp() {
        // Total is the sum of the lines; Net is Total less the invoice discount.
        QCOMPARE(count(db(), "SELECT count(*) FROM InvM m WHERE abs(m.Total - "
                             "(SELECT sum(Net) FROM Invoice l WHERE l.InvNo = m.InvNo)) > 0.011"), 0);
        // For example, Total 100.00 and DiscAmount 7.50 must give Net 92.50.
        QCOMPARE(count(db(), "SELECT count(*) FROM Invlog WHERE abs(Total - DiscAmount - Net) > 0.011"), 0);
        // Both discount types occur with a nonzero discount.
        QVERIFY(count(db(), "SELECT count(*) FROM InvM WHERE DiscType = 1 AND Disc > 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM InvM WHERE DiscType = 0 AND Disc > 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM Invoice WHERE Unt > 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM Invoice WHERE Bon > 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM Invoice WHERE Disc > 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM Invoice WHERE Stax > 0") > 0);
        // Some documents are booked to another area than their customer's, so reports by
        // the customer's area and by the booked area differ.
        QVERIFY(count(db(), "SELECT count(*) FROM InvM m JOIN Customer c ON c.CID = m.CID WHERE m.TAr <> c.AID") > 0);
        // Over 250 of the 300 invoices keep the customer's own area, so the mismatch above is the
        // exception.
        QVERIFY(count(db(), "SELECT count(*) FROM InvM m JOIN Customer c ON c.CID = m.CID WHERE m.TAr = c.AID") > 250);
    }

    // Each document must match exactly one ledger row (the count <> 1 catches both missing and
    // duplicate rows), with amounts within half a cent.
    void ledgersAgreeWithDocuments() {
        // One ledger row per credit invoice with its bill and the amount received; none
        // for cash customers.
        QCOMPARE(count(db(), "SELECT count(*) FROM InvM m JOIN Customer c ON c.CID = m.CID WHERE c.Typ <> 0 "
                             "AND (SELECT count(*) FROM CustAcc a WHERE a.CID = m.CID AND a.Loc = 1 "
                             "AND a.RefNo = m.InvNo AND abs(a.BillTot - m.Net) < 0.005 "
                             "AND abs(a.Debit - m.Rec) < 0.005) <> 1"), 0);
        // Cash customers (Typ 0) have no ledger rows at all; the next check makes sure such
        // customers do have invoices, so this one is not passed vacuously.
        QCOMPARE(count(db(), "SELECT count(*) FROM CustAcc a JOIN Customer c ON c.CID = a.CID WHERE c.Typ = 0"), 0);
        QVERIFY(count(db(), "SELECT count(*) FROM InvM m JOIN Customer c ON c.CID = m.CID WHERE c.Typ = 0") > 0);
        // A return's row keeps the returned value as its bill total; what comes off the
        // account is at most that, and less where part was paid back in cash.
        QCOMPARE(count(db(), "SELECT count(*) FROM InvR r WHERE (SELECT count(*) FROM CustAcc a WHERE "
                             "a.CID = r.CID AND a.Loc = 2 AND a.RefNo = r.InvNo AND abs(a.BillTot - "
                             "(SELECT sum(Net) FROM InvoiceR l WHERE l.InvNo = r.InvNo)) < 0.011 "
                             "AND a.Ret > 0 AND a.Ret <= a.BillTot) <> 1"), 0);
        // Both cases occur: a return partly paid in cash, with Ret more than half a unit below
        // BillTot, and one taken wholly off the account.
        QVERIFY(count(db(), "SELECT count(*) FROM CustAcc WHERE Loc = 2 AND Ret < BillTot - 0.5") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM CustAcc WHERE Loc = 2 AND Ret = BillTot") > 0);
        // Every purchase header has one supplier bill row (Loc 1) whose total equals its lines'
        // Net.
        QCOMPARE(count(db(), "SELECT count(*) FROM PurchM m WHERE (SELECT count(*) FROM SuppAcc a WHERE "
                             "a.SID = m.SID AND a.Loc = 1 AND a.RefNo = m.CRD AND abs(a.BillTot - "
                             "(SELECT sum(Net) FROM Purchase l WHERE l.CRD = m.CRD)) < 0.011) <> 1"), 0);
        QCOMPARE(count(db(), "SELECT count(*) FROM PRetM m WHERE (SELECT count(*) FROM SuppAcc a WHERE "
                             "a.SID = m.SID AND a.Loc = 2 AND a.RefNo = m.CRD AND abs(a.BillTot - "
                             "(SELECT sum(Net) FROM PReturn l WHERE l.CRD = m.CRD)) < 0.011 "
                             "AND a.Ret > 0 AND a.Ret <= a.BillTot) <> 1"), 0);
        QVERIFY(count(db(), "SELECT count(*) FROM SuppAcc WHERE Loc = 2 AND Ret < BillTot - 0.5") > 0);
        // Opening-balance rows and Loc 0 debits exist, so the Loc 0 term of the balance sums is
        // exercised.
        QVERIFY(count(db(), "SELECT count(*) FROM CustAcc WHERE Details = 'Opening Balance'") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM CustAcc WHERE Loc = 0 AND Debit > 0") > 0);
    }

    void balancesAreTheLedgerSums() {
        // The rule added up here on its own, by the kind of row: bills (Loc 1) add their
        // total less what was received at once, returns (Loc 2) take off Ret, the part
        // that came off the account, and the other rows add Credit less Debit (for a
        // supplier the other way round).
        const QString customerSum =
            "(SELECT COALESCE(SUM(BillTot - Debit), 0) FROM CustAcc a WHERE a.CID = c.CID AND a.Loc = 1)"
            " + (SELECT COALESCE(SUM(Credit - Debit), 0) FROM CustAcc a WHERE a.CID = c.CID AND a.Loc = 0)"
            " - (SELECT COALESCE(SUM(Ret), 0) FROM CustAcc a WHERE a.CID = c.CID AND a.Loc = 2)";
        // For example, a supplier bill of 1000 with 400 paid at once, a Loc 0 row with Credit 100
        // and a return with Ret 50 leave 1000 − 400 − 100 − 50 = 450.
        const QString supplierSum =
            "(SELECT COALESCE(SUM(BillTot - Credit), 0) FROM SuppAcc a WHERE a.SID = s.SID AND a.Loc = 1)"
            " + (SELECT COALESCE(SUM(Debit - Credit), 0) FROM SuppAcc a WHERE a.SID = s.SID AND a.Loc = 0)"
            " - (SELECT COALESCE(SUM(Ret), 0) FROM SuppAcc a WHERE a.SID = s.SID AND a.Loc = 2)";
        // A Loc outside 0 to 2 would fall outside all three subqueries, so these counts keep the
        // sums complete.
        QCOMPARE(count(db(), "SELECT count(*) FROM CustAcc WHERE Loc NOT IN (0, 1, 2)"), 0);
        QCOMPARE(count(db(), "SELECT count(*) FROM SuppAcc WHERE Loc NOT IN (0, 1, 2)"), 0);
        // The customer's balance is the sum to a whole number, the last running balance
        // and QcBal the sum itself; the supplier keeps the full value.
        QCOMPARE(count(db(), "SELECT count(*) FROM Customer c WHERE abs(c.Balance - (" + customerSum + ")) > 0.501"), 0);
        // The latest row, ordered by date, then Entry, then SNO, must carry the unrounded sum;
        // customers with no ledger rows are skipped, as the subquery would give NULL.
        QCOMPARE(count(db(), "SELECT count(*) FROM Customer c WHERE EXISTS (SELECT 1 FROM CustAcc a WHERE a.CID = c.CID) "
                             "AND abs((SELECT a.Balance FROM CustAcc a WHERE a.CID = c.CID ORDER BY a.Dat DESC, "
                             "a.Entry DESC, a.SNO DESC LIMIT 1) - (" + customerSum + ")) > 0.005"), 0);
        QCOMPARE(count(db(), "SELECT count(*) FROM Customer c JOIN QcBal q ON q.CID = c.CID "
                             "WHERE abs(q.Bal - (" + customerSum + ")) > 0.005"), 0);
        // Suppliers are held to half a cent, since their balance keeps the full value.
        QCOMPARE(count(db(), "SELECT count(*) FROM Supplier s WHERE abs(s.Balance - (" + supplierSum + ")) > 0.005"), 0);
        // Returns partly paid in cash belong to customers and suppliers that keep accounts.
        QVERIFY(count(db(), "SELECT count(*) FROM CustAcc a JOIN Customer c ON c.CID = a.CID "
                            "WHERE a.Loc = 2 AND a.Ret < a.BillTot - 0.5 AND c.Typ <> 0") > 0);
        // More than ten nonzero balances keep the equalities above from passing on all-zero data.
        QVERIFY(count(db(), "SELECT count(*) FROM Customer WHERE Balance <> 0") > 10);
    }

    // Recomputing every customer's balance must leave the digest unchanged, and the digest
    // includes the summed Customer.Balance, so the generator stored what CustomerBalance computes.
    void storedBalancesAreTheRecomputedOnes() {
        const QString before = digest(db());
        QSqlQuery ids = db().run("SELECT CID FROM Customer ORDER BY CID");
        // Collecting the ids first means no result set is open while CustomerBalance runs its own
        // statements.
        QList<int> cids;
        while (ids.next())
            cids << ids.value(0).toInt();
        for (int cid : cids)
            data::CustomerBalance(db(), cid);
        QCOMPARE(digest(db()), before);
        // QcBal holds the unrounded sum and Balance the rounded one, so they differ by at most
        // half a unit.
        QCOMPARE(count(db(), "SELECT count(*) FROM Customer c JOIN QcBal q ON q.CID = c.CID "
                             "WHERE abs(c.Balance - q.Bal) > 0.5"), 0);
        // Running balances end where the party's balance stands.
        QCOMPARE(count(db(), "SELECT count(*) FROM Supplier s WHERE abs(s.Balance - (SELECT a.Balance FROM "
                             "SuppAcc a WHERE a.SID = s.SID ORDER BY a.Dat DESC, a.Entry DESC, a.SNO DESC "
                             "LIMIT 1)) > 0.001"), 0);
    }

    void stockAgreesWithMovements() {
        // Qty must equal OpQty, plus OpUnit divided by Pack (Pack taken as 1 when not positive),
        // plus the summed PQ − PRt − SQ + RQ + TRI − TRO. For example, OpQty 10, OpUnit 24, Pack
        // 12 and movements of 3 give 15.
        QCOMPARE(count(db(),
                       "SELECT count(*) FROM Stock s WHERE abs(s.Qty - (COALESCE(s.OpQty,0) + "
                       "COALESCE(s.OpUnit,0) / (CASE WHEN s.Pack > 0 THEN s.Pack ELSE 1 END) + "
                       "COALESCE((SELECT sum(PQ - PRt - SQ + RQ + TRI - TRO) FROM QStockTransaction q "
                       "WHERE q.Code = s.Code), 0))) > 0.0001"), 0);
        // Bonus follows the same pattern with the bonus columns and no unit term.
        QCOMPARE(count(db(),
                       "SELECT count(*) FROM Stock s WHERE abs(s.Bonus - (COALESCE(s.OpBonus,0) + "
                       "COALESCE((SELECT sum(PB - PRB - SB + RB + TRIB - TROB) FROM QStockTransaction q "
                       "WHERE q.Code = s.Code), 0))) > 0.0001"), 0);
    }

    void coversWhatTheWindowsNeed() {
        // Invoices reach back at most thirteen months and end exactly on kToday.
        QVERIFY(db().value("SELECT min(Dat) FROM InvM").toDate() >= kToday.addMonths(-13));
        QCOMPARE(db().value("SELECT max(Dat) FROM InvM").toDate(), kToday);
        // At least one invoice falls in kToday's month and one on or before the end of the
        // previous year.
        QVERIFY(count(db(), "SELECT count(*) FROM InvM WHERE Dat >= ?", {QDate(2026, 6, 1)}) > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM InvM WHERE Dat <= ?", {QDate(2025, 12, 31)}) > 0);
        // At least 25 real areas, each with a short name.
        QVERIFY(count(db(), "SELECT count(*) FROM Area WHERE AID > 0") >= 25);
        QCOMPARE(count(db(), "SELECT count(*) FROM Area WHERE AID > 0 AND (ShortName IS NULL OR ShortName = '')"), 0);
        // Row 0 of each of these tables must exist exactly once.
        for (const char* general : {"SELECT count(*) FROM Area WHERE AID = 0", "SELECT count(*) FROM Regn WHERE RID = 0",
                                    "SELECT count(*) FROM Salesman WHERE SMID = 0", "SELECT count(*) FROM SRep WHERE SRID = 0"})
            QVERIFY2(count(db(), general) == 1, general);
        QVERIFY(count(db(), "SELECT count(*) FROM Stock WHERE ISNA = 1") > 0);
        // There are expired batches and batches expiring within six months of kToday.
        QVERIFY(count(db(), "SELECT count(*) FROM BatchExpiry WHERE ExpDate < ?", {kToday}) > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM BatchExpiry WHERE ExpDate >= ? AND ExpDate < ?",
                      {kToday, kToday.addMonths(6)}) > 0);
        // Batches are numbered within their item, 1 to n.
        QCOMPARE(count(db(), "SELECT count(*) FROM (SELECT Code FROM BatchExpiry GROUP BY Code "
                             "HAVING min(SNO) <> 1 OR max(SNO) <> count(*) OR count(DISTINCT SNO) <> count(*)) x"), 0);
        // Short-dated batches on both sides of the near-expiry windows, of items in stock and
        // of an item sold out.
        const char* window = "SELECT count(*) FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code "
                             "WHERE b.ExpDate >= ? AND b.ExpDate <= ? AND s.Qty %1 0";
        // Both ends of each window are inclusive; for example, 31 to 60 takes batches expiring
        // from kToday plus 31 through plus 60 days. Each window must hold a batch of an item with
        // positive stock.
        for (const auto& [from, to] : {std::pair{0, 30}, std::pair{31, 60}, std::pair{61, 90}, std::pair{91, 150}})
            QVERIFY2(count(db(), QString(window).arg(">"), {kToday.addDays(from), kToday.addDays(to)}) > 0,
                     qPrintable(QString("in stock, days %1 to %2").arg(from).arg(to)));
        // A batch within 30 days of an item with nothing left (Qty <= 0).
        QVERIFY(count(db(), QString(window).arg("<="), {kToday, kToday.addDays(30)}) > 0);
        // A batch that expired in the last 30 days of an item still in stock.
        QVERIFY(count(db(), QString(window).arg(">"), {kToday.addDays(-30), kToday.addDays(-1)}) > 0);
        // Exactly one batch with this label expires 30 days out and holds more than its item's
        // whole stock.
        QCOMPARE(count(db(), "SELECT count(*) FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code "
                             "WHERE b.Batch = 'SD-2030' AND b.Qty > s.Qty AND b.ExpDate = ?", {kToday.addDays(30)}), 1);
        // Exactly one MonthCrt is open (Clos 0), and it has salary rows.
        QCOMPARE(count(db(), "SELECT count(*) FROM MonthCrt WHERE Clos = 0"), 1);
        QVERIFY(count(db(), "SELECT count(*) FROM MonthSalary m JOIN MonthCrt c ON c.SNO = m.MCNo WHERE c.Clos = 0") > 0);
        QVERIFY(count(db(), "SELECT count(*) FROM EmpPic WHERE FileLength > 0") > 0);
        QCOMPARE(count(db(), "SELECT count(*) FROM DefaultPrinter WHERE Def = 1"), 1);
        // Each of these Info numbers must have exactly one row.
        for (int nbr : {1, 2, 3, 4, 5, 18, 19, 21, 22, 24})
            QVERIFY2(count(db(), "SELECT count(*) FROM Info WHERE Nbr = ?", {nbr}) == 1, qPrintable(QString::number(nbr)));
        QCOMPARE(count(db(), "SELECT count(*) FROM warranty"), 2);
        // Each listed table must be non-empty.
        for (const char* table : {"CrossSale", "CrossPurch", "TransIn", "TransOut", "BStat", "Exp", "FixAss", "Cash", "Advance", "BalSheet"})
            QVERIFY2(count(db(), QString("SELECT count(*) FROM %1").arg(table)) > 0, table);
    }

    void usersHaveHashedPasswordsAndRights() {
        QSqlQuery q = db().run("SELECT Name, PW FROM usr ORDER BY UID");
        int users = 0;
        while (q.next()) {
            ++users;
            // Each stored value is a hash that verifies the generated password and rejects it with
            // a trailing space, so the password check does not ignore trailing spaces.
            QVERIFY(data::IsPasswordHash(q.value(1).toString()));
            QVERIFY(data::VerifyPassword("s3cret", q.value(1).toString()));
            QVERIFY(!data::VerifyPassword("s3cret ", q.value(1).toString()));
        }
        QVERIFY(users >= 2);
        // Eight UsrRight rows per user, and user 1 has all four flags set on all eight.
        QCOMPARE(count(db(), "SELECT count(*) FROM UsrRight"), users * 8);
        QCOMPARE(count(db(), "SELECT count(*) FROM UsrRight WHERE UID = 1 AND Edt = 1 AND Dlt = 1 AND Rpt = 1 AND SV = 1"), 8);
    }

    void refusesDocumentsUnlessForced() {
        const QString before = digest(db());
        // An unforced run on a database that already has documents throws DatabaseError, and the
        // unchanged digest shows the generator wrote nothing first.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, data::GenerateDemoData(db(), small(99)));
        QCOMPARE(digest(db()), before);
        data::DemoOptions forced = small(99);
        forced.force = true;
        // With force the seed-99 business is generated over the existing data.
        data::GenerateDemoData(db(), forced);
        const QString other = digest(db());
        QVERIFY(other != before); // another seed, another business
        forced.seed = 7;
        // Regenerating seed 7 restores the first digest, invoice count included. So the output
        // depends only on the options, and force replaces the data rather than adding to it.
        data::GenerateDemoData(db(), forced);
        QCOMPARE(digest(db()), before); // the same seed, the same business
    }
};

QUILLA_DB_TEST_MAIN(TestDemoData)
#include "test_demo_data.moc"
