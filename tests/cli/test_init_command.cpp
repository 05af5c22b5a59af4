// The headless program as scripts use it: init on a new and on a current database, the
// help, and the exit codes of bad input.

#include "data/lookups.h"
#include "data/schema.h"
#include "support/report_command.h"
#include "support/test_database.h"

#include <QFile>
#include <QTemporaryDir>

using namespace quilla;

// Runs the binary through test::RunQuilla and opens its own databases where needed. One settings
// dir is shared by every slot.
class TestInitCommand : public QObject {
    Q_OBJECT

    QTemporaryDir settings;

private Q_SLOTS:
    void initCreatesThenLeavesAlone() {
        // The database is closed before the runs so that only the spawned init touches it.
        // reopen() comes afterwards to read what init left.
        test::TestDatabase t(false);
        t.close();
        const QStringList args{"init", "--settings-root", settings.path(), "--database", t.url()};
        test::CommandRun first = test::RunQuilla(args);
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QVERIFY2(first.out.contains("Created the database"), qPrintable(first.out));
        // The same arguments a second time must find the schema current and report it up to date
        // rather than create it again.
        test::CommandRun second = test::RunQuilla(args);
        QVERIFY2(second.code == 0, qPrintable(second.err));
        QVERIFY2(second.out.contains("is up to date"), qPrintable(second.out));

        t.reopen();
        QCOMPARE(data::StoredSchemaVersion(t.db()), data::kSchemaVersion);
        // Exactly one SchemaVersion row shows the second init added no version row of its own.
        QCOMPARE(data::CountRows(t.db(), "SchemaVersion", "1=1"), 1);
        // init also set the workstation's files up.
        QVERIFY(QFile::exists(settings.filePath("VSS/dbnAME.mmc")));
        QVERIFY(QFile::exists(settings.filePath("VSL/Pnt.sys")));
    }

    void helpListsTheCommands() {
        const test::CommandRun help = test::RunQuilla({"--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("init"));
        QVERIFY(help.out.contains("--database"));
        QVERIFY(help.out.contains("--workstation NAME"));
        QVERIFY(help.out.contains("bank-entry"));
        QVERIFY(help.out.contains("expense"));
        // Per-command help also exits with 0.
        QCOMPARE(test::RunQuilla({"init", "--help"}).code, 0);
    }

    // Every malformed case exits with 2. The says column is a fragment that must appear in stderr.
    void badInput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
        QTest::newRow("bad database") << QStringList{"init", "--database", "oracle://x"} << 2
                                      << "neither sqlite:PATH";
        QTest::newRow("missing value") << QStringList{"init", "--database"} << 2 << "--database needs a value.";
        QTest::newRow("extra argument") << QStringList{"init", "now"} << 2 << "unexpected argument";
        QTest::newRow("workstation with blanks") << QStringList{"init", "--workstation", " DESK-1"} << 2
                                                 << "--workstation takes a name";
        QTest::newRow("workstation as a path") << QStringList{"init", "--workstation", "../DESK-1"} << 2
                                               << "--workstation takes a name";
        QTest::newRow("workstation missing") << QStringList{"init", "--workstation"} << 2 << "needs a value";
        // 12.345 has three decimals, one more than an amount allows.
        QTest::newRow("amount in tenths of cents") << QStringList{"bank-entry", "--bank", "1", "--amount", "12.345"} << 2
                                                   << "at most two decimals";
        QTest::newRow("amount of nothing") << QStringList{"expense", "--head", "1", "--amount", "0"} << 2
                                           << "above zero";
        QTest::newRow("no head") << QStringList{"expense", "--amount", "5"} << 2 << "--head takes";
        QTest::newRow("bad date") << QStringList{"bank-entry", "--bank", "1", "--amount", "5", "--date", "31-12-2026"}
                                  << 2 << "--date takes";
        QTest::newRow("option twice") << QStringList{"expense", "--head", "1", "--head", "2", "--amount", "5"} << 2
                                      << "--head is given twice.";
    }
    void badInput() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, says);
        // The settings root goes right after the command name, e.g. {"init", "now"} becomes
        // {"init", "--settings-root", path, "now"}. The stray "now" still follows the command, and
        // no case touches the real settings.
        args = QStringList{args.first(), "--settings-root", settings.path()} + args.mid(1);
        const test::CommandRun r = test::RunQuilla(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
    }

    void notAQuillaDatabase() {
        // The check needs a database file on disk, so it runs only on SQLite.
        if (test::onPostgres())
            QSKIP("files are the embedded server's concern");
        QTemporaryDir dir;
        const QString path = dir.filePath("photo.db");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file's bytes are not a database, so init must refuse to use it.
        const QByteArray photo("\xff\xd8\xff\xe0 not a database");
        f.write(photo);
        f.close();
        const test::CommandRun r = test::RunQuilla({"init", "--settings-root", settings.path(), "--database", "sqlite:" + path});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("is not a Quilla database"), qPrintable(r.err));
        // An unchanged size shows init wrote nothing into the foreign file before rejecting it.
        QCOMPARE(QFileInfo(path).size(), qint64(photo.size()));
    }
};

QUILLA_DB_TEST_MAIN(TestInitCommand)
#include "test_init_command.moc"
