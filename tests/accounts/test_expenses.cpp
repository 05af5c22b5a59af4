// Expenses and their heads: saving twice keeps one row, a loaded entry is the one
// overwritten, the list from a date, the search by period and head with its total,
// rptExp's headings and columns, heads added, renamed and (without expenses) deleted,
// and the report command.

#include "accounts/expenses.h"
#include "data/lookups.h"
#include "platform/report/page_report.h"
#include "support/report_command.h"
#include "support/report_pages.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QGuiApplication>
#include <QTemporaryDir>

using namespace quilla;
using namespace quilla::accounts;
using quilla::test::exec;

namespace {

const QDate kMar2(2026, 3, 2), kMar15(2026, 3, 15), kApr1(2026, 4, 1);

} // namespace

class TestExpenses : public test::DatabaseTestCase {
    Q_OBJECT

    int save(std::optional<int> loaded, const QDate& d, int head, const QString& details, double amount) {
        // Returns the saved number, or -1 when SaveExpense refuses, always as user Clerk.
        return SaveExpense(db(), loaded, {d, head, details, amount}, "Clerk").value_or(-1);
    }
    platform::report::RenderedReport bind(PreparedReport& r) { return test::BindPrepared(*t, r); }
    static QStringList column(const platform::report::RenderedReport& r, const QString& item) { return test::ItemTexts(r, item); }

private Q_SLOTS:
    void init() {
        freshDatabase();
        // The heads have one, two and three digits. 999 is within the range SaveHead accepts,
        // which refuses 0 and 1000.
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (1, 'Rent'), (12, 'Electricity'), (999, 'Fuel')");
    }

    void savingTwiceKeepsOneRow() {
        // Numbering starts at 1 on an empty table.
        QCOMPARE(NextExpenseNumber(db()), 1);
        const int sno = save({}, kMar2, 12, "March bill", 8300);
        QCOMPARE(sno, 1);
        // The shown number is the saved one: "&Save" again edits it.
        QCOMPARE(save(sno, kMar15, 999, "March bill, corrected", 8450), 1);
        // The edit keeps number 1 and replaces date, head, details and amount. HName follows the
        // new head, 999, to Fuel.
        QCOMPARE(test::ResultRows(db(), "SELECT SNO, Dat, EHead, HName, Details, Amount, USR FROM Exp"),
                 (QList<QVariantList>{{1.0, "2026-03-15", 999.0, "Fuel", "March bill, corrected", 8450.0, "Clerk"}}));
        // A loaded entry that another workstation deleted is saved as a new one.
        QVERIFY(DeleteExpense(db(), 1));
        // A second delete of the same number reports false.
        QVERIFY(!DeleteExpense(db(), 1));
        // The loaded number 1 no longer exists, so the entry is saved as new. The table is empty
        // again, so that new number is 1.
        QCOMPARE(save(1, kMar2, 1, "rent", 45000), 1);
        QCOMPARE(save({}, kMar2, 1, "rent", 45000), 2);
        // A head that does not exist is refused.
        QVERIFY(!SaveExpense(db(), {}, {kMar2, 5, "x", 1}, "Clerk"));
        QCOMPARE(data::CountRows(db(), "Exp", "1=1"), 2);
    }

    void theListAndTheSearch() {
        save({}, QDate(2026, 2, 27), 1, "February rent", 45000);
        save({}, kMar2, 12, "bill", 8300.25);
        save({}, kMar15, 1, "March rent", 45000);
        save({}, kApr1, 999, "diesel", 1200);

        // This lists every expense dated on or after 1 March, April's included: 8300.25 + 45000 +
        // 1200 = 54500.25.
        Statement st = ExpensesFromStatement(QDate(2026, 3, 1));
        QCOMPARE(test::ResultRows(db(), st.sql, st.values),
                 (QList<QVariantList>{{2.0, "2026-03-02", 12.0, "Electricity", "bill", 8300.25},
                                      {3.0, "2026-03-15", 1.0, "Rent", "March rent", 45000.0},
                                      {4.0, "2026-04-01", 999.0, "Fuel", "diesel", 1200.0}}));
        QCOMPARE(ExpensesFromTotal(db(), QDate(2026, 3, 1)), 54500.25);

        struct Case {
            ExpenseCriteria c;
            QList<double> numbers;
            double total;
        };
        // Criteria are from, to, head and the head's display text, and empty parts do not filter.
        // All four rows total 99500.25. March 2 to 31 gives 8300.25 + 45000. Head 1 gives both
        // rents, 90000. Both filters leave only entry 3, since February's rent lies before the
        // period.
        const QList<Case> cases{
            {{}, {1, 2, 3, 4}, 99500.25},
            {{kMar2, QDate(2026, 3, 31), {}, {}}, {2, 3}, 53300.25},
            {{{}, {}, 1, "1      Rent"}, {1, 3}, 90000},
            {{kMar2, QDate(2026, 3, 31), 1, "1      Rent"}, {3}, 45000},
        };
        for (const Case& k : cases) {
            st = ExpenseSearchStatement(k.c);
            QList<double> numbers;
            for (const QVariantList& row : test::ResultRows(db(), st.sql, st.values))
                numbers << row[0].toDouble();
            QCOMPARE(numbers, k.numbers);
            QCOMPARE(ExpenseSearchTotal(db(), k.c), k.total);
        }
    }

