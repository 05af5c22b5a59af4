// PrintInvoice's dispatch against the golden files, the remote print queue with its
// claim, and two print servers contending for one queue.

#include "data/lookups.h"
#include "data/settings_files/settings_file.h"
#include "printing/ports.h"
#include "printing/printer_queue.h"
#include "printing/print_invoice.h"
#include "support/golden_invoice.h"
#include "support/process_state.h"
#include "support/stand_in.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

using namespace quilla;
using quilla::test::exec;
namespace golden = quilla::test::golden;

namespace {

// One write the port callback in context() received: the port name and the bytes, kept in the
// order the writes came.
struct Sent {
    QString port;
    QByteArray bytes;
};

// Stores the invoice of the golden files: a credit customer with the invoice's ledger
// entry and end note 1 for the full files, a cash customer for the plain ones.
void storeGoldenInvoice(const data::Database& db, bool full) {
    // Typ follows `full`: 1 for the credit customer of the full files, 0 for the cash customer of
    // the plain ones. The balance switched on in localPortsPrintTheTextLayout therefore shows only
    // in the full files.
    exec(db, "INSERT INTO Customer (CID, Name, Address, Contact, Typ) VALUES (?, ?, ?, ?, ?)",
         {golden::kCid, golden::kCustomer, golden::kAddress, golden::kContact, full ? 1 : 0});
    exec(db, "INSERT INTO Salesman (SMID, Name) VALUES (?, ?)", {golden::kSmid, golden::kSalesman});
    exec(db, "INSERT INTO InvM (InvNo, Dat, CID, SMID) VALUES (?, ?, ?, ?)",
         {golden::kNumber, golden::kDate, golden::kCid, golden::kSmid});
    // Lines get SNO 1, 2, 3 … in the order of golden::kLines, so the third entry of kLines is
    // stored with SNO 3.
    int sno = 0;
    // Pack is fixed at 10 for every line. A line marked bonNull binds a null Double QVariant,
    // which is stored as SQL NULL rather than 0.
    for (const golden::Line& l : golden::kLines)
        exec(db, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, 10, ?, ?, ?, ?)",
             {golden::kNumber, ++sno, l.code, l.name, l.stp, l.qty, l.unt,
              l.bonNull ? QVariant(QMetaType(QMetaType::Double)) : QVariant(l.bon), l.disc, l.stax, golden::NetOf(l)});
    // The ledger row refers to the invoice through RefNo, and its SNO, Entry and Loc are all fixed
    // at 1.
    exec(db, "INSERT INTO CustAcc (SNO, CID, Dat, Entry, RefNo, BillTot, Debit, Balance, Loc) VALUES (1, ?, ?, 1, ?, ?, ?, ?, 1)",
         {golden::kCid, golden::kDate, golden::kNumber, golden::kBillTot, golden::kDebit, golden::kBalance});
    // Note 2 is stored beside note 1, so the golden full files match only when the printout takes
    // note 1 and leaves the other out.
    exec(db, "INSERT INTO warranty (sno, txt) VALUES (1, ?), (2, 'Another note')", {golden::kNote});
    // kHeading[0..3] go to Info rows 1..4. UPDATE changes only rows that exist, so this relies on
    // the four Info rows that init() inserts.
    for (int nbr = 1; nbr <= 4; ++nbr)
        exec(db, "UPDATE Info SET Valu = ? WHERE Nbr = ?", {golden::kHeading[nbr - 1], nbr});
}

