// One set of figures on the demo business: for every item and three periods (a month that
// ended before today, one day, the whole year) the stock statements and the stock ledger
// open and close alike, the whole history closes at the item's stock, and the area-wise
// sheet, the item summaries and the documents agree on the net sale's value.

#include "accounts/bank_ledger.h"
#include "accounts/bank_statement.h"
#include "data/demo/demo_data.h"
#include "data/stock_quantity.h"
#include "distribution/area_sale.h"
#include "distribution/sale_summaries.h"
#include "distribution/stock_statements.h"
#include "reports/stock_ledger.h"
#include "support/test_database.h"

#include <QSqlRecord>

#include <cmath>

using namespace quilla;

namespace {

// Reconciles the figures of one demo business, generated with seed 11 and today set to 13 December
// 2026. For every item with a pack and for each of three periods, it compares the stock movement,
// unit-wise, unit-wise bonus, group sale and company sale statements with the stock ledger. The
// whole history must close at each item's Stock quantity and bonus. The area-wise sheet and the
// sale and return summaries must match November's documents priced at TP. The bank statement's
// running balance must agree with its opening and closing after a back-dated withdrawal. The
// helpers rows and sum run a Statement's sql with its bound values.
const QDate kToday(2026, 12, 13);

struct Period {
    const char* name;
    QDate from, to;
};

// The periods are a whole month before today, a single day where from equals to, and the full
// calendar year, which reaches past today.
const Period kPeriods[] = {
    {"November", QDate(2026, 11, 1), QDate(2026, 11, 30)},
    {"one day", QDate(2026, 11, 16), QDate(2026, 11, 16)},
    {"the year", QDate(2026, 1, 1), QDate(2026, 12, 31)},
};

// Opening and closing of one item, quantity and bonus in packs.
struct Position {
    // The opening and closing quantities and bonuses of one item, all counted in packs.
    double opQty = 0, opBon = 0, clQty = 0, clBon = 0;
};

// The tolerance is very tight because these quantities are expected to match, not merely come
// close.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

} // namespace

class TestReconciliation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    data::Database& db() { return t->db(); }

    // Code -> the named columns of a statement's rows.
    QMap<QString, QList<double>> rows(const distribution::Statement& st, const QString& key, const QStringList& columns) {
        QSqlQuery q = db().run(st.sql, st.values);
        QMap<QString, QList<double>> out;
        while (q.next()) {
            QList<double> r;
            for (const QString& c : columns)
                r << q.value(c).toDouble();
            out.insert(q.value(key).toString(), r);
        }
        return out;
    }

    double sum(const distribution::Statement& st, const QString& column) {
        QSqlQuery q = db().run(st.sql, st.values);
        double total = 0;
        while (q.next())
            total += q.value(column).toDouble();
        return total;
    }

