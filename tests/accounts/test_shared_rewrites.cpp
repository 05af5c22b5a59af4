// Tables every workstation writes, written by two at the same moment: the second writer
// starts while the first one's transaction is still open, so what it does is decided by
// how the two meet, not by timing.

#include "accounts/cash_book.h"
#include "printing/print_invoice.h"
#include "support/test_database.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace quilla;
using quilla::test::exec;
using quilla::test::StoredRows;

class TestSharedRewrites : public test::DatabaseTestCase {
    Q_OBJECT

    // Runs first inside a transaction of the test's connection, then second on a
    // connection of its own in another thread, and ends the transaction only once the
    // second one waits for it (or has finished). Returns the second one's failure, if any.
    QString meet(const std::function<void(const data::Database&)>& first,
                 const std::function<void(const data::Database&)>& second) {
        std::atomic<bool> done{false};
        QString failure;
        std::thread other;
        db().transaction([&] {
            first(db());
            const data::DatabaseTarget target = t->target();
            other = std::thread([&] {
                try {
                    auto conn = data::Database::open(target, data::Database::OpenMode::Another);
                    second(*conn);
                } catch (const data::DatabaseError& e) {
                    failure = e.message();
                } catch (const std::exception& e) {
                    failure = QString::fromLocal8Bit(e.what());
                }
                done = true;
            });
            QElapsedTimer waited;
            waited.start();
            while (!done && waited.elapsed() < 60000 &&
                   db().value("SELECT count(*) FROM pg_locks WHERE NOT granted").toInt() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        other.join();
        return failure;
    }

private Q_SLOTS:
    // Registered for PostgreSQL only: SQLite's writing transaction holds the whole file,
    // so its writers never meet.
    void initTestCase() {
        if (!test::onPostgres())
            QFAIL("these writers meet on a database server only (QUILLA_TEST_BACKEND=postgresql)");
    }

    // Two balance sheets rebuilding the cash book at once leave it as one rebuild does.
    void cashBookRebuiltTwiceAtOnceHoldsEachRowOnce() {
        exec(db(), "INSERT INTO Cash (SnO, Dat, Details, code, AmtIn, AMTOut, USR) VALUES "
                   "(1, '2026-03-01', 'Opening Cash', 0, 5000, 0, 'Admin'), "
                   "(2, '2026-03-02', 'Owner''s drawing', 1, 0, 700, 'Admin')");
        exec(db(), "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount, USR) VALUES "
                   "(1, '2026-03-02', 1, 'Rent', 'March', 1000, 'Clerk')");
        const int rows = accounts::RebuildCashBook(db(), "Alone");
        const QList<QVariantList> alone = StoredRows(db(), "SELECT SNO, Dat, Details, AmtIn, AMTOut, Balance "
                                                           "FROM CashTransaction ORDER BY SNO");
        QCOMPARE(int(alone.size()), rows);
        QVERIFY(rows >= 3);

        const QString failure = meet([](const data::Database& on) { accounts::RebuildCashBook(on, "First"); },
                                     [](const data::Database& on) { accounts::RebuildCashBook(on, "Second"); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(StoredRows(db(), "SELECT SNO, Dat, Details, AmtIn, AMTOut, Balance FROM CashTransaction ORDER BY SNO"),
                 alone);
    }

    // Two workstations queueing invoices at once: both are queued, under two numbers.
    void invoicesQueuedAtOnceAreBothQueued() {
        exec(db(), "INSERT INTO RemPrint (sno, LC, NBR, USR) VALUES (4, 1, 31, 'Earlier')");
        const QString failure = meet([](const data::Database& on) { printing::QueueRemotePrint(on, 52, "Counter 1"); },
                                     [](const data::Database& on) { printing::QueueRemotePrint(on, 73, "Counter 2"); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(StoredRows(db(), "SELECT sno, LC, NBR, USR FROM RemPrint ORDER BY sno"),
                 (QList<QVariantList>{{4.0, 1.0, 31.0, "Earlier"}, {5.0, 1.0, 52.0, "Counter 1"}, {6.0, 1.0, 73.0, "Counter 2"}}));
    }
};

QUILLA_DB_TEST_MAIN(TestSharedRewrites)
#include "test_shared_rewrites.moc"