// A stand-in for the CUPS client on the print servers' path: it keeps each job as a file
// named after its queue and holds it until the gate (a FIFO) is opened, so the test
// decides when a print ends.
class HeldPrinter {
public:
    explicit HeldPrinter(const QString& folder)
        : bin_(folder + "/bin"), jobs_(folder + "/jobs"), gate_(folder + "/gate") {
        QDir().mkpath(bin_);
        QDir().mkpath(jobs_);
        test::WriteStandIn(bin_ + "/lp", "# lp -d QUEUE -o raw: the job is read from standard input.\n"
                                         "cat > \"$QUILLA_TEST_JOBS/$2.$$\"\n"
                                         "exec 3< \"$QUILLA_TEST_GATE\"");
        // Every queue ready, as lpstat -p says of one that is.
        test::WriteStandIn(bin_ + "/lpstat", "echo \"printer $2 is idle.  enabled since Sun 13 Dec 2026 09:00:00 AM UTC\"");
        ::mkfifo(QFile::encodeName(gate_).constData(), 0600);
    }
    // Lets every held job and every later one finish.
    void open() {
        if (fd_ < 0)
            fd_ = ::open(QFile::encodeName(gate_).constData(), O_RDWR | O_NONBLOCK);
    }
    ~HeldPrinter() {
        open(); // no stand-in stays behind waiting
        ::close(fd_);
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin_ + ":" + env.value("PATH"));
        env.insert("QUILLA_TEST_JOBS", jobs_);
        env.insert("QUILLA_TEST_GATE", gate_);
        return env;
    }
    QStringList jobs() const { return QDir(jobs_).entryList(QDir::Files, QDir::Name); }
    // Returns empty bytes when the job file cannot be opened.
    QByteArray job(const QString& name) const {
        QFile f(jobs_ + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QString bin_, jobs_, gate_;
    // -1 until open() is called, then held until destruction.
    int fd_ = -1;
};

} // namespace

class TestPrintDispatch : public test::DatabaseTestCase {
    Q_OBJECT

    platform::Session session;
    platform::OptionModel options;
    // Every write the port callback accepted, in order. init() empties it before each test.
    QList<Sent> sent;
    // When set, the callback throws PortError before recording anything, so a failed write leaves
    // `sent` unchanged.
    bool failPort = false;

    // Each call builds a new context, but all of them share `session`, `options`, `sent` and
    // `failPort` through the captured `this`.
    printing::PrintContext context() {
        return {session, options, [this](const QString& port, const QByteArray& bytes) {
                    if (failPort)
                        throw printing::PortError("Cannot open the port LPT1 (the device /dev/usb/lp0): offline.");
                    sent << Sent{port, bytes};
                }};
    }

    // Each invoice has a header with Net 100 and `lines` identical lines numbered SNO 1..lines,
    // for customer 1 and SMID 0.
    void invoice(const data::Database& on, int n, int lines) {
        exec(on, "INSERT INTO InvM (InvNo, Dat, CID, SMID, Net) VALUES (?, ?, 1, 0, 100)", {n, QDate(2026, 3, 1)});
        for (int i = 1; i <= lines; ++i)
            exec(on, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                       "VALUES (?, ?, 'A1', 'Amoxil', 50, 2, 0, 10, 0, 0, 0, 100)", {n, i});
    }

