// bank-entry and expense save as the bank and expense windows do; --workstation names
// the rows a command's report owns.

#include "support/test_database.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;
using quilla::test::ResultRows;

// Each test starts the quilla binary as its own process against the same database that db() reads,
// so every check looks at rows another process wrote. The temporary dir holds the settings root
// and the report files of all slots.
class TestEntryCommands : public test::DatabaseTestCase {
    Q_OBJECT

    QTemporaryDir dir;

    // A code of -1 marks a run that never finished, because a real exit code from the command is 0
    // or above.
    struct Run {
        int code = -1;
        QString out, err;
    };
    // The database URL and a settings root inside the temporary dir are appended to every command,
    // so the child works on the test's database and leaves no settings elsewhere. After 120
    // seconds the run gives up with code -1 and "timed out" in err, which QVERIFY2 then prints.
    Run quilla(const QStringList& args) {
        QProcess p;
        p.start(qEnvironmentVariable("QUILLA_BIN"),
                args + QStringList{"--settings-root", dir.filePath("ws"), "--database", t->url()});
        if (!p.waitForFinished(120000))
            return {-1, {}, "timed out"};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    // Seeds banks 1 and 2, one BStat entry numbered 7 in bank 2 with balance 100, and expense
    // heads 4 and 6. Bank 3 and head 5 are left out on purpose for unknownCodesSaveNothing.
    void accounts() {
        exec(db(), "INSERT INTO Bank (BSNO, Name) VALUES (1, 'Habib'), (2, 'Meezan')");
        exec(db(), "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal) "
                   "VALUES (7, 2, ?, 'opening', 100, 0, 100)",
             {QDate(2026, 1, 5)});
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (4, 'Fuel'), (6, 'Stationery')");
    }

private Q_SLOTS:
    // Entry numbers run across all banks: the highest Nbr is 7, so the next entries are 8 and 9.
    // Balances are kept per bank: bank 1 starts at 0, so 0 + 250.50 = 250.5, then 250.5 - 50.25 =
    // 200.25, and bank 2's 100 takes no part.
    void entriesTakeTheNextNumberAndKeepTheBalance() {
        accounts();
        Run r = quilla({"bank-entry", "--bank", "1", "--amount", "250.50", "--date", "2026-03-02", "--detail", "cheque 11"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QString("Saved bank entry 8: deposit of 250.50 in bank 1."));
        r = quilla({"bank-entry", "--bank", "1", "--amount", "50.25", "--withdrawal", "--date", "2026-03-04", "--detail", "petty"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QString("Saved bank entry 9: withdrawal of 50.25 in bank 1."));
        const QList<QVariantList> bank =
            ResultRows(db(), "SELECT Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal FROM BStat ORDER BY Nbr");
        QCOMPARE(bank, (QList<QVariantList>{{7.0, 2.0, "2026-01-05", "opening", 100.0, 0.0, 100.0},
                                            {8.0, 1.0, "2026-03-02", "cheque 11", 250.5, 0.0, 250.5},
                                            {9.0, 1.0, "2026-03-04", "petty", 0.0, 50.25, 200.25}}));

        // Exp starts empty, so the first SNO is 1. HName is filled in from ExpHead, so head 6
        // saves "Stationery".
        r = quilla({"expense", "--head", "6", "--amount", "75.10", "--date", "2026-03-03", "--details", "ledger books"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QString("Saved expense 1: 75.10 under head 6."));
        QCOMPARE(ResultRows(db(), "SELECT SNO, Dat, EHead, HName, Details, Amount FROM Exp"),
                 (QList<QVariantList>{{1.0, "2026-03-03", 6.0, "Stationery", "ledger books", 75.1}}));
    }

    // Neither code is seeded by accounts(), so each row must fail on the lookup and not on the
    // argument check.
    void unknownCodesSaveNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        QTest::newRow("bank") << QStringList{"bank-entry", "--bank", "3", "--amount", "10", "--detail", "x"} << "there is no bank 3";
        QTest::newRow("head") << QStringList{"expense", "--head", "5", "--amount", "10", "--details", "x"} << "there is no head 5";
    }
    void unknownCodesSaveNothing() {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        accounts();
        const Run r = quilla(args);
        // An unknown code exits with 1, not the 2 that malformed arguments give. BStat keeps only
        // its seeded row and Exp stays empty.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(db().value("SELECT count(*) FROM BStat").toInt(), 1);
        QCOMPARE(db().value("SELECT count(*) FROM Exp").toInt(), 0);
    }

    // Each name's balance sheet lines are its own: a second workstation's run leaves the
    // first one's rows as they were.
    void workRowsGoUnderTheWorkstationName() {
        accounts();
        auto sheet = [&](const QString& name) {
            const Run r = quilla({"report", "balance-sheet", "--xlsx", dir.filePath(name + ".xlsx"), "--workstation", name});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        };
        auto rows = [&](const QString& name) {
            return ResultRows(db(), "SELECT SNO, Detail, A1, B1 FROM General WHERE CompN = ? ORDER BY SNO", {name});
        };
        sheet("DESK-7");
        const QList<QVariantList> first = rows("DESK-7");
        QVERIFY(first.size() > 1);
        // A 40 deposit in bank 1 between the runs makes the second sheet's rows differ from the
        // first.
        exec(db(), "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal) VALUES (8, 1, ?, 'x', 40, 0, 40)",
             {QDate(2026, 2, 1)});
        sheet("DESK-8");
        // Equal rows for DESK-7 show the DESK-8 run neither cleared nor rewrote rows under another
        // CompN.
        QCOMPARE(rows("DESK-7"), first);
        QVERIFY(rows("DESK-8") != first); // the bank's 40 is in the second sheet only
        QCOMPARE(db().value("SELECT count(DISTINCT CompN) FROM General").toInt(), 2);
    }
};

QUILLA_DB_TEST_MAIN(TestEntryCommands)
#include "test_entry_commands.moc"
