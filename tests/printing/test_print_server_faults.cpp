// The print path under faults: data texts that try to be printer commands, invoices that
// do not exist, print servers killed in the middle of a job, a database server that
// restarts under a running print server, and stopping.

#include "data/lookups.h"
#include "data/schema.h"
#include "data/settings_files/settings_file.h"
#include "printing/ports.h"
#include "printing/print_invoice.h"
#include "support/process_state.h"
#include "support/stand_in.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quilla;
using quilla::test::exec;

namespace {

QString bin() { return qEnvironmentVariable("QUILLA_BIN"); }

void invoice(const data::Database& on, int n) {
    exec(on, "INSERT INTO InvM (InvNo, Dat, CID, SMID, Net) VALUES (?, ?, 1, 1, 100)", {n, QDate(2026, 3, 1)});
    exec(on, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
             "VALUES (?, 1, 'A1', 'Amoxil', 50, 2, 0, 10, 0, 0, 0, 100)",
         {n});
}

void business(const data::Database& on) {
    exec(on, "INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 1)");
    exec(on, "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Bilal')");
    exec(on, "INSERT INTO Stock (SNO, Code, Name) VALUES (1, 'A1', 'Amoxil')");
    exec(on, "INSERT INTO Info (Nbr, Valu) VALUES (1, 'Shop'), (2, 'Road'), (3, ''), (4, 'Ph')");
}

// A workstation with a local dot-matrix printer on LPT1, which leads to port.
QString workstation(const QTemporaryDir& dir, const QString& name, const QString& port) {
    const QString root = dir.filePath(name);
    data::LocalSettings settings(root);
    data::settings_file::writeLines(settings.path("VSS/PrtSet.mmc"), {"D", "L1", "0", "1", "0", "0", "0"});
    printing::SetPortTarget(settings, "LPT1", port);
    return root;
}

QProcess* startServer(QObject* parent, const QString& root, const QString& database, const QStringList& extra = {},
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    auto* p = new QProcess(parent);
    p->setProcessEnvironment(env);
    // A group of its own, so that a kill reaches the server and its children together,
    // as a power cut would.
    p->setChildProcessModifier([] { ::setpgid(0, 0); });
    p->start(bin(), QStringList{"print-server", "--interval", "20", "--settings-root", root, "--database", database} + extra);
    return p;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// An invoice long enough to fill more than one page of a pipe (4 KiB) in text layout 1.
void longInvoice(const data::Database& on, int n) {
    exec(on, "INSERT INTO InvM (InvNo, Dat, CID, SMID, Net) VALUES (?, ?, 1, 1, 4000)", {n, QDate(2026, 3, 1)});
    for (int line = 1; line <= 80; ++line)
        exec(on, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                 "VALUES (?, ?, 'A1', ?, 50, 1, 0, 10, 0, 0, 0, 50)",
             {n, line, QString("L%1 Amoxil").arg(line)});
}

// The invoice numbers a text layout 1 printout holds.
QSet<int> invoicesIn(const QString& path) {
    QFile f(path);
    QSet<int> found;
    if (!f.open(QIODevice::ReadOnly))
        return found;
    static const QRegularExpression re("Invoice No :(\\d+)");
    for (auto m = re.globalMatch(QString::fromLatin1(f.readAll())); m.hasNext();)
        found.insert(m.next().captured(1).toInt());
    return found;
}

} // namespace

class TestPrintServerFaults : public test::DatabaseTestCase {
    Q_OBJECT