    // OpPL and OpPl2 are set as opposites: local printing or the remote queue. One of Option4/5/6
    // is set from `port`; the tests pair 4 with LPT1 and 5 with LPT3. Layout 1 is the default,
    // which callers may override afterwards.
    void dotMatrix(bool local, int port = 4) {
        options.selectPrinterKind(data::InvoicePrinter::DotMatrix);
        options.OpPL = local;
        options.OpPl2 = !local;
        options.Option4 = port == 4;
        options.Option5 = port == 5;
        options.Option6 = port == 6;
        options.selectLayout(1);
    }

private Q_SLOTS:
    // Each test starts with invoice 57 (two lines), 58 (one line) and 60 (header only). The
    // session then gets its own MustExist connection to the same target.
    void init() {
        freshDatabase();
        exec(db(), "INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 1)");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name) VALUES (1, 'A1', 'Amoxil')");
        exec(db(), "INSERT INTO Info (Nbr, Valu) VALUES (1, 'Shop'), (2, 'Road'), (3, ''), (4, 'Ph')");
        invoice(db(), 57, 2);
        invoice(db(), 58, 1);
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID) VALUES (60, ?, 1)", {QDate(2026, 3, 1)}); // no lines
        t->close();
        // The members outlive each test function, so they are rebuilt here rather than carried
        // over from the previous test.
        session = platform::Session{};
        session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        session.CurrentUser = "Nadia";
        options = platform::OptionModel{};
        sent.clear();
        failPort = false;
    }
    void cleanup() {
        // The session's connection is released before `t`, so it does not outlive the test
        // database it points to.
        session.MainConnection.reset();
        t.reset();
    }

    void remoteQueuesAndPrintsNothing() {
        // With OpPl2 set, PrintInvoice only queues the invoice: it returns Queued and the port
        // callback is never called.
        dotMatrix(false);
        QCOMPARE(int(printing::PrintInvoice(context(), "INV", 57, true).outcome), int(printing::PrintOutcome::Queued));
        QVERIFY(sent.isEmpty());
        QSqlQuery q = session.db().run("SELECT sno, LC, NBR, USR FROM RemPrint");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        // LC 1 marks a waiting row. The fault tests count rows a server has claimed with LC = 0.
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 57);
        QCOMPARE(q.value(3).toString(), QString("Nadia"));
    }

    // Five layouts, each on LPT1 (option 4) in full and plain, plus two LPT3 rows (option 5): 12
    // rows in all.
    void localPortsPrintTheTextLayout_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("full");
        for (int style = 1; style <= 5; ++style) {
            QTest::addRow("LPT1 layout %d full", style) << 4 << "LPT1" << style << true;
            QTest::addRow("LPT1 layout %d plain", style) << 4 << "LPT1" << style << false;
        }
        QTest::newRow("LPT3 layout 2 full") << 5 << "LPT3" << 2 << true;
        QTest::newRow("LPT3 layout 5 plain") << 5 << "LPT3" << 5 << false;
    }
    void localPortsPrintTheTextLayout() {
        QFETCH(int, option);
        QFETCH(QString, port);
        QFETCH(int, style);
        QFETCH(bool, full);
        storeGoldenInvoice(session.db(), full);
        dotMatrix(true, option);
        // This overrides the layout 1 that dotMatrix() chose.
        options.selectLayout(style);
        options.Check7 = full;    // the heading
        options.Check8 = true;    // the balance, printed for a credit customer only
        options.Option17 = !full; // no end note,
        options.Option18 = full;  // or note 1
        // Full files expect golden::kBlankLines extra blank lines; plain files expect none.
        options.Text2 = full ? golden::kBlankLines : 0;
        printing::PrintContext ctx = context();
        // The printout's time comes from ctx.now, so fixing it to golden::kTime keeps the bytes
        // equal to the golden file.
        ctx.now = golden::kTime;
        QCOMPARE(int(printing::PrintInvoice(ctx, "inv", golden::kNumber, true).outcome), int(printing::PrintOutcome::Printed));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].port, port);
        // DifferenceFrom returns an empty string on a match; otherwise its text is the failure
        // message.
        const QString difference = golden::DifferenceFrom(sent[0].bytes, golden::PathOf(style, full));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void anInvoiceWithoutLinesOpensNoPort() {
        dotMatrix(true);
        // Invoice 60 has a header but no lines. The result says so, and the callback is never
        // called.
        const printing::PrintResult r = printing::PrintInvoice(context(), "INV", 60, true);
        QCOMPARE(int(r.outcome), int(printing::PrintOutcome::NothingToPrint));
        QVERIFY(r.message.contains("no lines"));
        QVERIFY(sent.isEmpty());
    }

    void pageKindsPrintOnlyForINV() {
        // On a laser workstation, neither the lowercase type nor the uppercase one with the last
        // argument false writes anything or sets a message.
        options.selectPrinterKind(data::InvoicePrinter::Laser);
        QVERIFY(printing::PrintInvoice(context(), "inv", 57, true).message.isEmpty());
        QVERIFY(printing::PrintInvoice(context(), "INV", 57, false).message.isEmpty());
        QVERIFY(sent.isEmpty());
        // A laser workstation never serves the queue.
        printing::QueueRemotePrint(session.db(), 57, "x");
        // A poll returns 0 when nothing is printed, and the queued row stays with LC 1.
        QCOMPARE(printing::RemotePrintPoll(context()), 0);
        QCOMPARE(data::CountRows(session.db(), "RemPrint", "LC = 1"), 1);
    }

    void queuedTwicePrintsOnce() {
        printing::QueueRemotePrint(session.db(), 57, "a");
        printing::QueueRemotePrint(session.db(), 57, "b");
        printing::QueueRemotePrint(session.db(), 58, "c");
        // A row with NBR 0 and LC 2 is never printed. The last check shows it survives every poll.
        exec(session.db(), "INSERT INTO RemPrint (sno, LC, NBR, USR) VALUES (99, 2, 0, 'other')");
        dotMatrix(true);
        // Three rows hold two invoices, yet there are only two prints. The first poll prints 57
        // once and also removes its duplicate row, since no NBR <> 0 row is left at the end.
        QCOMPARE(printing::RemotePrintPoll(context()), 57);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(printing::RemotePrintPoll(context()), 58);
        QCOMPARE(printing::RemotePrintPoll(context()), 0);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(data::CountRows(session.db(), "RemPrint", "NBR <> 0"), 0);
        // A poll with nothing queued deletes nothing else.
        QCOMPARE(data::CountRows(session.db(), "RemPrint", "NBR = 0"), 1);
    }

    void aFailedPrintWaitsForTheNextPoll() {
        printing::QueueRemotePrint(session.db(), 57, "a");
        dotMatrix(true);
        failPort = true;
        // The PortError passes out of RemotePrintPoll. The row is still there with LC 1, so a
        // failed print leaves no claim behind, and the next poll prints invoice 57.
        QVERIFY_THROWS_EXCEPTION(printing::PortError, printing::RemotePrintPoll(context()));
        QCOMPARE(data::CountRows(session.db(), "RemPrint", "NBR = 57 AND LC = 1"), 1);
        failPort = false;
        QCOMPARE(printing::RemotePrintPoll(context()), 57);
    }

    void portsWriteTheBytesUnchanged() {
        QTemporaryDir dir;
        data::LocalSettings settings(dir.path());
        // Mapping LPT1 to a path makes PortTargetFor return a File target.
        printing::SetPortTarget(settings, "LPT1", dir.filePath("lpt1.prn"));
        const printing::PortTarget t = printing::PortTargetFor(settings, "LPT1", dir.path());
        QCOMPARE(int(t.kind), int(printing::PortTarget::Kind::File));
        const QByteArray bytes("\x12\r\n\x0f\x0eINVOICE\x0f\r\n", 14);
        printing::WriteToPort("LPT1", t, bytes);
        // Writing to a File target appends, so two writes leave bytes followed by bytes.
        printing::WriteToPort("LPT1", t, bytes); // a file keeps what came before, as paper does
        QFile f(dir.filePath("lpt1.prn"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes + bytes);
        // A Device target that cannot be opened raises PortError naming both the port and the
        // path, and the write does not create the path.
        printing::PortTarget bad{printing::PortTarget::Kind::Device, "/dev/no-such-printer"};
        try {
            printing::WriteToPort("LPT3", bad, bytes);
            QFAIL("an unopenable port was written");
        } catch (const printing::PortError& e) {
            QVERIFY(e.message().contains("LPT3") && e.message().contains("/dev/no-such-printer"));
        }
        QVERIFY(!QFile::exists("/dev/no-such-printer"));
    }

    // A printout that goes to a file says where it went: the data folder's file of a port
    // nobody set up, or the file a port was set up to write to; a printer says nothing.
    void aPrintoutToAFileSaysWhere() {
        QTemporaryDir dir;
        data::LocalSettings settings(dir.path());
        // An unmapped port falls back to printer-output/<PORT>.prn in the data folder, and mapped
        // is false.
        const printing::PortTarget unset = printing::PortTargetFor(settings, "LPT3", dir.path());
        QVERIFY(!unset.mapped);
        QCOMPARE(printing::PrintedToFileNotice("LPT3", unset),
                 QString("No printer is set up for LPT3: the printout was written to the file %1.")
                     .arg(QDir::toNativeSeparators(dir.filePath("printer-output/LPT3.prn"))));
        printing::SetPortTarget(settings, "LPT1", dir.filePath("lpt1.prn"));
        const printing::PortTarget set = printing::PortTargetFor(settings, "LPT1", dir.path());
        QVERIFY(set.mapped);
        // The notice uses native separators for the path and words a mapped file differently from
        // the fallback.
        QCOMPARE(printing::PrintedToFileNotice("LPT1", set),
                 QString("The printout for LPT1 was written to the file %1.").arg(QDir::toNativeSeparators(dir.filePath("lpt1.prn"))));
        // A cups: target yields an empty notice.
        printing::SetPortTarget(settings, "USB001", "cups:EPSON_LX350");
        QCOMPARE(printing::PrintedToFileNotice("USB001", printing::PortTargetFor(settings, "USB001", dir.path())), QString());
    }

    void printerQueue() {
        const data::Database& d = session.db();
        // The first printer added gets SNO 1.
        QVERIFY(printing::AddToPrinterQueue(d, "EPSON").done);
        QCOMPARE(data::ScalarLookup(d, "DefaultPrinter", "SNO", "PrinterName = 'EPSON'").toInt(), 1);
        QCOMPARE(data::CountRows(d, "DefaultPrinter", "Def = 1"), 0); // no default until one is set
        // A duplicate name is refused with done false and the given message and title.
        const printing::QueueChange again = printing::AddToPrinterQueue(d, "EPSON");
        QVERIFY(!again.done);
        QCOMPARE(again.message, QString("Selected printer already exist. Cannot add again"));
        QCOMPARE(again.title, QString("Printer exist"));
        printing::AddToPrinterQueue(d, "HP");
        printing::AddToPrinterQueue(d, "Thermal");
        // With EPSON 1, HP 2 and Thermal 3, HP becomes the default. Removing SNO 2 renumbers
        // Thermal to 2 and passes the default to EPSON.
        printing::MarkDefaultPrinter(d, 2);
        // Removing the default of 1, 2, 3 leaves 1 and 2, the former first row the default.
        printing::RemoveFromPrinterQueue(d, 2);
        QCOMPARE(data::CountRows(d, "DefaultPrinter", "1=1"), 2);
        QCOMPARE(data::ScalarLookup(d, "DefaultPrinter", "PrinterName", "Def = 1").toString(), QString("EPSON"));
        QCOMPARE(data::ScalarLookup(d, "DefaultPrinter", "PrinterName", "SNO = 2").toString(), QString("Thermal"));
        printing::RemoveFromPrinterQueue(d, 1);
        // After the first removal the remaining row is renumbered to SNO 1, so removing 1 twice
        // empties the table.
        printing::RemoveFromPrinterQueue(d, 1);
        QCOMPARE(data::CountRows(d, "DefaultPrinter", "1=1"), 0);
    }

    void twoServersShareOneQueue() {
        // Queues 50 invoices, 100..149, each one line long.
        for (int n = 100; n < 150; ++n) {
            invoice(session.db(), n, 1);
            printing::QueueRemotePrint(session.db(), n, "till");
        }
        QTemporaryDir dir;
        HeldPrinter printer(dir.path());
        QProcess servers[2];
        for (int s = 0; s < 2; ++s) {
            // Each server has its own settings root. LPT1 is mapped to cups:ws0 or cups:ws1, so
            // its jobs land in files named after its own queue.
            const QString root = dir.filePath(QString("ws%1").arg(s));
            data::LocalSettings settings(root);
            data::settings_file::writeLines(settings.path("VSS/PrtSet.mmc"), {"D", "L1", "0", "1", "0", "0", "0"});
            printing::SetPortTarget(settings, "LPT1", QString("cups:ws%1").arg(s));
            servers[s].setProcessEnvironment(printer.environment());
            servers[s].setProgram(qEnvironmentVariable("QUILLA_BIN"));
            // --exit-when-empty lets both processes finish once the queue is drained, which
            // waitForFinished depends on.
            servers[s].setArguments({"print-server", "--interval", "20", "--exit-when-empty", "--settings-root", root,
                                     "--database", t->url()});
        }

        // The two servers contend for the first invoice: while this connection holds the
        // queue's rows, both read the full queue and wait to claim its first invoice.
        const data::Database& holder = session.db();
        // An open write transaction with a no-op UPDATE on RemPrint holds the queue's rows, so
        // neither server can claim until COMMIT.
        holder.run(holder.dialect().beginWrite());
        holder.run("UPDATE RemPrint SET LC = LC");
        for (QProcess& p : servers)
            p.start();
        // On PostgreSQL, the wait is over when two backends of this database are waiting on a
        // lock.
        if (test::onPostgres()) {
            auto watcher = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
            QTRY_VERIFY_WITH_TIMEOUT(watcher->value("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                    "current_database() AND wait_event_type = 'Lock'").toInt() == 2,
                                     60000);
        } else {
            for (QProcess& p : servers)
                // Asleep: for a print server that has announced itself and finds the queue
                // full, that is SQLite waiting for the writing lock after reading the queue:
                // it sleeps nowhere else before its first claim.
                QTRY_VERIFY_WITH_TIMEOUT(p.bytesAvailable() > 0 && test::InTimedSleep(p.processId()), 60000);
        }
        // Released, one claims the first invoice and its print is held; the other decides
        // meanwhile, on rows the winner has claimed but not yet printed and deleted. Both
        // have a job at the printer before any print ends.
        holder.run("COMMIT");
        session.MainConnection.reset();
        // Two held jobs prove that both servers reached the printer before either print ended.
        // printer.open() then lets them all finish.
        QTRY_VERIFY_WITH_TIMEOUT(printer.jobs().size() == 2, 60000);
        printer.open();

        QStringList printed;
        for (QProcess& p : servers) {
            QVERIFY(p.waitForFinished(120000));
            QCOMPARE(p.exitCode(), 0);
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            // Collects every "printed invoice N" line from both servers' output.
            static const QRegularExpression re("printed invoice (\\d+)");
            for (auto m = re.globalMatch(out); m.hasNext();)
                printed << m.next().captured(1);
        }
        QStringList queued;
        for (int n = 100; n < 150; ++n)
            queued << QString::number(n);
        // Every number is three digits, so sorting as strings gives the same order as `queued`.
        printed.sort();
        QCOMPARE(printed, queued); // each exactly once
        // And so the printer received them: one job each.
        std::map<int, int> jobsOf;
        // The optional spaces match "Invoice No :N" as well as looser spacings of the heading.
        static const QRegularExpression number("Invoice No ?: ?(\\d+)");
        for (const QString& job : printer.jobs())
            ++jobsOf[number.match(QString::fromLatin1(printer.job(job))).captured(1).toInt()];
        // 50 keys, each checked for a count of 1, mean every queued invoice reached the printer
        // exactly once.
        QCOMPARE(int(jobsOf.size()), 50);
        for (const auto& [n, jobs] : jobsOf)
            QVERIFY2(n >= 100 && n < 150 && jobs == 1, qPrintable(QString("invoice %1: %2 jobs").arg(n).arg(jobs)));
        // `t` is reopened so that db() can be used to confirm the queue is empty.
        t->reopen();
        QCOMPARE(data::CountRows(db(), "RemPrint", "1=1"), 0);
    }
};

QUILLA_DB_TEST_MAIN(TestPrintDispatch)
#include "test_print_dispatch.moc"
