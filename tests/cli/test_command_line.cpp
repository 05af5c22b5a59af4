// The command line as people and scripts use it: options with "=VALUE" or a separate
// value, help and version, one line and exit code 2 for a command line that cannot run,
// "-" for standard output, --quiet, the older criterion names, and the program's own
// options kept from Qt.

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "support/test_database.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;
using quilla::test::ResultRows;

// Each test runs the program as a separate process against the test database and judges only its
// exit code, its standard output and its standard error. The temporary folder holds the settings
// root, the data root and the one output file "f" that "%F" names.
class TestCommandLine : public test::DatabaseTestCase {
    Q_OBJECT

    QTemporaryDir dir;

    // The outcome of one run. code stays -1 when the process did not finish in time. out is kept
    // as bytes because a run writing to "-" puts a PDF or spreadsheet there, while err is decoded
    // as UTF-8 text.
    struct Run {
        int code = -1;
        QByteArray out;
        QString err;
        // For comparing text lines only; binary output is checked on out itself, as
        // aDashIsStandardOutput does.
        QString outText() const { return QString::fromUtf8(out); }
    };

    // %D stands for "--database URL", %F for a file in the test's folder.
    Run quilla(const QStringList& args, const QMap<QString, QString>& more = {}) {
        // "%D" becomes two separate arguments, so the URL reaches the program as one whole
        // argument. "%F" is replaced anywhere inside an argument, so "--pdf=%F" becomes "--pdf="
        // followed by the path of "f" in the test's folder.
        QStringList expanded;
        for (const QString& a : args) {
            if (a == QLatin1String("%D"))
                expanded << "--database" << t->url();
            else
                expanded << QString(a).replace("%F", dir.filePath("f"));
        }
        QProcess p;
        // Starting from the system environment keeps the rest of it for the child. The two roots
        // then point into the temporary folder, so the run finds only the files fixture() made
        // there.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLA_SETTINGS_ROOT", dir.filePath("ws"));
        env.insert("QUILLA_DATA_ROOT", dir.filePath("data"));
        // Extra variables go in last and so override any of the same name, the two roots included.
        for (auto i = more.begin(); i != more.end(); ++i)
            env.insert(i.key(), i.value());
        p.setProcessEnvironment(env);
        // The program's path comes from QUILLA_BIN. If the process cannot start, waitForFinished
        // returns false as well, so that case also comes back as code -1 with "timed out".
        p.start(qEnvironmentVariable("QUILLA_BIN"), expanded);
        if (!p.waitForFinished(120000))
            return {-1, {}, "timed out"};
        // Both channels are read only after the process has ended, so each holds everything the
        // run wrote.
        return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    }

