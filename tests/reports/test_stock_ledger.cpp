// The stock ledger: packs and loose units with their borrowing rule, the opening stock,
// every movement kind on one date in kind order with its running balance, the closing
// balance agreeing with the stock recount, this workstation's rows, an item without a
// pack size, and the report command.

#include "data/lookups.h"
#include "data/stock_quantity.h"
#include "reports/stock_ledger.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::reports;
using quilla::test::exec;

namespace {

// The period is March 2026, and every movement inside it falls on kDay, so only the kinds' order
// can sort them.
const QDate kFrom(2026, 3, 1), kTo(2026, 3, 31), kDay(2026, 3, 10);

// Balances print as packs, a slash, a space and units, for example "2/ 3".
QString text(const PackUnits& q) { return PackUnitsText(q); }

} // namespace

class TestStockLedger : public test::DatabaseTestCase {
    Q_OBJECT

    LedgerItem item(const QString& code) {
        // qFatal ends the whole test process, not just the running function, when the code is
        // missing.
        const std::optional<LedgerItem> it = LedgerItemOf(db(), code);
        if (!it)
            qFatal("no item %s", qPrintable(code));
        return *it;
    }

private Q_SLOTS:
    void init() {
        // QTest calls init before each test function, so every function starts from these same
        // rows.
        freshDatabase();
        // Pack of 10: 2 packs, 1 bonus pack and 3 units set up (33 units).
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, Pack, Qty, Bonus, OpQty, OpBonus, OpUnit, ISNA) VALUES "
                   "(1, 'AMX', 'Amoxil 250mg', 10, 0, 0, 2, 1, 3, 0), (2, 'PAN', 'Panadol', 12, 0, 0, 5, 0, 0, 0), "
                   "(3, 'NOP', 'Loose powder', 0, 0, 0, 1, 0, 0, 0)");
        // These names, and the supplier names below, are what the ledger shows in its Detail
        // column.
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (1, 'Usman Pharmacy'), (2, 'Ghazi Clinic')");
        exec(db(), "INSERT INTO Supplier (SID, Name) VALUES (1, 'Getz Distributors'), (2, 'Sind Medical')");
        // Before the period: one pack sold, so the opening is 23 units.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (30, '2026-02-15', 1)");
        // This sale is dated before kFrom: 33 units less one pack of 10 leaves 23, the "2/ 3"
        // opening.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (30, 1, 'AMX', 1, 0, 0)");
        // On one day, written in the reverse of the kinds' order.
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Typ, Code, Qty, Bon) VALUES (61, ?, 'Branch B', 'AMX', 1, 0)", {kDay});
        // Two packs and one bonus pack show as "3/ 0" stock in; bonus counts with quantity.
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Qty, Bon) VALUES (51, ?, 'AMX', 2, 1)", {kDay});
        exec(db(), "INSERT INTO PRetM (CRD, Dat, SID) VALUES (41, ?, 2)", {kDay});
        // One pack goes back to supplier 2, "Sind Medical", as the purchase return row.
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty, Bon) VALUES (41, 1, 'AMX', 1, 0)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (31, ?, 1)", {kDay});
        // Only the AMX line belongs to this item's ledger; the PAN line is checked through its
        // closing stock.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (31, 1, 'AMX', 1, 4, 0), "
                   "(31, 2, 'PAN', 3, 0, 0)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID) VALUES (21, ?, 2)", {kDay});
        // Nine loose units come back, written as 0 packs and 9 units.
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (21, 1, 'AMX', 0, 9, 0)");
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID) VALUES (11, ?, 1)", {kDay});
        // 2 packs, 5 units and 1 bonus pack come in as "3/ 5".
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, UNT, Bon) VALUES (11, 1, 'AMX', 2, 5, 1)");
        // The opened pack of the sale: its units are already on the invoice line.
        exec(db(), "INSERT INTO CrossSale (InvNo, Dat, Code, Qty, LUnit) VALUES (31, ?, 'AMX', 1, 4)", {kDay});
        // After the period.
        exec(db(), "INSERT INTO PurchM (CRD, Dat, SID) VALUES (12, '2026-04-02', 1)");
        // This purchase is dated after kTo, so only ledgers running to year end count it.
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, UNT, Bon) VALUES (12, 1, 'AMX', 1, 0, 0)");
    }

    // Each row is a balance, one movement in, one movement out, and the expected text at 10 to a
    // pack. The rows show borrowing while units are negative: 1/ 2 less 25 units is 1/ -23, and
    // three packs are borrowed to give -2/ 7. They show carrying while units exceed the pack: 4 +
    // 27 = 31 units gives 3/ 1. Exactly 10 units stays "0/ 10".
    void packsAndUnits_data() {
        QTest::addColumn<double>("packs");
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("inPacks");
        QTest::addColumn<double>("inUnits");
        QTest::addColumn<double>("outPacks");
        QTest::addColumn<double>("outUnits");
        QTest::addColumn<QString>("balance");
        QTest::newRow("23 units opening") << 0.0 << 0.0 << 2.0 << 3.0 << 0.0 << 0.0 << "2/ 3";
        QTest::newRow("-7 units opening borrows a pack") << 0.0 << 0.0 << 0.0 << -7.0 << 0.0 << 0.0 << "-1/ 3";
        QTest::newRow("sale borrows") << 2.0 << 3.0 << 0.0 << 0.0 << 1.0 << 4.0 << "0/ 9";
        QTest::newRow("return normalises") << 0.0 << 9.0 << 0.0 << 9.0 << 0.0 << 0.0 << "1/ 8";
        QTest::newRow("one pack of units stays") << 0.0 << 0.0 << 0.0 << 10.0 << 0.0 << 0.0 << "0/ 10";
        QTest::newRow("borrows several packs") << 1.0 << 2.0 << 0.0 << 0.0 << 0.0 << 25.0 << "-2/ 7";
        QTest::newRow("several packs of units") << 0.0 << 4.0 << 0.0 << 27.0 << 0.0 << 0.0 << "3/ 1";
    }
    void packsAndUnits() {
        QFETCH(double, packs);
        QFETCH(double, units);
        QFETCH(double, inPacks);
        QFETCH(double, inUnits);
        QFETCH(double, outPacks);
        QFETCH(double, outUnits);
        QFETCH(QString, balance);
        // The pack size is 10 in every row.
        QCOMPARE(text(AddToBalance({packs, units}, {inPacks, inUnits}, {outPacks, outUnits}, 10)), balance);
    }

    void openingSplitsUnits() {
        // SplitUnits does not borrow: -7 keeps its sign as "0/ -7", and -23 splits into -2 packs
        // and -3 units.
        QCOMPARE(text(SplitUnits(23, 10)), QString("2/ 3"));
        QCOMPARE(text(SplitUnits(-7, 10)), QString("0/ -7"));
        QCOMPARE(text(SplitUnits(-23, 10)), QString("-2/ -3"));
        // Fractional packs print as they are.
        QCOMPARE(text({0.5, 0}), QString("0.5/ 0"));
    }

    void movementsOnOneDateInKindOrder() {
        // The expected balances run 23 + 35 = 58 (5/ 8), + 9 = 67, − 14 = 53, − 10 = 43, + 30 =
        // 73, − 10 = 63 (6/ 3). The rows come out purchase, sale return, sale, purchase return,
        // transfer in, transfer out, although init wrote them in the reverse order. The opened
        // pack of the sale adds no row of its own.
        const StockLedger ledger = ComputeStockLedger(db(), item("AMX"), kFrom, kTo);
        // The rows are written under the workstation name and then read back by the report's own
        // statement.
        WriteStockLedger(db(), "THIS-PC", ledger);
        // The fixed date is what LbToday prints.
        const platform::report::PreparedReport r = StockLedgerReport(db().dialect(), "THIS-PC", ledger, QDate(2026, 12, 13));
        // SNO, Dat, Detail, RefNo, Des, StIn, StOut, Net
        QCOMPARE(test::ResultRows(db(), r.sql, r.values),
                 (QList<QVariantList>{
                     {1.0, "2026-03-01", "Opening Stock", 0.0, "opening", "2/ 3", "0/ 0", "2/ 3"},
                     {2.0, "2026-03-10", "Getz Distributors", 11.0, "Purchse", "3/ 5", "0/ 0", "5/ 8"},
                     {3.0, "2026-03-10", "Ghazi Clinic", 21.0, "Sale Return", "0/ 9", "0/ 0", "6/ 7"},
                     {4.0, "2026-03-10", "Usman Pharmacy", 31.0, "Sale", "0/ 0", "1/ 4", "5/ 3"},
                     {5.0, "2026-03-10", "Sind Medical", 41.0, "Purch Return", "0/ 0", "1/ 0", "4/ 3"},
                     {6.0, "2026-03-10", "Transfer In", 51.0, "Transfer In", "3/ 0", "0/ 0", "7/ 3"},
                     {7.0, "2026-03-10", "Branch B", 61.0, "Transfer Out", "0/ 0", "1/ 0", "6/ 3"}}));
        // Index 3 is the sale, the fourth row after the opening.
        QCOMPARE(ledger.rows.at(3).typ, QString("C"));
        auto& l = r.report->layout();
        QCOMPARE(l.item("LbItem")->text, QString("Item : AMX / Amoxil 250mg"));
        // The period prints day-month-year with digits; the date of today prints with the month's
        // short name.
        QCOMPARE(l.item("LbPeriod")->text, QString("From : 01-03-2026 To : 31-03-2026"));
        QCOMPARE(l.item("LbToday")->text, QString("13-Dec-2026"));
    }

    void closingIsTheItemsStock() {
        // The recount writes each item's stock, in packs, to Stock.Qty and Stock.Bonus. The ledger
        // below runs to year end, so it includes April's purchase.
        data::UpdateQty(db(), QString());
        for (const QString code : {"AMX", "PAN"}) {
            const LedgerItem it = item(code);
            const StockLedger ledger = ComputeStockLedger(db(), it, kFrom, QDate(2026, 12, 31));
            const double stock = data::ScalarLookup(db(), "Stock", "Qty + Bonus", "Code = ?", {code}).toDouble();
            // The closing is turned into units on both sides, so a carried or borrowed balance
            // still compares equal.
            QCOMPARE(ledger.closing().packs * it.pack + ledger.closing().units, stock * it.pack);
        }
        // The March ledger leaves April's purchase out.
        QCOMPARE(text(ComputeStockLedger(db(), item("AMX"), kFrom, kTo).closing()), QString("6/ 3"));
    }

    // These two lines have no header row, so the ledger's join leaves them dateless and with no
    // name.
    void aLineWithoutItsDocumentCountsWithoutADate() {
        // A sale line of 1 pack whose invoice header is gone, and a sale return line of 5
        // units whose header is gone: the recount counts both, so the ledger does.
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (77, 1, 'AMX', 1, 0, 0)");
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (78, 1, 'AMX', 0, 5, 0)");
        data::UpdateQty(db(), QString());
        const StockLedger ledger = ComputeStockLedger(db(), item("AMX"), kFrom, QDate(2026, 12, 31));
        WriteStockLedger(db(), "THIS-PC", ledger);
        const platform::report::PreparedReport r = StockLedgerReport(db().dialect(), "THIS-PC", ledger, QDate(2026, 12, 13));
        const QList<QVariantList> rows = test::ResultRows(db(), r.sql, r.values);
        // Right after the opening, without a date, in the kinds' order.
        QCOMPARE(rows.mid(0, 3), (QList<QVariantList>{{1.0, "2026-03-01", "Opening Stock", 0.0, "opening", "2/ 3", "0/ 0", "2/ 3"},
                                                       {2.0, "<null>", "<null>", 78.0, "Sale Return", "0/ 5", "0/ 0", "2/ 8"},
                                                       {3.0, "<null>", "<null>", 77.0, "Sale", "0/ 0", "1/ 0", "1/ 8"}}));
        const double stock = data::ScalarLookup(db(), "Stock", "Qty + Bonus", "Code = ?", {"AMX"}).toDouble();
        // AMX has 10 to a pack.
        QCOMPARE(ledger.closing().packs * 10 + ledger.closing().units, stock * 10);
        // 63 − 10 + 5 = 58, plus April's 10 = 68 units.
        QCOMPARE(text(ledger.closing()), QString("6/ 8")); // 6/ 3 in March, less 1 pack plus 5 units, plus April's pack
    }

    // A row from another workstation sits in the same table before this workstation's ledger is
    // written.
    void keepsOtherWorkstationsRows() {
        exec(db(), "INSERT INTO General (SNO, Detail, CompN) VALUES (1, 'balance sheet', 'OTHER-PC')");
        const StockLedger ledger = ComputeStockLedger(db(), item("AMX"), kFrom, kTo);
        WriteStockLedger(db(), "THIS-PC", ledger);
        // Writing twice still leaves 7 rows for THIS-PC, so each write replaces this workstation's
        // rows and leaves OTHER-PC's one row alone.
        WriteStockLedger(db(), "THIS-PC", ledger);
        QCOMPARE(test::ResultRows(db(), "SELECT CompN, COUNT(*) FROM General GROUP BY CompN ORDER BY CompN"),
                 (QList<QVariantList>{{"OTHER-PC", 1.0}, {"THIS-PC", 7.0}}));
    }

    void itemWithoutPackSize() {
        // NOP has a pack size of 0, and computing its ledger throws PackSizeError.
        QVERIFY_THROWS_EXCEPTION(PackSizeError, ComputeStockLedger(db(), item("NOP"), kFrom, kTo));
        QVERIFY(PackSizeMessage(item("NOP")).contains("NOP / Loose powder"));
        // An unknown code gives an empty optional rather than an error.
        QVERIFY(!LedgerItemOf(db(), "NONE"));
    }

    void theReportCommand() {
        // This process's connection is closed before the headless program opens the same database.
        t->close();
        // The temporary folder serves as the settings root and holds the outputs, and it is
        // removed when the function ends.
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("ledger.xlsx");
        test::CommandRun r = test::RunReport(*t, {"stock-ledger", "--set", "code=AMX", "--set", "from=2026-03-01", "--set",
                                                  "to=2026-03-31", "--xlsx", xlsx},
                                             dir.path());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        // One header row plus the seven ledger rows.
        QCOMPARE(book.rows.size(), 8);
        QStringList header, last;
        for (int i = 0; i < book.rows[0].size(); ++i) {
            header << book.rows[0][i].text;
            last << book.rows[7][i].text;
        }
        QCOMPARE(header, (QStringList{"S.No", "Date", "Details", "Ref. No", "Type", "Stock In", "Stock Out", "Balance"}));
        // S.No and Date are skipped, and the rest must match the last ledger row.
        QCOMPARE(last.mid(2), (QStringList{"Branch B", "61", "Transfer Out", "0/ 0", "1/ 0", "6/ 3"}));
        // No period is given here; the command must still succeed and report a single page.
        r = test::RunReport(*t, {"stock-ledger", "--set", "code=AMX", "--pdf", dir.filePath("l.pdf")}, dir.path());
        QVERIFY2(r.code == 0 && r.out.contains("Wrote 1 page to"), qPrintable(r.out + r.err));
        r = test::RunReport(*t, {"stock-ledger", "--set", "code=NOP", "--pdf", dir.filePath("n.pdf")}, dir.path());
        // For an item without a pack size the command exits with 1 and explains why on standard
        // error.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("has no pack size"), qPrintable(r.err));
    }
};

QUILLA_DB_TEST_MAIN(TestStockLedger)
#include "test_stock_ledger.moc"
