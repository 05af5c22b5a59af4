// The discount, bonus and trade-price claims (every column, identical lines on two
// invoices, returns netting off, the limit's edge) and the company-wise summary
// (companies kept and dropped, this workstation's rows only, the profit summary).

#include "data/lookups.h"
#include "distribution/claims.h"
#include "support/test_database.h"

#include <QSqlRecord>

using namespace quilla;
using quilla::test::exec;
using namespace quilla::distribution;

namespace {

// Runs a generated statement's SQL with its bound values and returns every row.
QList<QVariantList> rows(const data::Database& db, const Statement& s) { return test::ResultRows(db, s.sql, s.values); }

const QDate kDay(2026, 3, 5);


// Criteria for one claim kind over March 2026. limit and withReturns keep their defaults, which
// the first discount claim shows as 3 and returns included.
ClaimCriteria march(ClaimKind kind) {
    ClaimCriteria c;
    c.kind = kind;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    return c;
}

} // namespace

class TestClaims : public test::DatabaseTestCase {
    Q_OBJECT

    void line(const char* table, int n, int sno, const QString& code, double qty, double bon, double disc, double stp,
              double tp = 0, double net = 0, double profit = 0) {
        exec(db(), QString("INSERT INTO %1 (InvNo, SNO, Code, Name, Qty, Bon, Disc, STP, %2 Net, Profit) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, %3 ?, ?)")
                       .arg(table, QString(table) == "InvoiceR" ? "TP," : "", QString(table) == "InvoiceR" ? "?," : ""),
             QString(table) == "InvoiceR"
                 ? QVariantList{n, sno, code, code == "A1" ? "Amoxil" : "Panadol", qty, bon, disc, stp, tp, net, profit}
                 : QVariantList{n, sno, code, code == "A1" ? "Amoxil" : "Panadol", qty, bon, disc, stp, net, profit});
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // Idle Pharma has stock but never moves, and Even Labs only gets a purchase and a return
        // that cancel; together they test which companies the summary keeps.
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz'), (2, 'Abbott'), (3, 'Idle Pharma'), (4, 'Even Labs')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, TP, Cost, Qty) VALUES (1, 'A1', 'Amoxil', 1, 50, 40, 10), "
                   "(2, 'P1', 'Panadol', 2, 10, 8, 20), (3, 'I1', 'Idle', 3, 5, 4, 100), (4, 'E1', 'Even', 4, 1, 1, 0)");
        exec(db(), "INSERT INTO Customer (CID, Name) VALUES (1, 'Usman Pharmacy'), (2, 'Ghazi Clinic')");
        // Invoice 3 is dated in April, outside every march() period.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (1, ?, 1), (2, ?, 2), (3, ?, 1)", {kDay, kDay, kDay.addMonths(1)});
        // Invoices 1 and 2 carry the same line; Panadol's discount is exactly the limit.
        line("Invoice", 1, 1, "A1", 2, 1, 5, 45, 0, 90, 12);
        line("Invoice", 1, 2, "P1", 3, 0, 3, 12, 0, 36, 6);
        line("Invoice", 2, 1, "A1", 2, 1, 5, 45, 0, 90, 12);
        line("Invoice", 3, 1, "A1", 7, 0, 9, 30, 0, 210, 1); // next month
        exec(db(), "INSERT INTO InvR (InvNo, Dat, CID) VALUES (1, ?, 2)", {kDay.addDays(1)});
        // A return of one pack and one bonus on 6 March, which enters the claims with a negative
        // quantity.
        line("InvoiceR", 1, 1, "A1", 1, 1, 6, 44, 48, 44, 3);
    }

    void discountClaim() {
        ClaimCriteria c = march(ClaimKind::Discount);
        // Dat, Name, InvNo, Code, Product, Qty, TP, Disc, Extra, Total
        QCOMPARE(rows(db(), ClaimStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", "Usman Pharmacy", 1.0, "A1", "Amoxil", 2.0, 50.0, 5.0, 2.0, 2.0},
                                      {"2026-03-05", "Ghazi Clinic", 2.0, "A1", "Amoxil", 2.0, 50.0, 5.0, 2.0, 2.0},
                                      {"2026-03-06", "Ghazi Clinic", 1.0, "A1", "Amoxil", -1.0, 48.0, 6.0, 3.0, -1.5}}));
        // Dropping returns and lowering the limit to 2.5 leaves the two Amoxil lines and admits
        // Panadol's 3.
        c.withReturns = false;
        c.limit = 2.5;
        QCOMPARE(rows(db(), ClaimStatement(c)).size(), 3); // Panadol at 3 is above 2.5
        const PreparedReport r = ClaimReport(c);
        QCOMPARE(r.report->layout().name, QString("rptDiscClaim"));
        QCOMPARE(r.report->layout().item("Label16")->text, QString("Discount Exceeding from : 2.5,  ( *)"));
        QCOMPARE(r.report->layout().item("Label15")->text, QString("Company :  All"));
        QCOMPARE(r.report->layout().item("Label11")->text, QString("From : 01/03/2026  To : 31/03/2026"));
        // ShortestNumber drops the trailing zeros of a whole number.
        QCOMPARE(ShortestNumber(3.00), QString("3"));
    }

    void looseUnitsCountAndLinesKeepTheirOrder() {
        // Invoice 4: line 1 is one loose unit of a pack of 10, line 2 five packs.
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (4, ?, 1)", {kDay});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Qty, Unt, Pack, Bon, Disc, STP) VALUES "
                   "(4, 1, 'A1', 'Amoxil', 0, 1, 10, 0, 10, 45), (4, 2, 'P1', 'Panadol', 5, 0, 1, 0, 9, 12)");
        // Keeps only invoice 4's rows; InvNo is column 2 in both the discount and trade-price
        // layouts.
        auto fourth = [&](ClaimKind kind) {
            QList<QVariantList> out;
            for (const QVariantList& r : rows(db(), ClaimStatement(march(kind))))
                if (r[2] == QVariant(4.0))
                    out << r;
            return out;
        };
        // Dat, Name, InvNo, Code, Product, Qty, TP, Disc, Extra, Total: 0.1 pack claims
        // 50 x 7% x 0.1; by line number, not by quantity.
        QCOMPARE(fourth(ClaimKind::Discount),
                 (QList<QVariantList>{{"2026-03-05", "Usman Pharmacy", 4.0, "A1", "Amoxil", 0.1, 50.0, 10.0, 7.0, 0.35},
                                      {"2026-03-05", "Usman Pharmacy", 4.0, "P1", "Panadol", 5.0, 10.0, 9.0, 6.0, 3.0}}));
        // Dat, Name, InvNo, Product, Qty, TP, STP, Diff, Total
        QCOMPARE(fourth(ClaimKind::TradePrice),
                 (QList<QVariantList>{{"2026-03-05", "Usman Pharmacy", 4.0, "Amoxil", 0.1, 50.0, 45.0, 5.0, 0.5}}));
    }

    void bonusAndTradePriceClaims() {
        // The bonus value is the bonus times the line's TP: 1 x 50, and for the return -1 x 48 =
        // -48.
        ClaimCriteria c = march(ClaimKind::Bonus);
        // Dat, InvNo, Name, ItemName, Qty, Bon, TP, TPVal
        QCOMPARE(rows(db(), ClaimStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", 1.0, "Usman Pharmacy", "Amoxil", 2.0, 1.0, 50.0, 50.0},
                                      {"2026-03-05", 2.0, "Ghazi Clinic", "Amoxil", 2.0, 1.0, 50.0, 50.0},
                                      {"2026-03-06", 1.0, "Ghazi Clinic", "Amoxil", -1.0, -1.0, 48.0, -48.0}}));
        c.kind = ClaimKind::TradePrice;
        // For Getz the trade-price claim is (TP - STP) x Qty: (50 - 45) x 2 = 10. The return uses
        // its own TP of 48: (48 - 44) x -1 = -4.
        c.company = 1;
        c.companyText = "1      Getz";
        // Dat, Name, InvNo, Product, Qty, TP, STP, Diff, Total: Panadol sold above its TP.
        QCOMPARE(rows(db(), ClaimStatement(c)),
                 (QList<QVariantList>{{"2026-03-05", "Usman Pharmacy", 1.0, "Amoxil", 2.0, 50.0, 45.0, 5.0, 10.0},
                                      {"2026-03-05", "Ghazi Clinic", 2.0, "Amoxil", 2.0, 50.0, 45.0, 5.0, 10.0},
                                      {"2026-03-06", "Ghazi Clinic", 1.0, "Amoxil", -1.0, 48.0, 44.0, 4.0, -4.0}}));
        QCOMPARE(ClaimReport(c).report->layout().item("Label13")->text, QString("Company : 1      Getz,  ( * + *)"));
        c.company = 2;
        // Abbott's only item, Panadol, sells at 12, above its TP of 10, so nothing is claimed.
        QVERIFY(rows(db(), ClaimStatement(c)).isEmpty());
        c.from.reset();
        c.to.reset();
        c.company.reset();
        QCOMPARE(rows(db(), ClaimStatement(c)).size(), 4); // next month's line too
    }

    void companyWiseKeepsMovingCompaniesOnly() {
        exec(db(), "INSERT INTO PurchM (CRD, Dat) VALUES (1, ?), (2, ?)", {kDay, kDay});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, Net) VALUES (1, 1, 'A1', 10, 400), (2, 1, 'E1', 100, 100)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat) VALUES (1, ?), (2, ?)", {kDay, kDay});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty, Net) VALUES (1, 1, 'A1', 1, 40), (2, 1, 'E1', 100, 100)");
        // The 1000 expense falls in May and stays out, so only 7.5 counts.
        exec(db(), "INSERT INTO Exp (SNO, Dat, Amount) VALUES (1, ?, 7.5), (2, ?, 1000)", {kDay, kDay.addMonths(2)});
        // Another workstation's General row must survive the writing of WS1's summary.
        exec(db(), "INSERT INTO General (SNO, Detail, CompN) VALUES (9, 'another report', 'WS2')");
        int steps = 0;
        const CompanyWiseSummary sum =
            WriteCompanyWise(db(), "WS1", QDate(2026, 3, 1), QDate(2026, 3, 31), [&](int done, int) { steps = done; });
        QCOMPARE(steps, 3);
        // Idle Pharma has stock but no movement: dropped. Even Labs' purchases and returns
        // cancel: kept.
        QCOMPARE(sum.companies, 3);
        // Getz has purchases 400 - returns 40 = 360, sales 90 + 90 - 44 = 136, profit 12 + 12 - 3
        // = 21, and a closing of 10 x cost 40 = 400. Abbott closes at 20 x 8 = 160.
        const PreparedReport r = CompanyWiseReport("WS1", QDate(2026, 3, 1), QDate(2026, 3, 31), sum);
        // SNO, Detail, prch, PR, NP, NS, profit, closing
        QCOMPARE(rows(db(), Statement{r.sql, r.values}),
                 (QList<QVariantList>{{1.0, "Getz", 400.0, 40.0, 360.0, 136.0, 21.0, 400.0},
                                      {2.0, "Abbott", 0.0, 0.0, 0.0, 36.0, 6.0, 160.0},
                                      {4.0, "Even Labs", 100.0, 100.0, 0.0, 0.0, 0.0, 0.0}}));
        QCOMPARE(sum.expenses, 7.5);
        QCOMPARE(sum.profit, 12.0 + 6.0 + 12.0 - 3.0);
        // Label3 shows profit less expenses, 27 - 7.5 = 19.50, with two decimals.
        QCOMPARE(r.report->layout().item("Label3")->text, QString("19.50"));
        QCOMPARE(r.report->layout().item("Label21")->text, QString("From : 01/03/2026 To : 31/03/2026"));
        QCOMPARE(data::CountRows(db(), "General", "CompN = 'WS2'"), 1);
    }
};

QUILLA_DB_TEST_MAIN(TestClaims)
#include "test_claims.moc"
