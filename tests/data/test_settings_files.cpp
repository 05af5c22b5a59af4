// The workstation's local settings files: names, defaults, CR LF lines, the read rules
// and the repair of the thirteen-line OpGen.mmc.

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quilla::data;

namespace {

// A file that cannot be opened reads as "<missing>", so it never compares equal to an expected
// content, including empty content.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSettingsFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The trailing separator lets each test append relative paths such as "VSS/PP.mmc" directly.
    QString root() const { return dir.path() + "/"; }

private Q_SLOTS:
    // QTest runs this before every test function, so each test starts with an empty folder. Files
    // left by an earlier test cannot change what the next one reads.
    void init() {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void firstStartCreatesTheLoginFiles() {
        // Files still land under the folder even though the path has no trailing separator.
        LocalSettings s(dir.path()); // without the trailing separator
        s.ensureLoginFiles("TILL-2");
        QCOMPARE(bytesOf(root() + "VSL/Pnt.sys"), QByteArray("TILL-2\r\n"));
        QCOMPARE(bytesOf(root() + "VSL/DServrCLS.sys"), QByteArray("TILL-2\r\n"));
        QCOMPARE(bytesOf(root() + "VSS/RTUser.mmc"), QByteArray("Admin\r\n"));
        QCOMPARE(bytesOf(root() + "VSS/dbnAME.mmc"), QByteArray("QuillaRetailer\r\n"));
        QCOMPARE(bytesOf(root() + "VSS/PP.mmc"), QByteArray("PP\r\n"));
        // Server mode needs the toggle file to hold "Server"; the default "PP" selects the Client
        // login.
        QVERIFY(!s.serverMode()); // "PP" is not "Server": the Client login

        // Existing files are kept as they are.
        s.writeLastUser("Nadia");
        // A second call creates only missing files, so the user written just before is still read
        // back.
        s.ensureLoginFiles("TILL-2");
        QCOMPARE(s.lastUser(), QString("Nadia"));

        s.writeConnectionToggle("Server");
        QVERIFY(s.serverMode());
        // Without the toggle file the mode falls back to Client.
        QFile::remove(root() + "VSS/PP.mmc");
        QVERIFY(!s.serverMode());
    }

    void blankServerLineMeansThisMachine() {
        LocalSettings s(root());
        s.ensureLoginFiles("TILL-2");
        // A server line of only blanks counts as empty and yields the machine name passed in.
        s.writeDataServer("   ");
        QCOMPARE(s.dataServer("TILL-2"), QString("TILL-2"));
        s.writeDataServer("db1");
        QCOMPARE(s.dataServer("TILL-2"), QString("db1"));
        // Surrounding blanks are trimmed from the catalog name.
        s.writeCatalog("  Branch2 ");
        QCOMPARE(s.catalog(), QString("Branch2"));
    }

    void printSettings_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("blankLines");
        QTest::addColumn<bool>("direct");
        // The seven lines are read in order: printer kind, port, remote flag, invoice style, an
        // untested fifth line, blank lines after the invoice, and direct print.
        QTest::newRow("defaults") << QByteArray("L\r\nL1\r\n0\r\n1\r\n0\r\n7\r\n0\r\n")
                                  << int(InvoicePrinter::Laser) << int(DotMatrixPort::LPT1) << false
                                  << 1 << 7 << false;
        QTest::newRow("dot matrix lpt3 remote")
            << QByteArray("D\r\nL3\r\n1\r\n4\r\n1\r\n12\r\n1\r\n") << int(InvoicePrinter::DotMatrix)
            << int(DotMatrixPort::LPT3) << true << 4 << 12 << true;
        // A kind text other than L or D reads as Thermal, and a port text that matches no LPT name
        // reads as USB.
        QTest::newRow("other texts: thermal and usb")
            << QByteArray("X\r\nzz\r\n0\r\n9\r\n0\r\n0\r\n0\r\n") << int(InvoicePrinter::Thermal)
            << int(DotMatrixPort::USB) << false << 9 << 0 << false;
        // A six-line file lacks the direct-print line, so direct print keeps its default of off.
        QTest::newRow("six lines: no direct print")
            << QByteArray("D\r\nU\r\n0\r\n2\r\n0\r\n3\r\n") << int(InvoicePrinter::DotMatrix)
            << int(DotMatrixPort::USB) << false << 2 << 3 << false;
        // Plain LF lines are read too. "yes" is not a true flag, "3x" reads as its leading 3, and
        // 999 blank lines is held to 255.
        QTest::newRow("hand edited numbers")
            << QByteArray("D\nL1\nyes\n3x\n0\n999\n1\n") << int(InvoicePrinter::DotMatrix)
            << int(DotMatrixPort::LPT1) << false << 3 << 255 << true;
        // Damaged and foreign files: what is there is read, the rest keeps its default.
        const int dot = int(InvoicePrinter::DotMatrix), lpt3 = int(DotMatrixPort::LPT3);
        // An empty file gives every default: Laser, LPT1, style 1, 7 blank lines.
        QTest::newRow("empty file") << QByteArray() << int(InvoicePrinter::Laser) << int(DotMatrixPort::LPT1)
                                    << false << 1 << 7 << false;
        // Only the first three lines are read; style, blank lines and direct print keep their
        // defaults.
        QTest::newRow("three lines") << QByteArray("D\r\nL3\r\n1\r\n") << dot << lpt3 << true << 1 << 7 << false;
        QTest::newRow("lines beyond the seventh")
            << QByteArray("D\r\nL3\r\n1\r\n4\r\n1\r\n12\r\n1\r\nT\r\n9\r\n") << dot << lpt3 << true << 4 << 12 << true;
        // A line that is present but not a number reads as 0, unlike a missing line: the style
        // here is 0, not the default 1, and flags read as off.
        QTest::newRow("words where numbers belong")
            << QByteArray("D\r\nL3\r\nyes\r\nfour\r\nbold\r\nmany\r\nsure\r\n") << dot << lpt3 << false << 0 << 0
            << false;
        QTest::newRow("CR only") << QByteArray("D\rL3\r1\r4\r1\r12\r1\r") << dot << lpt3 << true << 4 << 12 << true;
        // Each line is followed by CR CR LF, and it reads the same as CR LF.
        QTest::newRow("CR CR LF (converted twice)")
            << QByteArray("D\r\r\nL3\r\r\n1\r\r\n4\r\r\n1\r\r\n12\r\r\n1\r\r\n") << dot << lpt3 << true << 4 << 12 << true;
        QTest::newRow("UTF-8 byte order mark")
            << QByteArray("\xEF\xBB\xBF" "D\r\nL3\r\n1\r\n4\r\n1\r\n12\r\n1\r\n") << dot << lpt3 << true << 4 << 12 << true;
        // The byte order mark marks the UTF-16 LE content, which is decoded before the lines are
        // split.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with its byte order mark")
            << QByteArray(utf16.encode(QStringLiteral("D\r\nL3\r\n1\r\n4\r\n1\r\n12\r\n1\r\n"))) << dot << lpt3 << true
            << 4 << 12 << true;
    }
    void printSettings() {
        QFETCH(QByteArray, file);
        LocalSettings s(root());
        QDir().mkpath(root() + "VSS");
        write(root() + "VSS/PrtSet.mmc", file);
        const PrintSettings p = s.readPrintSettings();
        QTEST(int(p.PrinterKind), "kind");
        QTEST(int(p.PrinterPort), "port");
        QTEST(p.RemotePrinting, "remote");
        QTEST(p.InvoiceStyle, "style");
        QTEST(p.BlankLinesAfterInvoice, "blankLines");
        QTEST(p.PrintDirect, "direct");
    }