    void setUpBusiness() { business(db()); }

private Q_SLOTS:
    // Names, addresses and item texts print with every control character as a blank:
    // the bytes are those of the same invoice whose texts hold blanks in their place.
    void dataTextsCarryNoPrinterCommands() {
        setUpBusiness();
        // PostgreSQL keeps no NUL in a text; SQLite does, when another program writes one
        // (this program refuses to bind one, so the statement makes it).
        const QString nul = test::onPostgres() ? QString() : QStringLiteral("{NUL}");
        const QString hostile[] = {
            QString("Rahat \x1bp") + nul + QString("\x19\x19 Store"),
            QString("Shop 12\x1b@, Saddar\r\nKarachi"),
            QString("0300\x07-\x0c""1234567"),
            QString("Bilal\x1b" "E Khan\x7f"),
            QString("A1\x1b" "p0"),
            QString("Amoxil\x0c\x1b@ 500mg\x1b" "p\x01\x19\x19"),
            QString("Goods once sold\r\nwill not be taken back.\x1b@"),
        };
        auto clean = [](QString s) {
            s.replace(QStringLiteral("{NUL}"), QStringLiteral(" "));
            for (QChar& c : s)
                if (c.unicode() < 32 || c.unicode() == 127)
                    c = QLatin1Char(' ');
            return s;
        };
        auto store = [&](const std::function<QString(const QString&)>& f) {
            exec(db(), "DELETE FROM Customer");
            exec(db(), "DELETE FROM Salesman");
            exec(db(), "DELETE FROM Invoice");
            exec(db(), "DELETE FROM InvM");
            exec(db(), "DELETE FROM warranty");
            exec(db(), "INSERT INTO Customer (CID, Name, Address, Contact, Typ) VALUES (1, ?, ?, ?, 0)",
                 {f(hostile[0]), f(hostile[1]), f(hostile[2])});
            if (!test::onPostgres())
                exec(db(), "UPDATE Customer SET Name = replace(Name, '{NUL}', char(0))");
            exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (1, ?)", {f(hostile[3])});
            exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, SMID, Net) VALUES (71, ?, 1, 1, 100)", {QDate(2026, 3, 1)});
            exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                       "VALUES (71, 1, ?, ?, 50, 2, 0, 10, 0, 0, 0, 100)",
                 {f(hostile[4]), f(hostile[5])});
            exec(db(), "INSERT INTO warranty (sno, txt) VALUES (1, ?)", {f(hostile[6])});
        };
        platform::Session session;
        session.MainConnection = db().openAnother();
        platform::OptionModel options;
        options.selectPrinterKind(data::InvoicePrinter::DotMatrix);
        options.OpPL = true;
        options.Option4 = true;
        options.Option18 = true; // the warranty note
        options.Check7 = true;
        printing::PrintContext pc{session, options, [](const QString&, const QByteArray&) {}};
        pc.now = QTime(14, 5, 9);
        for (int style = 1; style <= 5; ++style) {
            store([](const QString& s) { return s; });
            const QByteArray printed = printing::TextInvoiceFor(pc, style, 71);
            store(clean);
            const QByteArray expected = printing::TextInvoiceFor(pc, style, 71);
            QVERIFY(!expected.isEmpty());
            QVERIFY2(printed == expected, qPrintable(QString("style %1").arg(style)));
            for (const char* command : {"\x1bp", "\x1b@", "\x1b" "E", "\x0c", "\x07", "\x19"})
                QVERIFY2(!printed.contains(command), qPrintable(QString("style %1").arg(style)));
        }
    }

    // In every style an invoice that does not exist prints nothing and says so.
    void aMissingInvoicePrintsNothingInEveryStyle() {
        setUpBusiness();
        platform::Session session;
        session.MainConnection = db().openAnother();
        int sent = 0, pages = 0;
        for (int style = 1; style <= 16; ++style) {
            platform::OptionModel options;
            options.printStyleHere(style);
            options.Option4 = true;
            printing::PrintContext pc{session, options, [&](const QString&, const QByteArray&) { ++sent; }};
            pc.outputPage = [&](const platform::report::RenderedReport&, bool) { ++pages; };
            const printing::PrintResult r = printing::PrintInvoice(pc, "INV", 999, true);
            QVERIFY2(r.outcome == printing::PrintOutcome::NothingToPrint, qPrintable(QString("style %1").arg(style)));
            QVERIFY2(r.message.contains("no invoice 999"), qPrintable(r.message));
        }
        QCOMPARE(sent, 0);
        QCOMPARE(pages, 0);
    }

    // Print servers killed (SIGKILL) after claiming an invoice and before it reached the
    // printer: the next server takes the claim over, and every queued invoice prints.
    void killedServersLoseNoInvoice() {
        setUpBusiness();
        for (int n = 100; n < 150; ++n) {
            invoice(db(), n);
            printing::QueueRemotePrint(db(), n, "till");
        }
        QTemporaryDir dir;
        // A printer nobody reads: opening it blocks, as a busy port does, until killed.
        const QString stuck = dir.filePath("stuck-printer");
        QVERIFY(mkfifo(QFile::encodeName(stuck).constData(), 0600) == 0);
        const QString root = workstation(dir, "ws", stuck);
        constexpr int kCrashes = 3;
        for (int crash = 0; crash < kCrashes; ++crash) {
            QProcess* server = startServer(this, root, t->url());
            QVERIFY(server->waitForStarted());
            QVERIFY(waitFor([&] { return data::CountRows(db(), "RemPrint", "LC = 0") > 0; }, 30000));
            ::kill(-pid_t(server->processId()), SIGKILL); // its children, were there any
            server->kill();
            QVERIFY(server->waitForFinished());
        }
        QCOMPARE(data::CountRows(db(), "RemPrint", "LC = 0"), 1); // the last one's claim
        const QString paper = dir.filePath("paper.prn");
        printing::SetPortTarget(data::LocalSettings(root), "LPT1", paper);
        QProcess* last = startServer(this, root, t->url(), {"--exit-when-empty"});
        QVERIFY(last->waitForFinished(120000));
        QCOMPARE(last->exitCode(), 0);
        const QSet<int> printed = invoicesIn(paper);
        qInfo("%lld of 50 queued invoices printed after %d killed servers", qint64(printed.size()), kCrashes);
        for (int n = 100; n < 150; ++n)
            QVERIFY2(printed.contains(n), qPrintable(QString("invoice %1 never printed").arg(n)));
        QCOMPARE(data::CountRows(db(), "RemPrint", "1=1"), 0);
    }

    // A port that fails in the middle of an invoice: a device that refuses the bytes, a
    // pipe whose reader goes away after the first few. The server says which port and
    // why, does not report the invoice printed, keeps it queued and prints it whole once
    // the port works again.
    void aPortFailingMidInvoiceKeepsTheInvoiceQueued_data() {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("why");
        QTest::newRow("device refusing the bytes") << false << "No space left on device";
        QTest::newRow("pipe whose reader goes away") << true << "Broken pipe";
    }
    void aPortFailingMidInvoiceKeepsTheInvoiceQueued() {
        QFETCH(bool, pipe);
        QFETCH(QString, why);
        setUpBusiness();
        longInvoice(db(), 71);
        printing::QueueRemotePrint(db(), 71, "till");
        QTemporaryDir dir;
        const QString fifo = dir.filePath("printer");
        int reader = -1;
        if (pipe) {
            QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
            // The printer is there, with room for one page of the invoice only.
            // Not inherited by the server, or it would keep the pipe's reader alive itself.
            reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
            QVERIFY(fcntl(reader, F_SETPIPE_SZ, 4096) >= 0);
        }
        const QString root = workstation(dir, "ws", pipe ? fifo : QString("/dev/full"));
        QProcess* server = startServer(this, root, t->url(), {"--exit-when-empty"});
        QVERIFY(server->waitForStarted());
        if (pipe) {
            // The first bytes arrive, then the printer goes away.
            char first[200];
            qsizetype got = 0;
            QVERIFY(waitFor([&] {
                const ssize_t r = ::read(reader, first + got, sizeof first - size_t(got));
                got += r > 0 ? r : 0;
                return got == qsizetype(sizeof first);
            }, 30000));
            ::close(reader);
        }
        QByteArray log;
        QVERIFY2(waitFor([&] {
            log += server->readAllStandardError();
            return log.contains(why.toUtf8()) || server->state() == QProcess::NotRunning;
        }, 30000), log.constData());
        QVERIFY2(server->state() == QProcess::Running, qPrintable("the server ended: " + log));
        QVERIFY2(log.contains("LPT1"), log.constData());
        QVERIFY(!server->readAllStandardOutput().contains("printed invoice"));
        QCOMPARE(data::CountRows(db(), "RemPrint", "NBR = 71"), 1);

        // The port works again: the next try prints the whole invoice, once.
        const QString paper = dir.filePath("paper.prn");
        QByteArray printed;
        if (pipe) {
            QFile again(fifo);
            QVERIFY(again.open(QIODevice::ReadOnly)); // until the server's next try closes it
            printed = again.readAll();
        } else {
            printing::SetPortTarget(data::LocalSettings(root), "LPT1", paper);
        }
        QVERIFY(server->waitForFinished(60000));
        QCOMPARE(server->exitCode(), 0);
        const QString out = QString::fromUtf8(server->readAllStandardOutput());
        QCOMPARE(out.count("printed invoice 71"), 1);
        if (!pipe) {
            QFile f(paper);
            QVERIFY(f.open(QIODevice::ReadOnly));
            printed = f.readAll();
        }
        QVERIFY(printed.contains("Invoice No :71"));
        QVERIFY2(printed.toUpper().contains("L80 AMOXIL"), printed.constData()); // the last line
        QCOMPARE(data::CountRows(db(), "RemPrint", "1=1"), 0);
    }

    // Before an invoice goes to a CUPS queue the server asks whether the queue is stopped.
    // When no answer comes (the scheduler refuses, or the server is stopped by Ctrl+C or a
    // service manager, which reaches lpstat too), nothing is handed to lp: the invoice
    // stays queued and is not reported printed.
    void anUnansweredQueueQuestionSendsNothing_data() {
        QTest::addColumn<QString>("lpstat");
        QTest::addColumn<bool>("stopGroup");
        QTest::addColumn<QString>("said");
        QTest::newRow("scheduler unreachable")
            << "echo 'lpstat: Unable to connect to server' >&2; exit 1" << false << "Unable to connect to server";
        QTest::newRow("server stopped while asking") << "exec sleep 30" << true << "";
    }
    void anUnansweredQueueQuestionSendsNothing() {
        QFETCH(QString, lpstat);
        QFETCH(bool, stopGroup);
        QFETCH(QString, said);
        setUpBusiness();
        invoice(db(), 81);
        printing::QueueRemotePrint(db(), 81, "till");
        QTemporaryDir dir;
        const QString tools = dir.filePath("bin");
        QVERIFY(QDir().mkpath(tools));
        QVERIFY(test::WriteStandIn(tools + "/lpstat", "touch \"" + dir.filePath("asked").toUtf8() + "\"\n" + lpstat.toUtf8()));
        QVERIFY(test::WriteStandIn(tools + "/lp", "cat > \"" + dir.filePath("sent").toUtf8() + "\""));
        const QString root = workstation(dir, "ws", "cups:dotmatrix");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", tools + ":" + env.value("PATH"));
        QProcess* server = startServer(this, root, t->url(), {}, env);
        QVERIFY(server->waitForStarted());
        QVERIFY(waitFor([&] { return QFile::exists(dir.filePath("asked")); }, 30000));
        QByteArray log;
        if (stopGroup) {
            ::kill(-pid_t(server->processId()), SIGTERM); // as Ctrl+C reaches the whole group
            QVERIFY(server->waitForFinished(20000));
            QVERIFY2(!QFile::exists(dir.filePath("sent")), "the invoice was handed to lp");
            log = server->readAllStandardError();
            QVERIFY2(log.contains("CUPS could not say whether the queue is ready"), log.constData());
        } else {
            QVERIFY2(waitFor([&] {
                log += server->readAllStandardError();
                return log.count("Unable to connect") >= 2 || QFile::exists(dir.filePath("sent")); // told, tried again
            }, 30000), log.constData());
            QVERIFY2(!QFile::exists(dir.filePath("sent")), "the invoice was handed to lp");
            QVERIFY2(log.contains("LPT1") && log.contains(said.toUtf8()) && log.contains("nothing was sent"),
                     log.constData());
            server->terminate();
            QVERIFY(server->waitForFinished(20000));
        }
        QVERIFY2(!QFile::exists(dir.filePath("sent")), "the invoice was handed to lp");
        QVERIFY(!server->readAllStandardOutput().contains("printed invoice"));
        QCOMPARE(data::CountRows(db(), "RemPrint", "NBR = 81"), 1);
    }

    // SIGTERM ends a server at once, not after its polling interval.
    void aStoppedServerEndsAtOnce() {
        setUpBusiness();
        QTemporaryDir dir;
        const QString root = workstation(dir, "ws", dir.filePath("paper.prn"));
        auto* server = new QProcess(this);
        server->start(bin(), {"print-server", "--interval", "600000", "--settings-root", root, "--database", t->url()});
        QVERIFY(server->waitForReadyRead(20000)); // "Serving the remote print queue ..."
        // Asleep in its interval: past its first look at the (empty) queue, it sleeps
        // nowhere else.
        QVERIFY(waitFor([&] { return test::InTimedSleep(server->processId()); }, 20000));
        server->terminate();
        QVERIFY2(server->waitForFinished(3000), "the server outlived SIGTERM by seconds");
        QCOMPARE(server->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server->exitCode(), 0);
    }

    // PostgreSQL stopped and started again under a running server: it reconnects, says
    // so once, and prints what was queued meanwhile.
    void aServerOutlivesADatabaseRestart() {
        if (!test::onPostgres())
            QSKIP("a database server's restart");
        const QString script = QStringLiteral(QUILLA_SOURCE_DIR "/scripts/pg-test-server.sh");
        QTemporaryDir dir;
        // The server runs as its own user, which must reach its folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString pgdir = dir.filePath("pg");
        auto pg = [&](const QString& action) {
            QProcess p;
            p.start("bash", {script, action, pgdir});
            p.waitForFinished(120000);
            if (p.exitCode() != 0)
                qWarning("pg-test-server.sh %s: %s", qPrintable(action), p.readAllStandardError().constData());
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        const QString admin = pg("start");
        QVERIFY2(admin.startsWith("postgresql://"), qPrintable(admin));
        auto stopServer = qScopeGuard([&] { pg("stop"); });
        data::DatabaseTarget target;
        QString why;
        const QString url = admin.left(admin.lastIndexOf('/') + 1) + "quilla_restart";
        QVERIFY2(data::DatabaseTarget::parse(url, &target, &why), qPrintable(why));
        {
            auto own = data::Database::open(target, data::Database::OpenMode::CreateIfMissing);
            data::EnsureSchema(*own);
            business(*own);
            for (int n = 100; n < 104; ++n)
                invoice(*own, n);
            printing::QueueRemotePrint(*own, 100, "till");
        }
        const QString paper = dir.filePath("paper.prn");
        const QString root = workstation(dir, "ws", paper);
        auto* server = new QProcess(this);
        server->start(bin(), {"print-server", "--interval", "100", "--settings-root", root, "--database", url});
        QVERIFY(waitFor([&] { return invoicesIn(paper).contains(100); }, 30000));

        pg("halt");
        // Into the outage: the server has found the database gone.
        QString log;
        QVERIFY2(waitFor([&] {
            log += QString::fromUtf8(server->readAllStandardError());
            return log.contains("lost the database");
        }, 30000), qPrintable(log));
        pg("resume");
        QElapsedTimer back;
        back.start();
        {
            auto own = data::Database::open(target, data::Database::OpenMode::MustExist);
            printing::QueueRemotePrint(*own, 101, "till");
        }
        QVERIFY(waitFor([&] { return invoicesIn(paper).contains(101); }, 60000));
        qInfo("printing resumed %lld ms after the database server came back", qint64(back.elapsed()));
        server->terminate();
        QVERIFY(server->waitForFinished(5000));
        log += QString::fromUtf8(server->readAllStandardError());
        QVERIFY2(log.count("lost the database") == 1, qPrintable(log));
        QCOMPARE(log.count("reconnected"), 1);
        QVERIFY2(!log.contains("SELECT") && !log.contains("not open"), qPrintable(log)); // causes, not statements

        // A server that is to exit when the queue is empty and loses the database in the
        // middle of a job exits with the reason, not with an abort.
        const QString stuck = dir.filePath("stuck-printer");
        QVERIFY(mkfifo(QFile::encodeName(stuck).constData(), 0600) == 0);
        printing::SetPortTarget(data::LocalSettings(root), "LPT1", stuck);
        {
            auto own = data::Database::open(target, data::Database::OpenMode::MustExist);
            printing::QueueRemotePrint(*own, 102, "till");
        }
        auto* once = new QProcess(this);
        once->start(bin(), {"print-server", "--interval", "50", "--exit-when-empty", "--settings-root", root, "--database", url});
        QVERIFY(waitFor([&] {
            try {
                auto own = data::Database::open(target, data::Database::OpenMode::MustExist);
                return data::CountRows(*own, "RemPrint", "LC = 0") > 0;
            } catch (const data::DatabaseError&) {
                return false;
            }
        }, 30000));
        pg("halt");
        QFile reader(stuck);
        QVERIFY(reader.open(QIODevice::ReadOnly)); // the printer takes the job now
        reader.readAll();
        QVERIFY(once->waitForFinished(30000));
        QCOMPARE(once->exitStatus(), QProcess::NormalExit);
        QCOMPARE(once->exitCode(), 1);
        QVERIFY(QString::fromUtf8(once->readAllStandardError()).contains("lost the database"));
    }
};

QUILLA_DB_TEST_MAIN(TestPrintServerFaults)
#include "test_print_server_faults.moc"
