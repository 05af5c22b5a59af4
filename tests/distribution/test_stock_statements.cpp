// The stock movement list: every column of an item against movements placed before, in
// and after the period, with and without a date range, and the criteria checks.

#include "distribution/stock_statements.h"
#include "support/test_database.h"

#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

namespace {

distribution::AreaSaleCriteria march() {
    distribution::AreaSaleCriteria c;
    c.from = QDate(2026, 3, 1);
    c.to = QDate(2026, 3, 31);
    return c;
}

} // namespace

class TestStockStatements : public test::DatabaseTestCase {
    Q_OBJECT

    // Code -> the statement's figures (every column from TP on).
    QMap<QString, QList<double>> rowsOf(const distribution::Statement& st) {
        QSqlQuery q = db().run(st.sql, st.values);
        QMap<QString, QList<double>> rows;
        while (q.next()) {
            QList<double> r;
            for (int i = 3; i < q.record().count(); ++i)
                r << q.value(i).toDouble();
            rows.insert(q.value(0).toString(), r);
        }
        return rows;
    }
    QMap<QString, QList<double>> list(const distribution::AreaSaleCriteria& c) {
        return rowsOf(distribution::StockMovementStatement(c));
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // The set-up stock and the movements below add up to the stock (100 + 5 bonus, 40).
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Grp, TP, Qty, Bonus, OpQty, OpBonus) VALUES "
                   "(1, 'A1', 'Amoxil', 1, 'A', 50, 100, 5, 92, 4), (2, 'P1', 'Panadol', 2, 'B', 10, 40, 0, 40, 0)");
        exec(db(), "INSERT INTO PurchM (CRD, Dat) VALUES (1, ?)", {QDate(2026, 2, 15)});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, Bon) VALUES (1, 1, 'A1', 20, 2)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (1, ?), (2, ?)", {QDate(2026, 3, 5), QDate(2026, 4, 2)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Bon) VALUES (1, 1, 'A1', 7, 1), (2, 1, 'A1', 4, 0)");
        exec(db(), "INSERT INTO InvR (InvNo, Dat) VALUES (1, ?)", {QDate(2026, 3, 10)});
        exec(db(), "INSERT INTO InvoiceR (InvNo, SNO, Code, Qty, Bon) VALUES (1, 1, 'A1', 2, 0)");
        exec(db(), "INSERT INTO PRetM (CRD, Dat) VALUES (1, ?)", {QDate(2026, 3, 20)});
        exec(db(), "INSERT INTO PReturn (CRD, SNO, Code, Qty, Bon) VALUES (1, 1, 'A1', 3, 0)");
    }

    void theListOfAPeriod() {
        const auto rows = list(march());
        // TP, OpQty, OpBon, Pur, PurB, PRet, PRetB, Sale, SaleB, SRet, SRetB, ClQty, ClVal.
        // Opening: the set-up 92 and the February purchase of 20 (bonus 4 + 2). Closing at
        // the end of March: the April sale (the stock now is 100) is not counted.
        QCOMPARE(rows.value("A1"), (QList<double>{50, 112, 6, 0, 0, 3, 0, 7, 1, 2, 0, 104, 5200}));
        QCOMPARE(rows.value("P1"), (QList<double>{10, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 400}));
    }

    void withoutADateThePeriodIsAllTime() {
        const auto rows = list(distribution::AreaSaleCriteria{});
        // Opening the set-up stock; closing the stock now.
        QCOMPARE(rows.value("A1"), (QList<double>{50, 92, 4, 20, 2, 3, 0, 11, 1, 2, 0, 100, 5000}));
    }

    void theUnitWiseStatementNetsTheSaleAndValuesAtTradePrice() {
        const auto rows = rowsOf(distribution::UnitWiseStatement(march()));
        // TP, OpQty, Pur, PurB, PRet, PRetB, Sale, SaleB, SRet, SRetB, NSale, NetB, ClQty,
        // ClVal, OpVal, NSaleVal, Bonus (at the period's end), OpBon. The opening value and
        // bonus are over the same span as the opening quantity.
        QCOMPARE(rows.value("A1"), (QList<double>{50, 112, 0, 0, 3, 0, 7, 1, 2, 0, 5, 1, 104, 5200, 5600, 250, 5, 6}));
        QCOMPARE(distribution::UnitWiseHeadings(march()),
                 (QStringList{"From : 01/03/2026  To : 31/03/2026", "Company : ", "Group : "}));
        distribution::AreaSaleCriteria c;
        c.company = 1;
        c.companyText = "1      Getz";
        c.groupFrom = "A";
        c.groupTo = "C";
        QCOMPARE(distribution::UnitWiseHeadings(c), (QStringList{" ", "Company : 1      Getz", "From Group : A  To : C"}));
    }

    void theBonusStatementValuesAtTheChosenPrice() {
        // The set-up opening counts once: the opening is it and the movements before March.
        exec(db(), "UPDATE Stock SET STP = 60 WHERE Code = 'A1'");
        distribution::AreaSaleCriteria c = march();
        c.basis = distribution::ValueBasis::SalePrice;
        const auto rows = rowsOf(distribution::UnitWiseBonusStatement(c));
        // STP, OpQty, Pur, PurB, PRet, PRetB, Sale, SaleB, SRet, SRetB, NSale, NetB, ClQty,
        // ClVal, OpVal, NSaleVal, OpBon. Panadol moved nothing in March: left out.
        QCOMPARE(rows.keys(), QStringList{"A1"});
        QCOMPARE(rows.value("A1"), (QList<double>{60, 112, 0, 0, 3, 0, 7, 1, 2, 0, 5, 1, 104, 6240, 6720, 300, 6}));
        QCOMPARE(rowsOf(distribution::UnitWiseBonusStatement(distribution::AreaSaleCriteria{})).keys(), (QStringList{"A1", "P1"}));
    }

    void everyStatementCountsLooseUnitsTransfersAndLinesWithoutADocument() {
        // Pack 10: half a pack sold as loose units; a transfer each way; a sale line whose
        // invoice header is missing (no date: it counts before every dated movement).
        exec(db(), "UPDATE Stock SET Pack = 10 WHERE Code = 'A1'");
        exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (3, ?)", {QDate(2026, 3, 12)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Unt, Bon) VALUES (3, 1, 'A1', 0, 5, 0), (99, 1, 'A1', 1, 0, 0)");
        exec(db(), "INSERT INTO TransIn (RefNo, Dat, Code, Qty, Bon) VALUES (1, ?, 'A1', 4, 0)", {QDate(2026, 3, 15)});
        exec(db(), "INSERT INTO TransOut (RefNo, Dat, Code, Qty, Bon) VALUES (1, ?, 'A1', 1, 0)", {QDate(2026, 3, 25)});
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz')");
        // Opening 92 + 20 - 1; sale 7 + 0.5; closing 111 - 3 - 7.5 + 2 + 4 - 1 = 105.5.
        const double opening = 111, sale = 7.5, closing = 105.5;
        struct Case {
            const char* name;
            distribution::Statement st;
            const char *open, *sold, *close;
        };
        const Case cases[] = {
            {"stock-movement", distribution::StockMovementStatement(march()), "OpQty", "Sale", "ClQty"},
            {"unit-wise", distribution::UnitWiseStatement(march()), "OpQty", "Sale", "ClQty"},
            {"unit-wise-bonus", distribution::UnitWiseBonusStatement(march()), "OpQty", "Sale", "ClQty"},
            {"company-sale-statement", distribution::CompanySaleStatement(QDate(2026, 3, 1), QDate(2026, 3, 31), 1),
             "OpQty1", "SQ", "Qty"},
            {"group-sale", distribution::GroupSaleStatement(db().dialect(), march()), "Closing", "NetSale", "Closing"},
        };
        for (const Case& c : cases) {
            QSqlQuery q = db().run(c.st.sql, c.st.values);
            QVERIFY2(q.next(), c.name); // A1 comes first in each
            if (QLatin1String(c.name) == QLatin1String("group-sale")) {
                QCOMPARE(q.value("NetSale").toDouble(), sale - 2); // less the sale return
                QCOMPARE(q.value("Closing").toDouble(), closing);
                continue;
            }
            QCOMPARE(q.value(c.open).toDouble(), opening);
            QCOMPARE(q.value(c.sold).toDouble(), sale);
            QCOMPARE(q.value(c.close).toDouble(), closing);
        }
        // The net sale's value counts the loose units too.
        const auto unit = rowsOf(distribution::UnitWiseStatement(march()));
        QCOMPARE(unit.value("A1").value(15), (sale - 2) * 50);
    }

    void documentsNumberedOutOfDateOrderCountWhereTheirDatesSay() {
        // Only documents numbered from the first one dated in or after the period are
        // looked up for their dates: a back-dated invoice numbered after March's, and a
        // purchase numbered after March's dated in January, still count before March.
        exec(db(), "INSERT INTO InvM (InvNo, Dat) VALUES (50, ?)", {QDate(2026, 2, 20)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Qty, Bon) VALUES (50, 1, 'A1', 6, 0)");
        exec(db(), "INSERT INTO PurchM (CRD, Dat) VALUES (9, ?), (2, ?)", {QDate(2026, 1, 10), QDate(2026, 3, 3)});
        exec(db(), "INSERT INTO Purchase (CRD, SNO, Code, Qty, Bon) VALUES (9, 1, 'A1', 5, 0), (2, 1, 'A1', 1, 0)");
        // OpQty, Pur, Sale, ClQty: opening 112 + 5 - 6; closing 111 + 1 - 3 - 7 + 2.
        auto figures = [&](const distribution::AreaSaleCriteria& c) {
            const QList<double> r = list(c).value("A1");
            return QList<double>{r.value(1), r.value(3), r.value(7), r.value(11)};
        };
        QCOMPARE(figures(march()), (QList<double>{111, 1, 7, 104}));
        // A period after every document: nothing is dated in or after it, and every
        // movement counts before it (the stock now: 100 + 5 - 6 + 1).
        distribution::AreaSaleCriteria later;
        later.from = QDate(2027, 1, 1);
        later.to = QDate(2027, 1, 31);
        QCOMPARE(figures(later), (QList<double>{100, 0, 0, 100}));
        // A period before every document: everything counts after it.
        distribution::AreaSaleCriteria earlier;
        earlier.from = QDate(2025, 1, 1);
        earlier.to = QDate(2025, 1, 31);
        QCOMPARE(figures(earlier), (QList<double>{92, 0, 0, 92}));
    }

    void theGroupSaleBreaksOnCompanyAndGroup() {
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (1, 'Getz'), (2, 'Abbott')");
        exec(db(), "UPDATE Stock SET Grp = 'A'"); // the same group name in both companies
        const distribution::Statement st = distribution::GroupSaleStatement(db().dialect(), distribution::AreaSaleCriteria{});
        QSqlQuery q = db().run(st.sql, st.values);
        QStringList keys, names;
        while (q.next()) {
            keys << q.value(9).toString();
            names << q.value(1).toString();
        }
        QCOMPARE(keys, (QStringList{"1|A", "2|A"}));
        QCOMPARE(names, (QStringList{"Getz", "Abbott"}));
        distribution::AreaSaleCriteria c = march();
        c.company = 2;
        c.companyText = "2      Abbott";
        const distribution::Statement one = distribution::GroupSaleStatement(db().dialect(), c);
        QCOMPARE(db().value("SELECT count(*) FROM (" + one.sql + ") g", one.values).toInt(), 1);
        QCOMPARE(distribution::GroupSaleHeadings(c),
                 (QStringList{"Company : 2      Abbott", "From Date : 01 - Mar - 2026   To Date : 31 - Mar - 2026"}));
    }

    void companyAndGroupNarrowTheItems() {
        distribution::AreaSaleCriteria c = march();
        c.company = 2;
        QCOMPARE(list(c).keys(), QStringList{"P1"});
        c = march();
        c.groupFrom = "A";
        c.groupTo = "A";
        QCOMPARE(list(c).keys(), QStringList{"A1"});
    }

    void onlyAPeriodEndingBeforeItStartsIsRefused() {
        distribution::AreaSaleCriteria c;
        c.from = c.to = QDate(2026, 3, 1);
        QVERIFY(distribution::StatementCriteriaError(c).isEmpty()); // one day is a period
        c.from = QDate(2026, 3, 2);
        QCOMPARE(distribution::StatementCriteriaError(c), QString("Enter Correct date Range Please"));
    }

    void theCommandWritesTheListAfterRecountingStock() {
        exec(db(), "UPDATE Stock SET Qty = 0 WHERE Code = 'A1'"); // stale until recounted
        t->close();
        QTemporaryDir dir;
        QProcess p;
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "stock-movement", "--set", "from=2026-03-01", "--set",
                                                     "to=2026-03-31", "--xlsx", dir.filePath("m.xlsx"), "--database", t->url()});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains("Wrote 2 rows"));
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "stock-movement", "--pdf", dir.filePath("m.pdf"), "--database", t->url()});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"report", "unit-wise", "--set", "from=2026-03-01", "--set", "to=2026-03-31",
                                                     "--pdf", dir.filePath("u.pdf"), "--database", t->url()});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QProcess text;
        text.start("pdftotext", {"-layout", dir.filePath("u.pdf"), "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("UNIT WISE SALE STATEMENT") && printed.contains("Amoxil") &&
                     printed.contains("From : 01/03/2026"),
                 qPrintable(printed));
        t->reopen();
        // The recount: the set-up 92, 20 bought, 3 returned, 11 sold, 2 taken back.
        QCOMPARE(db().value("SELECT Qty FROM Stock WHERE Code = 'A1'").toDouble(), 100.0);
    }
};

QUILLA_DB_TEST_MAIN(TestStockStatements)
#include "test_stock_statements.moc"