    // ensureOptionFiles writes a thirteen-line OpGen.mmc, one line short of the fourteen options.
    // The repair adds the missing line once and reports that it did.
    void thirteenLineOpGenIsRepairedOnce() {
        LocalSettings s(root());
        s.ensureLoginFiles("TILL-2");
        s.ensureOptionFiles();
        QCOMPARE(bytesOf(root() + "VSS/OpGen.mmc"),
                 QByteArray("Y\r\nN\r\nN\r\nY\r\nY\r\nY\r\nY\r\n0\r\n2\r\nN\r\nY\r\n2\r\nY\r\n"));
        QCOMPARE(bytesOf(root() + "VSS/PrtSet.mmc"), QByteArray("L\r\nL1\r\n0\r\n1\r\n0\r\n7\r\n0\r\n"));

        const GeneralOptionsRead first = s.readGeneralOptions();
        // Thirteen lines were read before the reader ran past the end while looking for the
        // fourteenth.
        QVERIFY(first.ranPastEnd);
        QCOMPARE(first.linesRead, 13);
        // True means the repair changed the file this time.
        QVERIFY(s.repairGeneralOptionsIfShort());
        QCOMPARE(settings_file::readLines(root() + "VSS/OpGen.mmc").size(), 14);
        // Line 13 of OpGen.mmc and line 7 of PrtSet.mmc hold the same option: both "on" now.
        QCOMPARE(settings_file::readLines(root() + "VSS/OpGen.mmc").at(12), QString("Y"));
        QCOMPARE(settings_file::readLines(root() + "VSS/PrtSet.mmc").at(6), QString("1"));
        QCOMPARE(bytesOf(root() + "VSS/OpMisc.mmc"), QByteArray("0\r\n"));
        QCOMPARE(bytesOf(root() + "VSS/Softwr.mmc"), QByteArray("1\r\n"));
        // The file is complete now, so a second call finds nothing to repair and returns false.
        QVERIFY(!s.repairGeneralOptionsIfShort()); // the message shows once only

        const GeneralOptions g = s.readGeneralOptions().options;
        QVERIFY(g.Check2 && !g.Check3 && !g.Check4 && g.Check5 && g.Check7 && g.Check8);
        QCOMPARE(g.EndNote, 0);
        QCOMPARE(g.CashRecovery, 2);
        QCOMPARE(g.Text1, 2);
        QVERIFY(!g.Check13);
    }

