// The purchase report: the conditions in their order, every criterion alone and together
// against the lines it must select and the totals, the summarized list, both page
// reports with every column, heading and footer, and the report command.

#include "platform/report/page_report.h"
#include "reports/purchase_report.h"
#include "report_fixtures.h"
#include "support/rendered_report.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace quilla;
using reports::Choice;
using reports::PurchaseCriteria;
using reports::PurchaseKind;

// Each slot starts from the purchase fixture alone. Lines are named by card and item code, such as
// "11/A1".
class TestPurchaseReport : public test::DatabaseTestCase {
    Q_OBJECT

    // "Crd/Code" of every listed line, in the list's order.
    QStringList lines(const PurchaseCriteria& c) {
        // Column 1 is read as the card and column 2 as the code, matching the detailed list's
        // date, card, code order.
        const reports::Statement st = reports::PurchaseListStatement(c);
        QSqlQuery q = db().run(st.sql, st.values);
        QStringList out;
        while (q.next())
            out << q.value(1).toString() + "/" + q.value(2).toString();
        return out;
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        test::LoadPurchaseFixture(db());
    }

    void conditionsInTheirOrder() {
        PurchaseCriteria c;
        c.kind = PurchaseKind::Return;
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 3, 31);
        c.cardFrom = 5;
        c.cardTo = 12;
        c.company = Choice{1, "1      Getz Pharma"};
        c.supplier = Choice{7, "7      Abbott Agencies"};
        c.item = "A1";
        // Every condition, the first included, begins with " AND ". The values follow the
        // placeholders in the same order: two dates, two cards as qint64, the company and supplier
        // ids, then the item code.
        const reports::Statement st = reports::PurchaseConditions(c);
        QCOMPARE(st.sql, QString(" AND Dat >= ? AND Dat <= ? AND Crd >= ? AND Crd <= ? AND cmp = ? AND sID = ? "
                                 "AND Code = ? AND categ = 2"));
        // The kind is written into the SQL as categ = 2 for returns instead of being bound, so it
        // adds nothing to the values.
        QCOMPARE(st.values, (QVariantList{QDate(2026, 3, 1), QDate(2026, 3, 31), qint64(5), qint64(12), 1, 7,
                                          QString("A1")}));
        c.kind = PurchaseKind::Purchase;
        // A purchase kind turns the condition into categ = 1.
        QVERIFY(reports::PurchaseConditions(c).sql.endsWith(" AND categ = 1"));
        // Default criteria give an empty fragment, so the default kind adds no condition either.
        QCOMPARE(reports::PurchaseConditions(PurchaseCriteria{}).sql, QString());
    }

    void eachCriterionSelectsItsLines() {
        struct Case {
            const char* name;
            std::function<void(PurchaseCriteria&)> set;
            QStringList lines;
            double net, units;
        };
        // With no criteria, lines run by date, then card: 11 and 12 in March, then 5 on 25 March,
        // then 13 in April. Returns count negative, so the 1062.5 net is 1157.5 of purchases less
        // the 95 returned, and 68 units are 70 less 2.
        const QList<Case> cases{
            {"none: every line by date and card", [](PurchaseCriteria&) {},
             {"11/A1", "11/P1", "12/P1", "5/A1", "13/A1"}, 1062.5, 68},
            {"March", [](PurchaseCriteria& c) { c.from = QDate(2026, 3, 1); c.to = QDate(2026, 3, 31); },
             {"11/A1", "11/P1", "12/P1", "5/A1"}, 872.5, 63},
            // Card 11 is dated on the period's first day, card 12 on its last: both are in.
            {"2 to 20 March", [](PurchaseCriteria& c) { c.from = QDate(2026, 3, 2); c.to = QDate(2026, 3, 20); },
             {"11/A1", "11/P1", "12/P1"}, 967.5, 65},
            {"cards 11 to 12", [](PurchaseCriteria& c) { c.cardFrom = 11; c.cardTo = 12; },
             {"11/A1", "11/P1", "12/P1"}, 967.5, 65},
            {"company 1", [](PurchaseCriteria& c) { c.company = Choice{1, ""}; }, {"11/A1", "5/A1", "13/A1"}, 570, 15},
            {"supplier 7", [](PurchaseCriteria& c) { c.supplier = Choice{7, ""}; }, {"12/P1"}, 292.5, 33},
            {"item P1", [](PurchaseCriteria& c) { c.item = "P1"; }, {"11/P1", "12/P1"}, 492.5, 53},
            {"purchases only", [](PurchaseCriteria& c) { c.kind = PurchaseKind::Purchase; },
             {"11/A1", "11/P1", "12/P1", "13/A1"}, 1157.5, 70},
            {"returns only, negative", [](PurchaseCriteria& c) { c.kind = PurchaseKind::Return; }, {"5/A1"}, -95, -2},
            {"supplier 1, purchases, March",
             [](PurchaseCriteria& c) {
                 // Criteria combine: 11/A1 at 475 and 11/P1 at 200 (492.5 − 292.5) are supplier
                 // 1's March purchases, 675 net over 12 + 20 units.
                 c.supplier = Choice{1, ""};
                 c.kind = PurchaseKind::Purchase;
                 c.from = QDate(2026, 3, 1);
                 c.to = QDate(2026, 3, 31);
             },
             {"11/A1", "11/P1"}, 675, 32},
        };
        for (const Case& k : cases) {
            PurchaseCriteria c;
            // Each case starts from default criteria, so only what its lambda sets applies.
            k.set(c);
            QVERIFY2(lines(c) == k.lines, qPrintable(QString("%1: %2").arg(k.name, lines(c).join(' '))));
            // PurchaseReportTotals is computed apart from the list and must equal the listed
            // lines' sums, within 1e-6.
            const reports::PurchaseTotals t = reports::PurchaseReportTotals(db(), c);
            QVERIFY2(qAbs(t.net - k.net) < 1e-6 && qAbs(t.units - k.units) < 1e-6,
                     qPrintable(QString("%1: net %2, units %3").arg(k.name).arg(t.net).arg(t.units)));
        }
    }

    void theListsColumns() {
        PurchaseCriteria c;
        c.item = "A1";
        const reports::Statement detailed = reports::PurchaseListStatement(c);
        // The return on card 5 shows as −2 units and −95 net, and card 13 carries no discount.
        QCOMPARE(test::ResultRows(db(), detailed.sql, detailed.values),
                 (QList<QVariantList>{{"2026-03-02", 11.0, "A1", "Amoxil 250mg Capsules", 12.0, 5.0, 475.0},
                                      {"2026-03-25", 5.0, "A1", "Amoxil 250mg Capsules", -2.0, 5.0, -95.0},
                                      {"2026-04-05", 13.0, "A1", "Amoxil 250mg Capsules", 5.0, 0.0, 190.0}}));
        c = PurchaseCriteria{};
        c.summarized = true;
        const reports::Statement summarized = reports::PurchaseListStatement(c);
        QSqlQuery q = db().run(summarized.sql, summarized.values);
        QStringList names;
        for (int i = 0; i < q.record().count(); ++i)
            names << q.record().fieldName(i);
        QCOMPARE(names, (QStringList{"Code", "Name", "Purch", "NetAmt"}));
        // Lines are grouped by item: A1 gives 12 − 2 + 5 = 15 units and 475 − 95 + 190 = 570, P1
        // gives 20 + 33 = 53 and 200 + 292.5 = 492.5.
        QCOMPARE(test::ResultRows(db(), summarized.sql, summarized.values),
                 (QList<QVariantList>{{"A1", "Amoxil 250mg Capsules", 15.0, 570.0}, {"P1", "Panadol Extra", 53.0, 492.5}}));
    }

    void theDetailedReport() {
        PurchaseCriteria c;
        c.company = Choice{1, "1      Getz Pharma"};
        c.from = QDate(2026, 3, 1);
        c.to = QDate(2026, 4, 30);
        // The reporting date is passed in, so the heading is fixed at December 13, 2026.
        reports::PreparedReport prepared = reports::PurchaseReport(db(), c, QDate(2026, 12, 13));
        const auto r = test::BindPrepared(*t, prepared);
        QCOMPARE(r.title, QString("Purchase Report"));
        QCOMPARE(r.pages.size(), 1);
        const QList<std::pair<QString, QString>> headings{
            {"LbTitle", "P U R C H A S E    R E P O R T"},
            {"LbDates", "From Date : 01-Mar-2026   To Date : 30-Apr-2026"},
            {"LbCards", "Card No #   All"}, // printed without its trailing blank
            {"LbCompany", "Company : 1      GETZ PHARMA"},
            {"LbSupplier", "Supplier : All"},
            {"LbItem", "Name : All"},
            {"LbReportDate", "Reporting Date : December 13, 2026"},
            {"LbKind", "Purchase + P.Return"},
            {"Lbcomp", "Al-Noor Medicine"}};
        // The company's text is printed upper-cased after its id, and criteria left unset print as
        // All.
        for (const auto& [item, want] : headings)
            QCOMPARE(test::PrintedText(r, item), want);
        // Row dates print as dd-MM-yy, but heading dates as dd-MMM-yyyy. Net amounts keep two
        // decimals, while quantities and discounts have none.
        QCOMPARE(test::PrintedColumn(r, "TxtDated"), (QStringList{"02-03-26", "25-03-26", "05-04-26"}));
        QCOMPARE(test::PrintedColumn(r, "TxtCrd"), (QStringList{"11", "5", "13"}));
        QCOMPARE(test::PrintedColumn(r, "TxtCode"), (QStringList{"A1", "A1", "A1"}));
        QCOMPARE(test::PrintedColumn(r, "TxtName"), QStringList(3, "Amoxil 250mg Capsules"));
        QCOMPARE(test::PrintedColumn(r, "TxtQty"), (QStringList{"12", "-2", "5"}));
        QCOMPARE(test::PrintedColumn(r, "TxtDisc"), (QStringList{"5", "5", "0"}));
        QCOMPARE(test::PrintedColumn(r, "TxtNet"), (QStringList{"475.00", "-95.00", "190.00"}));
        // The footer: both figures summed for the report's own criteria.
        QCOMPARE(test::PrintedText(r, "LbAmount"), QString("Amount Total :"));
        // Company 1 from March to April gives 15 units (12 − 2 + 5) and 570.00 (475 − 95 + 190).
        QCOMPARE(test::PrintedText(r, "LbUnits"), QString("Units : 15"));
        QCOMPARE(test::PrintedText(r, "SumNet"), QString("570.00"));
    }

    void theSummarizedReport() {
        PurchaseCriteria c;
        c.summarized = true;
        c.kind = PurchaseKind::Return;
        c.cardFrom = 1;
        c.cardTo = 13;
        c.supplier = Choice{1, "1      Getz Distribution"};
        c.item = "A1";
        c.itemName = "Amoxil 250mg Capsules";
        reports::PreparedReport prepared = reports::PurchaseReport(db(), c, QDate(2026, 12, 13));
        const auto r = test::BindPrepared(*t, prepared);
        // The summarized title separates its letters by three blanks, where the detailed title
        // uses four.
        QCOMPARE(test::PrintedText(r, "LbTitle"), QString("P U R C H A S E   R E P O R T"));
        QCOMPARE(test::PrintedText(r, "LbKind"), QString("P.Return Only"));
        QCOMPARE(test::PrintedText(r, "LbDates"), QString("Date:  All"));
        QCOMPARE(test::PrintedText(r, "LbCards"), QString("From Card No # 1  To Card No # 13"));
        QCOMPARE(test::PrintedText(r, "LbCompany"), QString("Company : All"));
        QCOMPARE(test::PrintedText(r, "LbSupplier"), QString("Supplier : 1      GETZ DISTRIBUTION"));
        // The item heading joins the code with the item name set in the criteria.
        QCOMPARE(test::PrintedText(r, "LbItem"), QString("Item Name : A1: Amoxil 250mg Capsules"));
        QCOMPARE(test::PrintedColumn(r, "TxtCode"), QStringList{"A1"});
        QCOMPARE(test::PrintedColumn(r, "TxtName"), QStringList{"Amoxil 250mg Capsules"});
        QCOMPARE(test::PrintedColumn(r, "TxtQty"), QStringList{"-2"});
        QCOMPARE(test::PrintedColumn(r, "TxtNet"), QStringList{"-95.00"});
        // Only card 5, supplier 1's return of A1, meets every criterion, so the footer repeats its
        // −2 and −95.
        QCOMPARE(test::PrintedText(r, "LbUnits"), QString("Units : -2"));
        QCOMPARE(test::PrintedText(r, "SumNet"), QString("-95.00"));
    }

    void theReportCommand() {
        QTemporaryDir dir;
        t->close();
        const QString book = dir.filePath("purchase.xlsx");
        // Supplier 7 has only card 12: 33 units of P1.
        test::CommandRun run = test::RunReport(*t, {"purchase", "--set", "supplier=7", "--xlsx", book}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QList<QStringList> rows = test::XlsxTexts(book);
        QCOMPARE(rows.value(0), (QStringList{"Dated", "Ref No", "Code", "Item Name", "Qty", "Disc", "Net Amount"}));
        QCOMPARE(rows.size(), 2);
        // The date column is skipped. The sheet shows 2.5 and 292.5 without the two decimals the
        // printed report uses.
        QCOMPARE(rows[1].mid(1), (QStringList{"12", "P1", "Panadol Extra", "33", "2.5", "292.5"}));

        // summary=1 together with kind=purchase must still write a one-page PDF.
        run = test::RunReport(*t, {"purchase", "--set", "summary=1", "--set", "kind=purchase", "--pdf",
                                   dir.filePath("p.pdf")},
                              dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.contains("1 page to"));
        const struct {
            QStringList args;
            const char* says;
        } faults[] = {{{"--set", "kind=sale"}, "--set kind takes purchase, return or all"},
                      {{"--set", "supplier=99"}, "there is no supplier 99"},
                      {{"--set", "item=NOPE"}, "there is no item \"NOPE\""},
                      {{"--set", "summary=2"}, "--set summary takes a number from 0 to 1"}};
        // Each bad value must end the run with exit code 2 and its own message; x.pdf must not
        // exist after all four runs.
        for (const auto& f : faults) {
            run = test::RunReport(*t, QStringList{"purchase"} + f.args + QStringList{"--pdf", dir.filePath("x.pdf")},
                                  dir.path());
            QCOMPARE(run.code, 2);
            QVERIFY2(run.err.contains(f.says), qPrintable(run.err));
        }
        QVERIFY(!QFile::exists(dir.filePath("x.pdf")));
        t->reopen();
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestPurchaseReport)
#include "test_purchase_report.moc"
