// The commands under bad surroundings: settings files that are folders, too long or in
// another encoding, catalog names that are paths, outputs that cannot be written,
// folders the user may not write to. Each ends with its message and exit code 1 (2 for
// a wrong command line), never with an abort, a false success or a partial file.

#include "data/database.h"
#include "data/schema.h"
#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quilla;

namespace {

// Runs the built program as a child process against a throwaway workstation, a temporary folder
// holding a settings tree and a data folder that are handed over through QUILLA_DATA_ROOT and
// QUILLA_SETTINGS_ROOT, and checks how each command ends when its surroundings are broken. Every
// test builds a fresh Workstation, may seed its database with one invoice, then damages a settings
// file, a catalog name, an output path or folder permissions. It then inspects the exit code,
// whether the process died abnormally, the standard error text and the files left behind, all
// carried back in Run. Tests that need the superuser or an unprivileged user skip themselves when
// the machine cannot provide one.
struct Run {
    int code = -1;
    bool crashed = false;
    QString out, err;
};

// Makes a folder that other users may enter (the commands run as "nobody" reach it).
void openUp(const QString& path) {
    // Owner gets read, write and enter. Group and others get only read and enter, so a process
    // running as another user can walk into the folder but cannot create files in it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

class Workstation {
public:
    // The temporary root is opened to other users first, so a command run as an unprivileged user
    // can reach the data and settings folders beneath it.
    Workstation() {
        openUp(dir.path());
        QDir().mkpath(data());
        // A workstation with the program's settings, printing text invoices on LPT1.
        const data::LocalSettings s(settings());
        s.ensureLoginFiles(QStringLiteral("till1"));
        s.ensureDatabaseFiles();
        s.ensureOptionFiles();
        data::settings_file::writeLines(s.path("VSS/PrtSet.mmc"), {"D", "L1", "0", "1", "0", "0", "0"});
    }
    QString settings() const { return dir.filePath("settings"); }
    QString data() const { return dir.filePath("data"); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // With asUser set, the program is wrapped in setpriv, which sets the real and effective user
    // and group and drops supplementary groups. Without it, the program runs as the test's own
    // user. crashed is true whenever the exit status is not a normal exit, such as an abort or a
    // signal.
    Run run(const QStringList& args, const QString& asUser = {}) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QUILLA_DATA_ROOT", data());
        env.insert("QUILLA_SETTINGS_ROOT", settings());
        p.setProcessEnvironment(env);
        const QString bin = qEnvironmentVariable("QUILLA_BIN");
        if (asUser.isEmpty())
            p.start(bin, args);
        else
            p.start("setpriv", QStringList{"--reuid=" + asUser, "--regid=" + asUser, "--clear-groups", bin} + args);
        p.waitForFinished(120000);
        return {p.exitCode(), p.exitStatus() != QProcess::NormalExit, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The workstation's own database with one invoice of one line.
    void withInvoice() const {
        data::DatabaseTarget t;
        t.sqlitePath = QDir(data()).filePath("QuillaRetailer.db");
        // Creates the workstation's default database file in the data folder. The line's price 50
        // times quantity 2 gives its net of 100, which matches the header's Net.
        auto db = data::Database::open(t, data::Database::OpenMode::CreateIfMissing);
        data::EnsureSchema(*db);
        db->run("INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 1)");
        db->run("INSERT INTO Stock (SNO, Code, Name) VALUES (1, 'A1', 'Amoxil')");
        db->run("INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (1, '2026-03-01', 1, 100)");
        db->run("INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                "VALUES (1, 1, 'A1', 'Amoxil', 50, 2, 0, 10, 0, 0, 0, 100)");
    }

    QTemporaryDir dir;
};

// The operating system's unprivileged user, for what the superuser is never refused.
QString unprivileged() { return geteuid() == 0 ? QStringLiteral("65534") : QString(); }

// Hidden files are listed too, so a leftover dot-named temporary file still counts as something
// left behind.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestCommandFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Four settings files, two ways of breaking each and five commands give 40 rows. One extra row
    // covers the printer settings as a folder for print-server.
    void brokenSettingsFilesEndCommandsWithTheirMessage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QStringList>("command");
        const QList<QStringList> commands{{"init"},
                                          {"demo-data", "--invoices", "5"},
                                          {"report", "month-wise", "--pdf", "out.pdf"},
                                          {"print-invoice", "1", "--output", "out.prn"},
                                          {"print-server", "--exit-when-empty"}};
        for (const char* file : {"VSS/dbnAME.mmc", "VSS/DbServer.mmc", "VSS/PP.mmc", "VSL/DServrCLS.sys"})
            for (const char* broken : {"folder", "huge"})
                for (const QStringList& c : commands)
                    QTest::addRow("%s %s %s", file, broken, qPrintable(c.first())) << file << broken << c;
        QTest::addRow("PrtSet folder print-server") << "VSS/PrtSet.mmc" << "folder" << QStringList{"print-server"};
    }
    void brokenSettingsFilesEndCommandsWithTheirMessage() {
        QFETCH(QString, file);
        QFETCH(QString, broken);
        QFETCH(QStringList, command);
        Workstation w;
        // Every command but init gets a database with an invoice, so it gets far enough to read
        // the broken file instead of failing earlier.
        if (command.first() != QLatin1String("init"))
            w.withInvoice();
        const QString path = QDir(w.settings()).filePath(file);
        // The file may already exist from the Workstation's setup, and mkpath cannot turn an
        // existing file into a folder, so it is removed first.
        QFile::remove(path);
        if (broken == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The oversized case is 2 MiB of 'x' with no line breaks.
            f.write(QByteArray(2 * 1024 * 1024, 'x'));
        }
        const Run r = w.run(command);
        QVERIFY2(!r.crashed, qPrintable(r.err));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(path), qPrintable(r.err));
    }

    void settingsTextIsDecodedByItsByteOrderMark_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The length 14 is given explicitly because the UTF-16 bytes contain NULs, which would
        // otherwise end the literal early.
        QTest::newRow("utf-16") << QByteArray("\xff\xfeS\0h\0o\0p\0\r\0\n\0", 14);
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbfShop\r\n");
        QTest::newRow("plain") << QByteArray("Shop\r\n");
    }
    void settingsTextIsDecodedByItsByteOrderMark() {
        QFETCH(QByteArray, bytes);
        Workstation w;
        QFile f(QDir(w.settings()).filePath("VSS/dbnAME.mmc"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const Run r = w.run({"init"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Each of the three encodings must decode to the same name. The trailing CR LF must not
        // become part of the file name either, so exactly one database named Shop.db appears.
        QCOMPARE(filesIn(w.data()).filter(".db"), QStringList{"Shop.db"});
    }

    void catalogNamesAreNames_data() {
        QTest::addColumn<QString>("catalog");
        QTest::newRow("parent") << "../Evil";
        QTest::newRow("separator") << "shops/Evil";
        QTest::newRow("backslash") << "shops\\Evil";
        QTest::newRow("dots") << "..";
        // The tab character makes this name invalid because it contains a control character, not
        // because it is a path.
        QTest::newRow("control") << "Ev\til";
    }
    void catalogNamesAreNames() {
        QFETCH(QString, catalog);
        Workstation w;
        data::settings_file::writeLines(QDir(w.settings()).filePath("VSS/dbnAME.mmc"), {catalog});
        const Run r = w.run({"init"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("cannot be used"), qPrintable(r.err));
        QVERIFY(filesIn(w.data()).isEmpty());
        // The temporary root is where "../Evil" resolved against the data folder would land, so
        // this checks that nothing escaped the data folder.
        QVERIFY(!QFile::exists(w.path("Evil.db")));
    }

    void anInMemoryDatabaseIsRefused() {
        Workstation w;
        QProcess p;
        // The working directory is the temporary root, so any file created relative to it would
        // show up in the final listing.
        p.setWorkingDirectory(w.dir.path());
        p.start(qEnvironmentVariable("QUILLA_BIN"), {"init", "--database", "sqlite::memory:"});
        QVERIFY(p.waitForFinished(60000));
        // Exit code 2 marks a wrong command line rather than a runtime failure.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("names no file"));
        QCOMPARE(QDir(w.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"data", "settings"}));
    }

    // Output that cannot be written is a failure, and leaves nothing behind.
    void failedWritesAreFailures_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("text invoice") << QStringList{"print-invoice", "1", "--style", "1", "--output"};
        QTest::newRow("page invoice") << QStringList{"print-invoice", "1", "--style", "6", "--output"};
        QTest::newRow("pdf report") << QStringList{"report", "month-wise", "--pdf"};
        QTest::newRow("workbook") << QStringList{"report", "month-wise", "--xlsx"};
    }
    void failedWritesAreFailures() {
        QFETCH(QStringList, command);
        Workstation w;
        w.withInvoice();
        // A successful run with non-empty output comes first, so the failures that follow can only
        // come from writing the output.
        const Run good = w.run(command + QStringList{w.path("good.out")});
        QVERIFY2(good.code == 0, qPrintable(good.err));
        QVERIFY(QFileInfo(w.path("good.out")).size() > 0);

        // Every write to /dev/full fails for lack of space, so the command must report the path
        // and exit 1.
        const Run full = w.run(command + QStringList{"/dev/full"});
        QVERIFY2(!full.crashed && full.code == 1 && full.err.contains("/dev/full"), qPrintable(full.out + full.err));

        // A file system that fills up on the way: no partial or temporary file stays.
        if (geteuid() != 0)
            QSKIP("mounting a small file system needs the superuser");
        const QString small = w.path("small");
        QDir().mkpath(small);
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", small}) != 0)
            QSKIP("this machine mounts no file system for the test");
        // The guard unmounts the small file system on every way out of the test, including a
        // failed QVERIFY.
        auto unmount = qScopeGuard([&] { QProcess::execute("umount", {small}); });
        {
            QFile filler(small + "/filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            // Unbuffered 1 KiB writes continue until one is short, which leaves the file system
            // full. The enclosing block closes filler before the command runs.
            while (filler.write(QByteArray(1024, 'x')) == 1024) {
            }
        }
        const Run cut = w.run(command + QStringList{small + "/out"});
        QVERIFY2(!cut.crashed && cut.code == 1, qPrintable(cut.out + cut.err));
        // Only the filler may remain: no partial output and no temporary file.
        QCOMPARE(filesIn(small), QStringList{"filler"});
        // Said once, in words: the libraries' own console lines only with --verbose.
        QVERIFY2(!cut.err.contains("[ERROR]") && cut.err.trimmed().count('\n') == 0, qPrintable(cut.err));
    }

    // A read-only database folder or settings folder is named as the cause.
    void messagesNameTheRealCause() {
        Workstation w;
        w.withInvoice();
        // As the superuser, the test first proves that setpriv can switch to user 65534 before
        // relying on it. As any other user, the test's own rights already meet the permission
        // checks.
        if (geteuid() == 0 && QProcess::execute("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}) != 0)
            QSKIP("cannot run a command as an unprivileged user here");
        for (const QString& f : QDir(w.data()).entryList(QDir::Files))
            QFile::setPermissions(QDir(w.data()).filePath(f), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // The data folder loses write permission even for its owner. The database files stay
        // readable to others, so the expected cause is the folder, not an unreadable file.
        QFile::setPermissions(w.data(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        // The settings folders and files are made readable to others, so nothing there can be
        // blamed before the data folder.
        openUp(w.settings());
        for (const char* sub : {"VSS", "VSL"}) {
            openUp(QDir(w.settings()).filePath(sub));
            for (const QString& f : QDir(QDir(w.settings()).filePath(sub)).entryList(QDir::Files))
                QFile::setPermissions(QDir(w.settings()).filePath(sub) + "/" + f, QFile::ReadOwner | QFile::WriteOwner |
                                                                                   QFile::ReadOther);
        }
        // The report needs a writable database folder. The message must say so and name the
        // folder, rather than calling the file something other than a Quilla database.
        const Run db = w.run({"report", "month-wise", "--pdf", "/dev/null"}, unprivileged());
        QCOMPARE(db.code, 1);
        QVERIFY2(!db.err.contains("not a Quilla database") && db.err.contains("is not writable") &&
                     db.err.contains(w.data()),
                 qPrintable(db.err));

        const QString locked = w.path("locked");
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        // The settings root points at a folder without write permission, so the message must name
        // that folder as not writable rather than report a missing file.
        const Run settings = w.run({"init", "--settings-root", locked}, unprivileged());
        QCOMPARE(settings.code, 1);
        QVERIFY2(!settings.err.contains("No such file") && settings.err.contains("is not writable") &&
                     settings.err.contains(locked),
                 qPrintable(settings.err));
    }

    // The desktop program takes the options every command takes.
    void theDesktopProgramTakesTheGlobalOptions() {
        Workstation w;
        const QString root = w.path("elsewhere");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the desktop program start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUILLA_DATA_ROOT", w.data());
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("QUILLA_BIN"),
                {"--settings-root", root, "--database", "sqlite:" + w.path("desk.db")});
        QVERIFY(p.waitForStarted());
        const QString made = QDir(root).filePath("VSS/PP.mmc");
        // Polls every 50 ms for up to 300 rounds, about 15 seconds. It stops early once the
        // settings file appears under the new root or the process exits.
        for (int i = 0; i < 300 && !QFile::exists(made) && p.state() == QProcess::Running; ++i)
            QTest::qWait(50);
        // The state is read before kill, so a program that had already exited counts as a failure
        // even if it created the file.
        const bool running = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished();
        QVERIFY2(running && QFile::exists(made), qPrintable(QString::fromUtf8(p.readAllStandardError())));
    }
};

// The test itself drives no widgets. Only the started desktop program needs a GUI, and it gets the
// offscreen platform.
QTEST_GUILESS_MAIN(TestCommandFaults)
#include "test_command_faults.moc"