    void generalOptionCodes_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("recovery");
        QTest::addColumn<int>("endNote");
        QTest::addColumn<int>("cashRecovery");
        QTest::newRow("none, credit") << "0" << "1" << 0 << 1;
        QTest::newRow("note 1, cash") << "1" << "2" << 1 << 2;
        // An end note code other than 0 or 1 reads as 2, while a recovery code of 3 is kept as 3.
        QTest::newRow("other numbers") << "7" << "3" << 2 << 3;
        // A non-numeric note reads as 0, but a non-numeric recovery reads as 3.
        QTest::newRow("not numbers") << "x" << "y" << 0 << 3;
    }
    void generalOptionCodes() {
        QFETCH(QString, note);
        QFETCH(QString, recovery);
        LocalSettings s(root());
        settings_file::writeLines(root() + "VSS/OpGen.mmc",
                                  {"N", "Y", "Y", "N", "N", "N", "N", note, recovery, "Y", "N", "3", "N", "Y"});
        const GeneralOptionsRead r = s.readGeneralOptions();
        QVERIFY(!r.ranPastEnd);
        QTEST(r.options.EndNote, "endNote");
        QTEST(r.options.CashRecovery, "cashRecovery");
        QVERIFY(!r.options.Check2 && r.options.Check3 && r.options.Check13 && r.options.Check10);
        QCOMPARE(r.options.Text1, 3);
    }

    // The same fourteen options however the file's lines end or whatever encoding mark it
    // carries: a stray character before "Y" would turn the first option off.
    void generalOptionsLineEnds_data() {
        QTest::addColumn<QByteArray>("file");
        const QStringList lines = {"N", "Y", "Y", "N", "N", "Y", "N", "1", "3", "Y", "N", "4", "N", "Y"};
        auto joined = [&](const char* end) { return lines.join(QLatin1String(end)).toUtf8() + end; };
        QTest::newRow("CR LF") << joined("\r\n");
        QTest::newRow("LF") << joined("\n");
        QTest::newRow("CR") << joined("\r");
        QTest::newRow("CR CR LF") << joined("\r\r\n");
        // chopped(2) removes the final CR LF.
        QTest::newRow("no line end after the last") << joined("\r\n").chopped(2);
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF") + joined("\r\n");
        // Big-endian here, while printSettings_data used little-endian, so both byte orders with a
        // mark are covered.
        QStringEncoder utf16(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-16 with its byte order mark") << QByteArray(utf16.encode(QString::fromUtf8(joined("\r\n"))));
    }
    void generalOptionsLineEnds() {
        QFETCH(QByteArray, file);
        LocalSettings s(root());
        QDir().mkpath(root() + "VSS");
        write(root() + "VSS/OpGen.mmc", file);
        const GeneralOptionsRead r = s.readGeneralOptions();
        QVERIFY(!r.ranPastEnd);
        const GeneralOptions& g = r.options;
        QCOMPARE((QList<bool>{g.Check2, g.Check3, g.Check4, g.Check5, g.Check6, g.Check7, g.Check8, g.Check10, g.Check11,
                              g.Check12, g.Check13}),
                 (QList<bool>{false, true, true, false, false, true, false, true, false, false, true}));
        QCOMPARE(g.EndNote, 1);
        QCOMPARE(g.CashRecovery, 3);
        QCOMPARE(g.Text1, 4);
    }

    // A settings file that cannot be read (a folder in its place, or far too large for one)
    // is reported with its path, and left as it is: not replaced by the defaults.
    void unreadableFileIsReportedAndKept_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("folder");
        // Twelve files, each made unreadable in two ways: replaced by a folder, or by a 2 MB file.
        for (const char* file : {"VSS/PrtSet.mmc", "VSS/OpGen.mmc", "VSS/PP.mmc", "VSS/RTUser.mmc", "VSS/dbnAME.mmc",
                                 "VSL/DServrCLS.sys", "VSS/DbServer.mmc", "VSS/DbLogin.mmc", "VSS/OpMisc.mmc",
                                 "VSS/Softwr.mmc", "VSS/ApadmRt.sys", "VSL/Pnt.sys"}) {
            QTest::newRow(qPrintable(QString("%1 a folder").arg(file))) << file << true;
            QTest::newRow(qPrintable(QString("%1 of 2 MB").arg(file))) << file << false;
        }
    }
    void unreadableFileIsReportedAndKept() {
        QFETCH(QString, file);
        QFETCH(bool, folder);
        LocalSettings s(root());
        // The administrator's file only where it is the one tested: its hashing is slow.
        const bool admin = file == QLatin1String("VSS/ApadmRt.sys");
        auto createAll = [&] {
            s.ensureLoginFiles("TILL-2");
            s.ensureDatabaseFiles();
            s.ensureOptionFiles();
            if (admin)
                s.ensureAdminFiles();
        };
        createAll();
        const QString path = root() + file;
        // The file that createAll just made is removed, then replaced by the unreadable folder or
        // file.
        QFile::remove(path);
        const QByteArray huge(2 * 1024 * 1024, 'Y');
        if (folder)
            QVERIFY(QDir().mkpath(path));
        else
            write(path, huge);
        // One reader per file. The administrator reader is added only when its file is the one
        // tested, making twelve then.
        QList<std::function<void()>> readers = {
            [&] { s.readPrintSettings(); }, [&] { s.readGeneralOptions(); }, [&] { s.connectionToggle(); },
            [&] { s.lastUser(); },          [&] { s.catalog(); },            [&] { s.dataServer("TILL-2"); },
            [&] { s.serverKind(); },        [&] { s.clientLoginUser(); },    [&] { s.purchaseViewForm(); },
            [&] { s.softwareStyle(); },     [&] { s.salePointName(); },
        };
        if (admin)
            readers << [&] { s.defaultAdminPasswordHash(); };
        int refused = 0;
        for (const auto& read : readers) {
            try {
                read();
            } catch (const SettingsFileError& e) {
                ++refused;
                // The error names the file's full path.
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            }
        }
        // Each reader opens only its own file, so exactly one of them throws.
        QCOMPARE(refused, 1); // the one reader of the file, and none of the others
        // Creating the missing files again leaves it alone, and so does the start-up repair.
        createAll();
        // The repair may throw when OpGen.mmc is the broken file. It is caught so that the check
        // below still runs.
        try {
            s.repairGeneralOptionsIfShort();
        } catch (const SettingsFileError&) {
        }
        if (folder)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(bytesOf(path), huge);
    }

    // A general options file cut short by hand is completed by the repair, and kept as it
    // was beside it; the thirteen-line file the program writes itself is not.
    void shortGeneralOptionsAreKept_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("kept");
        // A file cut short by hand is kept beside the completed one as OpGen.mmc.bak.
        QTest::newRow("five lines") << QByteArray("N\r\nY\r\nY\r\nN\r\nN\r\n") << true;
        QTest::newRow("one line, CR only") << QByteArray("N\r") << true;
        QTest::newRow("the program's thirteen lines")
            << QByteArray("Y\r\nN\r\nN\r\nY\r\nY\r\nY\r\nY\r\n0\r\n2\r\nN\r\nY\r\n2\r\nY\r\n") << false;
        // An empty file and the program's own thirteen lines are completed without a backup.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void shortGeneralOptionsAreKept() {
        QFETCH(QByteArray, file);
        QFETCH(bool, kept);
        LocalSettings s(root());
        s.ensureLoginFiles("TILL-2");
        s.ensureOptionFiles();
        write(root() + "VSS/OpGen.mmc", file);
        // The repair returns true for every row, since each file has fewer than fourteen lines.
        QVERIFY(s.repairGeneralOptionsIfShort());
        QCOMPARE(settings_file::readLines(root() + "VSS/OpGen.mmc").size(), 14);
        QCOMPARE(QFile::exists(root() + "VSS/OpGen.mmc.bak"), kept);
        if (kept) {
            QCOMPARE(bytesOf(root() + "VSS/OpGen.mmc.bak"), file);
            // What the short file held is what the completed file holds.
            const QStringList was = settings_file::readLines(root() + "VSS/OpGen.mmc.bak");
            // The completed file starts with the short file's lines unchanged.
            QCOMPARE(settings_file::readLines(root() + "VSS/OpGen.mmc").mid(0, was.size()), was);
        }
    }

    void lineNumbers_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("number");
        QTest::newRow("plain") << "12" << 12.0;
        QTest::newRow("decimal") << "2.5" << 2.5;
        // Leading blanks are skipped and text after the number is ignored.
        QTest::newRow("leading blanks and trailing text") << "  7 lines" << 7.0;
        QTest::newRow("negative") << "-3" << -3.0;
        // Text that does not start with a number reads as 0, as an empty line does.
        QTest::newRow("text") << "Y" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void lineNumbers() {
        QFETCH(QString, line);
        QTEST(settings_file::lineNumber(line), "number");
    }

    void workstationDatabase() {
        LocalSettings s(root());
        s.ensureLoginFiles("till-2");
        s.ensureDatabaseFiles();
        // The embedded file by default, named after the catalog.
        DatabaseTarget t = WorkstationDatabase(s, "till-2", "/var/data");
        QCOMPARE(int(t.kind), int(ServerKind::SQLite));
        // By default the database is an SQLite file in the given folder, named after the catalog
        // with ".db" added.
        QCOMPARE(t.sqlitePath, QString("/var/data/QuillaRetailer.db"));

        s.writeServerKind(ServerKind::PostgreSQL);
        // "host:port" is split, so the host is db1 and the port 5433.
        s.writeDataServer("db1:5433");
        t = WorkstationDatabase(s, "till-2", "/var/data");
        QCOMPARE(t.host, QString("db1"));
        QCOMPARE(t.port, 5433);
        QCOMPARE(t.user, QString("sa")); // the Client login
        QCOMPARE(t.passFile, root() + "VSS/DbLogin.pgpass");
        // The password file may be read neither by its group nor by others.
        QCOMPARE(QFile::permissions(t.passFile) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QVERIFY(!t.describe().contains("brisk"));

        s.writeConnectionToggle("Server");
        // The server is written in capitals while the machine is "till-2", yet it still counts as
        // this machine.
        s.writeDataServer("TILL-2");
        t = WorkstationDatabase(s, "till-2", "/var/data");
        // An empty host and an empty user mean the local socket and the operating-system user, so
        // no password file is given.
        QCOMPARE(t.host, QString()); // this machine: the local socket
        QCOMPARE(t.user, QString()); // the operating-system user
        QVERIFY(t.passFile.isEmpty());
    }

    void unwritableFileIsReported() {
        LocalSettings s(root());
        // A folder sits where PP.mmc should be written, so the write fails and throws.
        QDir().mkpath(root() + "VSS/PP.mmc"); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(SettingsFileError, s.writeConnectionToggle("Server"));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsFiles)
#include "test_settings_files.moc"