    void theReportPrintsItsHeadingsAndColumns() {
        save({}, kMar2, 12, "bill", 8300.25);
        save({}, kMar15, 1, "March rent", 45000);
        // Empty criteria print All in every heading. Rows come in number order, with dates as
        // dd/MM/yy and amounts with two decimals.
        PreparedReport all = ExpenseReport({});
        auto page = bind(all);
        QCOMPARE(column(page, "LbDates"), QStringList{"Date  : All"});
        QCOMPARE(column(page, "LbExpHead"), QStringList{"Exp. Head  : All"});
        QCOMPARE(column(page, "LbUser"), QStringList{"User Name : All"});
        QCOMPARE(column(page, "TxtSno"), (QStringList{"1", "2"}));
        QCOMPARE(column(page, "TxtDate"), (QStringList{"02/03/26", "15/03/26"}));
        QCOMPARE(column(page, "TxtHead"), (QStringList{"12", "1"}));
        QCOMPARE(column(page, "TxtName"), (QStringList{"Electricity", "Rent"}));
        QCOMPARE(column(page, "TxtDetails"), (QStringList{"bill", "March rent"}));
        QCOMPARE(column(page, "TxtUsr"), (QStringList{"Clerk", "Clerk"}));
        QCOMPARE(column(page, "TxtAmount"), (QStringList{"8300.25", "45000.00"}));
        QCOMPARE(column(page, "SumAmount"), QStringList{"53300.25"});

        PreparedReport some = ExpenseReport({kMar2, QDate(2026, 3, 31), 1, "1      Rent"});
        page = bind(some);
        // A period prints in full as dd/MM/yyyy, and the total covers only the filtered rows.
        QCOMPARE(column(page, "LbDates"), QStringList{"Date  : From : 02/03/2026   To : 31/03/2026"});
        QCOMPARE(column(page, "LbExpHead"), QStringList{"Exp. Head  : 1      Rent"});
        QCOMPARE(column(page, "SumAmount"), QStringList{"45000.00"});
    }

    void headsAreAddedRenamedAndDeletedWithoutExpenses() {
        // A code must lie between 1 and 999 and be free for a new head, and it must come with a
        // non-blank name.
        QCOMPARE(SaveHead(db(), {}, 1000, "Four digits"), HeadChange::BadCode);
        QCOMPARE(SaveHead(db(), {}, 0, "Zero"), HeadChange::BadCode);
        QCOMPARE(SaveHead(db(), {}, 12, "Again"), HeadChange::CodeTaken);
        QCOMPARE(SaveHead(db(), {}, 7, "  "), HeadChange::NoName);
        QCOMPARE(SaveHead(db(), {}, 7, "Stationery "), HeadChange::Saved);
        QCOMPARE(SaveHead(db(), 7, 7, "Stationery and print"), HeadChange::Saved);
        // Renaming a head that does not exist reports Gone instead of creating it, unlike a loaded
        // expense.
        QCOMPARE(SaveHead(db(), 8, 8, "Nothing"), HeadChange::Gone);
        save({}, kMar2, 12, "bill", 10);
        // A head with expenses is kept. A deleted head reports Gone on a second delete, and the
        // remaining list, by code, lacks 7.
        QCOMPARE(DeleteHead(db(), 12), HeadDeletion::HasExpenses);
        QCOMPARE(DeleteHead(db(), 7), HeadDeletion::Deleted);
        QCOMPARE(DeleteHead(db(), 7), HeadDeletion::Gone);
        QCOMPARE(test::ResultRows(db(), HeadsSql()),
                 (QList<QVariantList>{{1.0, "Rent"}, {12.0, "Electricity"}, {999.0, "Fuel"}}));
    }

    void theReportCommand() {
        save({}, kMar2, 12, "bill", 8300.25);
        save({}, kMar15, 1, "March rent", 45000);
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("exp.xlsx");
        // head=1 keeps only the March rent: a caption row and one data row, with details in column
        // 4.
        test::CommandRun run = test::RunReport(*t, {"expenses", "--set", "head=1", "--xlsx", xlsx}, dir.path());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const test::XlsxContent book = test::ReadXlsxTable(xlsx);
        QCOMPARE(book.rows.size(), 2);
        QCOMPARE(book.rows[0][5].text, QString("User")); // the printed caption of USR
        QCOMPARE(book.rows[1][4].text, QString("March rent"));
        // An unknown head is the command line's mistake, exit code 2.
        run = test::RunReport(*t, {"expenses", "--set", "head=5", "--pdf", dir.filePath("x.pdf")}, dir.path());
        QCOMPARE(run.code, 2);
        QVERIFY2(run.err.contains("there is no expense head 5"), qPrintable(run.err));
    }
};

QUILLA_DB_PAGES_TEST_MAIN(TestExpenses)
#include "test_expenses.moc"