    // The rows the data rows refer to: bank 1 ("--bank=1"), expense head 4 ("--head=4"), customer
    // 1 ("cid=1") and invoice 1 with one line. Bank 9 and head 5 are absent on purpose.
    void fixture() {
        exec(db(), "INSERT INTO Bank (BSNO, Name) VALUES (1, 'Habib')");
        exec(db(), "INSERT INTO ExpHead (EHead, HName) VALUES (4, 'Fuel')");
        exec(db(), "INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 0)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (1, ?, 1, 100)", {QDate(2026, 3, 1)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                   "VALUES (1, 1, 'A1', 'Amoxil', 50, 2, 0, 10, 0, 0, 0, 100)");
        // The settings files go under the same "ws" folder that the child gets as
        // QUILLA_SETTINGS_ROOT, with login files for the workstation "till1".
        const data::LocalSettings s(dir.filePath("ws"));
        s.ensureLoginFiles(QStringLiteral("till1"));
        s.ensureDatabaseFiles();
        s.ensureOptionFiles();
        // Fixed contents for VSS/PrtSet.mmc, so the run finds that file present; what each line
        // means is not checked here.
        data::settings_file::writeLines(s.path("VSS/PrtSet.mmc"), {"L", "L1", "0", "6", "0", "0", "0"});
    }

private Q_SLOTS:
    // Exit code 0 means success. Code 2 means a command line that cannot run, and these rows also
    // get the strict two-line check in the test. Code 1 means the command ran and failed, as with
    // no lines, an unknown head or no font.
    void commandLinesEndWithTheirCodeAndFirstLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("stream"); // where the first line is: out or err
        QTest::addColumn<QString>("first");
        const QString usage = "Usage: quilla-closing [COMMAND] [OPTIONS]";
        const QString reportUsage = "Usage: quilla-closing report NAME [OPTIONS]";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "out" << usage;
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "out" << usage;
        QTest::newRow("help") << QStringList{"help"} << 0 << "out" << usage;
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "out" << "quilla-closing 0.1";
        QTest::newRow("-V") << QStringList{"-V"} << 0 << "out" << "quilla-closing 0.1";
        QTest::newRow("help report") << QStringList{"help", "report"} << 0 << "out" << reportUsage;
        QTest::newRow("report --help") << QStringList{"report", "--help"} << 0 << "out" << reportUsage;
        // The help row succeeds though "--bogus" comes first, so a help option is honoured before
        // the other options are judged.
        QTest::newRow("report -h after a mistake") << QStringList{"report", "--bogus", "-h"} << 0 << "out" << reportUsage;
        QTest::newRow("help of no command") << QStringList{"help", "nosuch"} << 2 << "err"
                                            << "quilla-closing: unknown command \"nosuch\".";
        QTest::newRow("no such command") << QStringList{"nosuch"} << 2 << "err"
                                         << "quilla-closing: unknown command \"nosuch\".";
        // With no command, options belong to the desktop program, so the message carries no
        // command name. The test expects "Try 'quilla-closing --help'" because the first argument
        // starts with '-'.
        QTest::newRow("desktop option unknown") << QStringList{"--bogus"} << 2 << "err"
                                                << "quilla-closing: unknown option 'bogus'.";
        // "--pdf" is the last argument, with nothing after it to take as its value.
        QTest::newRow("missing value") << QStringList{"report", "month-wise", "%D", "--pdf"} << 2 << "err"
                                       << "quilla-closing report: --pdf needs a value.";
        QTest::newRow("unknown option") << QStringList{"report", "month-wise", "--colour", "red"} << 2 << "err"
                                        << "quilla-closing report: unknown option 'colour'.";
        // Rows without "%D" still expect this exact message, so these command-line checks come out
        // without the test database's URL.
        QTest::newRow("no such report") << QStringList{"report", "nosuch", "--pdf", "%F"} << 2 << "err"
                                        << "quilla-closing report: there is no report \"nosuch\".";
        QTest::newRow("no output") << QStringList{"report", "bank-list", "%D"} << 2 << "err"
                                   << "quilla-closing report: choose one of --pdf FILE, --xlsx FILE, --text FILE and --print.";
        QTest::newRow("unknown criterion") << QStringList{"report", "sale", "--set", "colour=red", "--pdf", "%F"} << 2
                                           << "err" << "quilla-closing report: the report sale takes no setting \"colour=red\".";
        // Both "=VALUE" forms in one line; month 13 makes the date invalid.
        QTest::newRow("bad date") << QStringList{"report", "sale", "%D", "--set=from=2026-13-01", "--pdf=%F"} << 2 << "err"
                                  << "quilla-closing report: --set from takes a date as YYYY-MM-DD, not \"2026-13-01\".";
        QTest::newRow("from after to") << QStringList{"report", "sale", "%D", "--set", "from=2026-03-02", "--set",
                                                      "to=2026-03-01", "--pdf", "%F"}
                                       << 2 << "err" << "quilla-closing report: the period ends before it starts.";
        // A business of a million invoices and more: every number an invoice can have.
        QTest::newRow("invoice beyond the integers")
            << QStringList{"report", "recovery-slip", "%D", "--set", "invoice-to=2147483648", "--pdf", "%F"} << 2 << "err"
            << "quilla-closing report: --set invoice-to takes a number from 0 to 2147483647, not \"2147483648\".";
        // An unknown bank gives code 2 as a command-line fault, unlike an unknown expense head,
        // which gives code 1 with "nothing was saved".
        QTest::newRow("unknown id") << QStringList{"report", "bank-statement", "%D", "--set", "bank=9", "--pdf", "%F"} << 2
                                    << "err" << "quilla-closing report: there is no bank 9.";
        QTest::newRow("list written as pdf") << QStringList{"report", "stock-movement", "%D", "--pdf", "%F"} << 2 << "err"
                                             << "quilla-closing report: stock-movement is a list; write it with --xlsx FILE.";
        QTest::newRow("flag with a value") << QStringList{"report", "bank-list", "--list=1"} << 2 << "err"
                                           << "quilla-closing report: --list takes no value.";
        QTest::newRow("option twice") << QStringList{"report", "bank-list", "--pdf=a", "--pdf=b"} << 2 << "err"
                                      << "quilla-closing report: --pdf is given twice.";
        // "cid" is one of the older criterion names. The page count and the path are those of the
        // file "%F" names.
        QTest::newRow("=value and older name") << QStringList{"report", "customer-account", "%D", "--set=cid=1", "--pdf=%F"}
                                               << 0 << "out" << "Wrote 1 page to " + dir.filePath("f") + ".";
        // The expected first line is empty. With code 0 and stream "out", the test also requires
        // standard error to be empty.
        QTest::newRow("--quiet") << QStringList{"report", "bank-list", "%D", "--pdf", "%F", "--quiet"} << 0 << "out" << "";
        // Common options such as -q and --database are accepted before the command as well.
        QTest::newRow("common options first") << QStringList{"-q", "%D", "report", "bank-list", "--pdf", "%F"} << 0 << "out" << "";
        // The first argument is "-q", so the expected hint is the program-level "Try
        // 'quilla-closing --help'".
        QTest::newRow("desktop with an argument") << QStringList{"-q", "bank-list"} << 2 << "err"
                                                  << "quilla-closing: unexpected argument \"bank-list\"; a command comes "
                                                     "before its options.";
        // Code 1 with this message shows that "--style 8" reached print-invoice as its own option
        // and the command line was accepted.
        QTest::newRow("--style is not Qt's") << QStringList{"print-invoice", "1", "%D", "--style", "8", "--output", "%F"} << 1
                                             << "err" << "quilla-closing print-invoice: Invoice 1 has no lines; nothing was printed.";
        // A trailing word is refused when "--print" is not given.
        QTest::newRow("printer without --print")
            << QStringList{"report", "bank-list", "%D", "--pdf", "%F", "HP"} << 2 << "err"
            << "quilla-closing report: unexpected argument \"HP\".";
        QTest::newRow("style out of range") << QStringList{"print-invoice", "1", "--style", "17"} << 2 << "err"
                                            << "quilla-closing print-invoice: --style takes a number from 1 to 16, not \"17\".";
        QTest::newRow("no invoice number") << QStringList{"print-invoice"} << 2 << "err"
                                           << "quilla-closing print-invoice: name the invoice number.";
        QTest::newRow("interval") << QStringList{"print-server", "--interval=5"} << 2 << "err"
                                  << "quilla-closing print-server: --interval takes milliseconds, at least 10, not \"5\".";
        QTest::newRow("backup argument") << QStringList{"backup", "extra"} << 2 << "err"
                                         << "quilla-closing backup: unexpected argument \"extra\".";
        QTest::newRow("backups to keep") << QStringList{"backup", "--keep=0"} << 2 << "err"
                                         << "quilla-closing backup: --keep takes a number of backups, at least 1, not \"0\".";
        QTest::newRow("a day to come") << QStringList{"report", "stock-summary", "%D", "--set", "day=2999-01-01", "--pdf", "%F"}
                                       << 2 << "err" << "quilla-closing report: --set day is a day that has not come yet: 2999-01-01.";
        QTest::newRow("restore without file") << QStringList{"restore", "%D"} << 2 << "err"
                                              << "quilla-closing restore: name the backup with --from FILE.";
        QTest::newRow("demo-data count") << QStringList{"demo-data", "--invoices=0"} << 2 << "err"
                                         << "quilla-closing demo-data: --invoices takes a whole number from 1 to 2000000, not \"0\".";
        QTest::newRow("workstation name") << QStringList{"init", "--workstation", "a/b"} << 2 << "err"
                                          << "quilla-closing init: --workstation takes a name without blanks around it or "
                                             "slashes, not \"a/b\".";
        QTest::newRow("bank entry without detail") << QStringList{"bank-entry", "%D", "--bank", "1", "--amount", "10"} << 2
                                                   << "err" << "quilla-closing bank-entry: Fill the box Please: give --detail TEXT.";
        QTest::newRow("expense with blank details")
            << QStringList{"expense", "%D", "--head", "4", "--amount", "10", "--details", "  "} << 2 << "err"
            << "quilla-closing expense: Enter Details Please: give --detail TEXT.";
        QTest::newRow("bad amount") << QStringList{"expense", "%D", "--head=4", "--amount=1.005", "--detail=x"} << 2 << "err"
                                    << "quilla-closing expense: --amount takes an amount above zero with at most two "
                                       "decimals, not \"1.005\".";
        // Beyond what a double keeps to the cent: it would be saved and confirmed as another number.
        QTest::newRow("amount beyond the cents")
            << QStringList{"bank-entry", "%D", "--bank=1", "--amount=123456789012345.67", "--detail=x"} << 2 << "err"
            << "quilla-closing bank-entry: --amount takes at most 999,999,999,999.99, not \"123456789012345.67\": a larger "
               "amount cannot be kept to the cent.";
        // Twenty digits are refused by the same cap, not read as some overflowed number.
        QTest::newRow("amount of twenty digits")
            << QStringList{"expense", "%D", "--head=4", "--amount=99999999999999999999", "--detail=x"} << 2 << "err"
            << "quilla-closing expense: --amount takes at most 999,999,999,999.99, not \"99999999999999999999\": a larger "
               "amount cannot be kept to the cent.";
        QTest::newRow("unknown head") << QStringList{"expense", "%D", "--head=5", "--amount=10", "--detail=x"} << 1 << "err"
                                      << "quilla-closing expense: there is no head 5; nothing was saved.";
        // Both this row and the next expect entry number 1, so each row's run starts with no bank
        // entries saved.
        QTest::newRow("bank entry") << QStringList{"bank-entry", "%D", "--bank=1", "--amount", "10", "--details", "cheque 4"}
                                    << 0 << "out" << "Saved bank entry 1: deposit of 10.00 in bank 1.";
        QTest::newRow("largest amount") << QStringList{"bank-entry", "%D", "--bank=1", "--amount=999999999999.99", "--detail=x"}
                                        << 0 << "out" << "Saved bank entry 1: deposit of 999999999999.99 in bank 1.";
    }
    // fixture() runs for each data row before the program starts.
    void commandLinesEndWithTheirCodeAndFirstLine() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, stream);
        QFETCH(QString, first);
        fixture();
        const Run r = quilla(args);
        // The text is chosen by the row's stream column; the first line is then taken from it.
        const QString text = stream == QLatin1String("out") ? r.outText() : r.err;
        // On failure this shows the actual exit code with both streams, which is usually enough to
        // see what went wrong.
        QVERIFY2(r.code == code, qPrintable(QString("exit %1: %2%3").arg(r.code).arg(r.outText(), r.err)));
        // section('\n', 0, 0) takes the text before the first newline, and the whole text when
        // there is none. For empty output the result is "", which is what "--quiet" expects.
        QCOMPARE(text.section('\n', 0, 0), first);
        // For code 2, standard error must be exactly the message followed by a hint line.
        // Examples: {"report", "month-wise", ...} gives "Try 'quilla-closing report --help'."
        // while {"help", "nosuch"} and {"-q", "bank-list"} give "Try 'quilla-closing --help'.".
        if (code == 2) {
            // One line, then where the usage is; nothing on standard output.
            const QString command = args.first().startsWith('-') || args.first() == QLatin1String("help") ||
                                            args.first() == QLatin1String("nosuch")
                                        ? QString()
                                        : " " + args.first();
            QCOMPARE(r.err, first + "\nTry 'quilla-closing" + command + " --help'.\n");
            QVERIFY(r.out.isEmpty());
        } else if (stream == QLatin1String("out")) {
            // Only rows judged on standard output check standard error. Rows with code 1 are
            // compared on their first line alone.
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        }
    }

    // "-" writes the file to standard output, and nothing else goes there.
    void aDashIsStandardOutput_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("pdf") << QStringList{"report", "bank-list", "%D", "--pdf", "-"} << QByteArray("%PDF-");
        // An xlsx file is a ZIP container, so its bytes open with the ZIP local file header
        // signature.
        QTest::newRow("xlsx") << QStringList{"report", "bank-list", "%D", "--xlsx=-"} << QByteArray("PK\x03\x04");
        QTest::newRow("invoice") << QStringList{"print-invoice", "1", "%D", "--style", "6", "--output", "-"}
                                 << QByteArray("%PDF-");
    }
    void aDashIsStandardOutput() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, starts);
        fixture();
        const Run r = quilla(args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // On failure this shows the first 40 bytes, enough to see text that came in place of a
        // file.
        QVERIFY2(r.out.startsWith(starts), r.out.left(40).constData());
        QCOMPARE(r.err, QString());
        // "-" must not have been taken as a file name, neither in the test's folder nor in the
        // current directory.
        QVERIFY(!QFile::exists(dir.filePath("-")));
        QVERIFY(!QFile::exists(QDir::current().filePath("-")));
    }

    // Without a font a report would be boxes or blank: it is refused, and no file is left.
    void reportsWithoutFontsAreRefused() {
        fixture();
        // A Fontconfig configuration that names a cache folder but no font folders. With
        // FONTCONFIG_FILE pointing at it, the child finds no fonts.
        QFile config(dir.filePath("fonts.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + dir.filePath("fc").toUtf8() +
                     "</cachedir></fontconfig>\n");
        config.close();
        const QMap<QString, QString> noFonts{{"FONTCONFIG_FILE", config.fileName()}};
        const QString pdf = dir.filePath("no-fonts.pdf");
        Run r = quilla({"report", "bank-list", "%D", "--pdf", pdf}, noFonts);
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QString("quilla-closing report: no font is installed to lay the report out in, so nothing was "
                                "written; install the package fonts-dejavu-core (or any other fonts).\n"));
        // The refused report leaves no file at the path it was given.
        QVERIFY(!QFile::exists(pdf));
        // A spreadsheet needs no font.
        r = quilla({"report", "bank-list", "%D", "--xlsx", "%F"}, noFonts);
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // A statement the server refuses is told by its reason; the statement and the
    // driver's own warnings only when asked for with --verbose.
    void databaseErrorsSayTheReasonAndTheStatementOnlyWhenAsked() {
        fixture();
        // Without BStat, the bank entry's statements are refused by the database.
        exec(db(), "DROP TABLE BStat");
        const Run plain = quilla({"bank-entry", "%D", "--bank=1", "--amount=5", "--detail=x"});
        QCOMPARE(plain.code, 1);
        QVERIFY2(plain.err.startsWith("quilla-closing bank-entry: ") && plain.err.contains("bstat", Qt::CaseInsensitive),
                 qPrintable(plain.err));
        // Character 10 is the newline, so the message is a single line.
        QVERIFY2(plain.err.count(QLatin1Char(10)) == 1, qPrintable(plain.err));
        // No SQL text and no Qt driver wording appear unless --verbose is given.
        QVERIFY2(!plain.err.contains("INSERT") && !plain.err.contains("SELECT") && !plain.err.contains("Unable to"),
                 qPrintable(plain.err));
        const Run verbose = quilla({"bank-entry", "%D", "--bank=1", "--amount=5", "--detail=x", "--verbose"});
        QCOMPARE(verbose.code, 1);
        // With --verbose, the statement follows on a later line of the same message.
        QVERIFY2(verbose.err.contains("\nThe statement was: "), qPrintable(verbose.err));
    }

    // The entries are saved under the user given, else the login name.
    void entriesAreSavedUnderTheirUser() {
        fixture();
        // This run names its user; the expense run below names none, so it falls back to the login
        // name.
        Run r = quilla({"bank-entry", "%D", "--bank", "1", "--amount", "12.50", "--detail", "cash", "--user", "Asad"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = quilla({"expense", "%D", "--head", "4", "--amount", "3", "--detail", "diesel", "--date", "2026-03-04"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // One row only, the bank entry. Numbers come back from the query as doubles, so the
        // expected values are 1.0 and 12.5.
        QCOMPARE(ResultRows(db(), "SELECT Nbr, BSNO, Detail, Deposite, USR FROM BStat"),
                 (QList<QVariantList>{{1.0, 1.0, "cash", 12.5, "Asad"}}));
        // "id -un" prints the name of the user running the tests, which is the same user the child
        // process runs as.
        QProcess whoami;
        whoami.start("id", {"-un"});
        whoami.waitForFinished();
        const QString login = QString::fromUtf8(whoami.readAllStandardOutput()).trimmed();
        QCOMPARE(ResultRows(db(), "SELECT SNO, Dat, EHead, Details, Amount, USR FROM Exp"),
                 (QList<QVariantList>{{1.0, "2026-03-04", 4.0, "diesel", 3.0, login}}));
    }

    // The help of the report names no layouts and groups the reports by part; the
    // print server's describes its options; the manual pages are made from the same tables.
    void helpTextsSayWhatTheOptionsDo() {
        const Run report = quilla({"report", "--help"});
        QCOMPARE(report.code, 0);
        const QString text = report.outText();
        for (const char* part : {"\nDashboard:\n", "\nDistribution:\n", "\nReport centre:\n", "\nAccounts:\n",
                                 "\nPurchases and expiry:\n", "\nCriteria (--set NAME=VALUE):\n"})
            QVERIFY2(text.contains(part), part);
        // Internal layout names must not leak into the help text.
        QVERIFY2(!text.contains("(rpt") && !text.contains("rptMonthRep") && !text.contains("AccDetail"), qPrintable(text));
        // The criteria section comes after the last group of reports.
        QVERIFY(text.indexOf("Criteria (--set") > text.indexOf("\nPurchases and expiry:\n"));
        const Run list = quilla({"report", "--list"});
        // --list prints one report per line, the name and its title separated by tabs, beginning
        // with the dashboard.
        QVERIFY(list.outText().startsWith("dashboard\t\tSales dashboard"));
        QVERIFY(!list.outText().contains("(rpt"));
        const Run server = quilla({"help", "print-server"});
        QVERIFY2(server.outText().contains("  --interval MS") && server.outText().contains("  --exit-when-empty"),
                 qPrintable(server.outText()));
        QVERIFY(server.outText().contains("milliseconds"));
        const Run bank = quilla({"bank-entry", "--help"});
        // Both spellings of the detail option are listed, matching the "--details" used in the
        // rows above.
        QVERIFY2(bank.outText().contains("report bank-list") && bank.outText().contains("--detail, --details TEXT"),
                 qPrintable(bank.outText()));
    }
};

QUILLA_DB_TEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
