#pragma once

#include "data/database.h"

#include <QTest>

#include <memory>

namespace quilla::test {

// Which server this run of a database test uses (QUILLA_TEST_BACKEND).
bool onPostgres();

// A fresh, empty database of the run's server: a file in a temporary folder, or a new
// database on the test server that is dropped again when this object goes. On the
// server, one with the schema is a copy of a template the test process makes once.
class TestDatabase {
public:
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    data::Database& db() { return *db_; }
    const data::DatabaseTarget& target() const { return target_; }
    // "sqlite:PATH" or "postgresql://..." for --database.
    QString url() const;
    // Closes the connection (so that a command can work on the database alone) and
    // opens it again.
    void close();
    void reopen();

private:
    data::DatabaseTarget target_;
    QString tempDir_;
    QString pgName_;
    std::unique_ptr<data::Database> db_;
};

// A test case whose every test function gets a fresh database with the schema.
// Cases that need more in it define their own init() and call freshDatabase() first.
class DatabaseTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<TestDatabase> t;
    data::Database& db() { return t->db(); }
    void freshDatabase() { t = std::make_unique<TestDatabase>(); }

private Q_SLOTS:
    void init() { freshDatabase(); }
    void cleanup() { t.reset(); }
};

// Runs one statement; fails the test with the server's message when it is rejected.
void exec(const data::Database& db, const QString& sql, const QVariantList& values = {});

// A statement's rows as servers agree on them: dates as ISO text, numbers (also numbers
// a server hands back as text) as doubles to the cent, other texts as they are, nulls as
// "<null>". For comparing every column of a report's rows, as they are printed.
QList<QVariantList> ResultRows(const data::Database& db, const QString& sql, const QVariantList& values = {});
// The same with numbers exactly as stored, not rounded: for comparing stored amounts
// (balances a rewrite leaves), where a fraction of a cent off is wrong too.
QList<QVariantList> StoredRows(const data::Database& db, const QString& sql, const QVariantList& values = {});

// What the sqlite3 shell, run as another process on the embedded database at path,
// prints for the statements; "failed: " and its complaint when it fails.
QString OtherSqliteProcess(const QString& path, const QString& sql);

// main() of a database test: skips (exit 77) on PostgreSQL when no server is configured.
// An exception that escapes a test function fails that function, with its text, and the
// functions after it still run.
int runDatabaseTest(QObject& test, int argc, char** argv);

} // namespace quilla::test

#define QUILLA_DB_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv) {                                                           \
        QCoreApplication app(argc, argv);                                                       \
        TestClass test;                                                                         \
        return quilla::test::runDatabaseTest(test, argc, argv);                                 \
    }

// The same for a test that lays out pages (fonts need a GUI application), offscreen.
#define QUILLA_DB_PAGES_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char** argv) {                                                           \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                \
        QGuiApplication app(argc, argv);                                                        \
        TestClass test;                                                                         \
        return quilla::test::runDatabaseTest(test, argc, argv);                                 \
    }