private Q_SLOTS:
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        data::DemoOptions o;
        o.invoices = 400;
        o.seed = 11;
        o.today = kToday;
        data::GenerateDemoData(db(), o);
        // Runs once after generation, so the later checks against Stock's Qty and Bonus see the
        // table as this call leaves it.
        data::UpdateQty(db(), QString());
    }
    void cleanupTestCase() { t.reset(); }

    void theStockStatementsAndTheLedgerOpenAndCloseAlike() {
        QStringList codes;
        // Only items with Pack > 0 are taken, because the ledger's positions are converted to
        // units by multiplying by the pack.
        QSqlQuery items = db().run("SELECT Code FROM Stock WHERE Pack > 0 ORDER BY Code");
        while (items.next())
            codes << items.value(0).toString();
        QVERIFY(codes.size() > 20);
        int moved = 0;
        for (const Period& p : kPeriods) {
            distribution::AreaSaleCriteria c;
            c.from = p.from;
            c.to = p.to;
            const auto list = rows(distribution::StockMovementStatement(c), "Code", {"OpQty", "OpBon", "ClQty"});
            const auto unit = rows(distribution::UnitWiseStatement(c), "Code", {"OpQty", "OpBon", "ClQty", "Bonus", "NSaleVal"});
            const auto bonus = rows(distribution::UnitWiseBonusStatement(c), "Code", {"OpQty", "OpBon", "ClQty"});
            // Group sale is the only statement here that needs the database dialect.
            const auto group = rows(distribution::GroupSaleStatement(db().dialect(), c), "Code", {"Closing"});
            QMap<QString, QList<double>> company;
            QList<int> companies;
            for (const QVariantList& r : test::ResultRows(db(), "SELECT DISTINCT cmp FROM Stock"))
                companies << r[0].toInt();
            for (int cmp : companies) {
                distribution::Statement st = distribution::CompanySaleStatement(p.from, p.to, cmp);
                // Names are not unique across companies; the statement lists them by name.
                QSqlQuery q = db().run(st.sql, st.values);
                while (q.next())
                    company.insert(q.value("Name").toString() + QString::number(cmp),
                                   {q.value("OpQty1").toDouble(), q.value("Qty").toDouble(), q.value("NetSVal").toDouble()});
            }
            for (const QString& code : codes) {
                const std::optional<reports::LedgerItem> item = reports::LedgerItemOf(db(), code);
                QVERIFY(item);
                const reports::StockLedger ledger = reports::ComputeStockLedger(db(), *item, p.from, p.to);
                const QList<double> l = list.value(code);
                QVERIFY2(l.size() == 3, qPrintable(code));
                // The closing bonus is the fourth column, Bonus, of the unit-wise statement,
                // because the movement statement gives only three columns.
                const Position pos{l[0], l[1], l[2], unit.value(code).value(3)};
                const QString what = QStringLiteral("%1, %2").arg(code, QLatin1String(p.name));
                // The opening is the "in" of the ledger's first row, turned into units. With a
                // pack of 10, 4 packs and 3 units give 43, to compare with (opQty + opBon) × 10.
                const double openUnits = ledger.rows.first().in.packs * item->pack + ledger.rows.first().in.units;
                const double closeUnits = ledger.closing().packs * item->pack + ledger.closing().units;
                QVERIFY2(near(openUnits, (pos.opQty + pos.opBon) * item->pack), qPrintable(what));
                QVERIFY2(near(closeUnits, (pos.clQty + pos.clBon) * item->pack), qPrintable(what));
                // The first three unit-wise columns must equal the movement statement's columns
                // exactly.
                QVERIFY2(unit.value(code).mid(0, 3) == l, qPrintable(what));
                QVERIFY2(near(group.value(code).value(0), pos.clQty), qPrintable(what));
                // Only items listed by the bonus statement are counted as moved, and only these
                // are checked against the company statement.
                if (bonus.contains(code)) {
                    ++moved;
                    QVERIFY2(bonus.value(code) == l, qPrintable(what));
                    const QString name = db().value("SELECT Name FROM Stock WHERE Code = ?", {code}).toString();
                    const int cmp = db().value("SELECT cmp FROM Stock WHERE Code = ?", {code}).toInt();
                    const QList<double> co = company.value(name + QString::number(cmp));
                    QVERIFY2(co.size() == 3 && near(co[0], pos.opQty) && near(co[1], pos.clQty), qPrintable(what));
                    // One net sale value: the unit-wise report's and the company statement's.
                    QVERIFY2(near(co[2], unit.value(code).value(4)), qPrintable(what));
                }
            }
        }
        // Across the three periods, more than 20 item-and-period pairs must have been checked in
        // full.
        QVERIFY(moved > 20);
    }

    void theWholeHistoryClosesAtTheStock() {
        // Default criteria set no date bounds, so the closing covers the whole history.
        const auto all = rows(distribution::StockMovementStatement({}), "Code", {"ClQty"});
        int n = 0;
        QList<QVariantList> items;
        QSqlQuery q = db().run("SELECT Code, Qty, Bonus, Pack FROM Stock WHERE Pack > 0");
        while (q.next())
            items << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
        for (const QVariantList& item : items) {
            const QString code = item[0].toString();
            QVERIFY2(near(all.value(code).value(0), item[1].toDouble()), qPrintable(code));
            const reports::StockLedger ledger =
                reports::ComputeStockLedger(db(), *reports::LedgerItemOf(db(), code), QDate(1900, 1, 1), QDate(2100, 12, 31));
            const double pack = item[3].toDouble();
            QVERIFY2(near(ledger.closing().packs * pack + ledger.closing().units, (item[1].toDouble() + item[2].toDouble()) * pack),
                     qPrintable(code));
            ++n;
        }
        QVERIFY(n > 20);
    }

    void theAreaSheetTheSummariesAndTheDocumentsAgree() {
        // The documents: (Qty + Unt / Pack) x TP, sales less returns, November; returns take
        // the item's pack.
        const QDate from(2026, 11, 1), to(2026, 11, 30);
        // Loose units count as a fraction of a pack. For example, 5 units of a 10-pack at a TP of
        // 20 add 0.5 × 20 = 10. Sales divide by the line's Pack, while returns divide by Stock's
        // pack. Both date bounds are inclusive.
        const double documents =
            db().value("SELECT SUM((l.Qty + l.Unt / l.Pack) * s.TP) FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo "
                       "JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= ? AND m.Dat <= ?",
                       {from, to})
                .toDouble() -
            db().value("SELECT SUM((l.Qty + l.Unt / s.Pack) * s.TP) FROM InvoiceR l JOIN InvR m ON m.InvNo = l.InvNo "
                       "JOIN Stock s ON s.Code = l.Code WHERE m.Dat >= ? AND m.Dat <= ?",
                       {from, to})
                .toDouble();
        // Some of the month's lines are loose units only: the figures must count them.
        QVERIFY(db().value("SELECT count(*) FROM Invoice l JOIN InvM m ON m.InvNo = l.InvNo "
                           "WHERE l.Qty = 0 AND l.Unt > 0 AND m.Dat >= ? AND m.Dat <= ?",
                           {from, to})
                    .toInt() > 0);

        distribution::AreaSaleCriteria c;
        c.from = from;
        c.to = to;
        // The sheet is written under workstation WS1, and its number of areas may not pass
        // kMaxAreas.
        const distribution::AreaSaleGeneration g = distribution::GenerateAreaSale(db(), "WS1", c);
        QVERIFY(g.areas <= distribution::kMaxAreas);
        const double area = db().value("SELECT SUM(TPTotal) FROM Arsale WHERE CompN = 'WS1'").toDouble();

        distribution::SummaryCriteria s;
        // The invoice range is set wide so that only the dates limit the summaries.
        s.invoiceFrom = 0;
        s.invoiceTo = 1000000;
        s.from = from;
        s.to = to;
        const double sold = sum(distribution::SummaryStatement(distribution::SummaryKind::SaleStock, s), "TPVal");
        const double returned = sum(distribution::SummaryStatement(distribution::SummaryKind::Return, s), "TPVal");

        QVERIFY(documents > 0);
        // The two figures must agree within half a cent.
        QVERIFY2(std::abs(area - documents) < 0.005, qPrintable(QString("%1 %2").arg(area).arg(documents)));
        QVERIFY2(std::abs(sold - returned - documents) < 0.005,
                 qPrintable(QString("%1 %2").arg(sold - returned).arg(documents)));
    }

    void aBankWithABackDatedEntryOpensAndClosesAlike() {
        const int bank = db().value("SELECT MIN(BSNO) FROM Bank").toInt();
        // The bank needs entries after 15 November, so that the back-dated entry has later
        // balances to shift.
        QVERIFY(db().value("SELECT count(*) FROM BStat WHERE BSNO = ? AND DAT > ?", {bank, QDate(2026, 11, 15)}).toInt() > 0);
        // Saves a withdrawal of 2500, dated 15 November, on the bank with the lowest BSNO.
        QVERIFY(accounts::SaveEntry(db(), {}, {bank, QDate(2026, 11, 15), "back-dated", 2500, accounts::EntryKind::Withdrawal},
                                    "Clerk"));
        // The periods are the back-dated day, the whole year and each month. A month's last day is
        // the next month's first day less one, so February 2026 ends on the 28th.
        QList<std::pair<QDate, QDate>> periods{{QDate(2026, 11, 15), QDate(2026, 11, 15)}, {QDate(2026, 1, 1), QDate(2026, 12, 31)}};
        for (int m = 1; m <= 12; ++m)
            periods.append({QDate(2026, m, 1), QDate(2026, m, 1).addMonths(1).addDays(-1)});
        for (const auto& [from, to] : periods) {
            const accounts::BankStatementCriteria c{bank, QString(), from, to, accounts::EntryFilter::All};
            const accounts::Statement st = accounts::BankStatementStatement(c);
            // A missing opening balance is treated as 0.
            double balance = accounts::OpeningBalance(db(), c).value_or(0);
            QSqlQuery q = db().run(st.sql, st.values);
            while (q.next()) {
                // The running balance adds each deposit and subtracts each withdrawal, and it must
                // match the statement's Balance on every row.
                balance += q.value("Deposite").toDouble() - q.value("withdrawal").toDouble();
                QVERIFY2(std::abs(balance - q.value("Balance").toDouble()) < 0.005, qPrintable(from.toString()));
            }
            // The closing is the next period's opening.
            accounts::BankStatementCriteria next = c;
            next.from = to.addDays(1);
            QVERIFY2(std::abs(balance - accounts::OpeningBalance(db(), next).value_or(0)) < 0.005, qPrintable(from.toString()));
        }
    }
};

QUILLA_DB_TEST_MAIN(TestReconciliation)
#include "test_reconciliation.moc"
