// The flex grid (FillGrid, chunked loading) and its export to a workbook (FlexExcel,
// FlexGet, ParseLine), read back from the file; the export's progress, Cancel and
// failures on the main window's strip (ExportGrid).

#include "data/lookups.h"
#include "platform/busy_progress.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/grid_model.h"
#include "platform/messages.h"
#include "platform/spreadsheet/flex_excel.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "support/fake_host.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <limits>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace quilla;
using quilla::test::exec;

namespace {

// Runs one test function of this program again, in a process of its own, as the
// unprivileged user nobody: for what the superuser (as the tests run in CI) is never
// refused. Its exit code (-1 when it did not run to its end) and what it printed.
int runAsNobody(const QString& function, QString* printed) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        *printed = QStringLiteral("this machine has no user nobody");
        return -1;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir::tempPath());
    p.setChildProcessModifier([uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
    });
    // A copy of this program that nobody may run: the checkout may lie in a folder only
    // its owner enters (the superuser's home, as on a CI machine).
    QTemporaryDir place(QDir::tempPath() + QStringLiteral("/quilla-as-nobody-XXXXXX"));
    const QString copy = place.filePath(QStringLiteral("test"));
    if (!place.isValid() || !QFile::copy(QCoreApplication::applicationFilePath(), copy) ||
        !QFile::setPermissions(place.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup) ||
        !QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                         QFile::ReadGroup | QFile::ExeGroup)) {
        *printed = QStringLiteral("cannot place a copy of the test for nobody in %1").arg(place.path());
        return -1;
    }
    p.start(copy, {function});
    const bool ended = p.waitForFinished(600000);
    *printed = QString::fromLocal8Bit(p.readAll());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Everything in a folder, hidden files (a temporary ".NAME.part") included.
QStringList everythingIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The messages the user would have been shown while it lives, and whether the strip's
// Cancel or the busy pointer was still there beside one.
struct ShownMessages {
    QList<platform::Messages::Shown> shown;
    bool busyBesideMessage = false;
    explicit ShownMessages(const QPushButton* cancel = nullptr) {
        platform::Messages::setRecorder([this, cancel](const platform::Messages::Shown& m) {
            shown << m;
            busyBesideMessage |= (cancel && cancel->isVisible()) || QApplication::overrideCursor();
            return true;
        });
    }
    ~ShownMessages() { platform::Messages::setRecorder({}); }
};

// What Qt would have printed on the console while it lives.
struct ConsoleOutput {
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous;
    ConsoleOutput() {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { lines() << m; });
    }
    ~ConsoleOutput() { qInstallMessageHandler(previous); }
};

// One sheet, one row per value: column 0 written the fast way, column 1 the text the
// value is shown as (a decimal as the grid and the printouts show it, anything else its
// own text), read as a number when it is a plain decimal; a grid's date as a date.
test::XlsxContent bothWays(const QVariantList& values, bool asGrid) {
    QTemporaryDir dir;
    const QString path = dir.filePath("both.xlsx");
    platform::XlsxSheet sheet;
    if (!sheet.open(path, {platform::CellAlign::General, platform::CellAlign::General}))
        throw std::runtime_error("cannot open the sheet");
    sheet.header({"fast", "text"});
    for (const QVariant& v : values) {
        sheet.startRow();
        if (asGrid) {
            platform::WriteGridCell(sheet, 0, v);
            if (v.typeId() == QMetaType::QDate) // a grid's date goes out as a date
                sheet.date(1, v.toDate());
            else
                sheet.text(1, platform::GridText(v));
        } else {
            sheet.value(0, v);
            const bool decimal = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
            sheet.text(1, v.isNull() ? QString() : decimal ? platform::GridText(v) : v.toString());
        }
    }
    if (!sheet.close())
        throw std::runtime_error(sheet.error().toStdString());
    return test::ReadXlsx(path);
}

} // namespace

class TestGridExport : public test::DatabaseTestCase {
    Q_OBJECT

    void items(int n) {
        db().transaction([&] {
            for (int i = 1; i <= n; ++i)
                exec(db(), "INSERT INTO Stock (SNO, Code, Name, Qty, TP) VALUES (?, ?, ?, ?, ?)",
                     {i, QString("%1").arg(i, 5, 10, QChar('0')), QString("Item %1").arg(i),
                      i % 7 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(i * 1.5), 12.25});
        });
    }

private Q_SLOTS:
    void fillGrid() {
        items(2500);
        platform::FlexGrid grid;
        platform::FillGrid(db(), "SELECT Code, Name, Qty FROM Stock WHERE SNO > ? ORDER BY SNO", {0}, &grid);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(0, 0), QString("S.NO"));
        QCOMPARE(grid.TextMatrix(0, 2).toLower(), QString("name"));
        QCOMPARE(grid.TextMatrix(1, 1), QString("00001"));
        QCOMPARE(grid.TextMatrix(7, 3), QString("0")); // a null shown as 0
        QCOMPARE(grid.TextMatrix(2, 3), QString("3"));
        QCOMPARE(grid.colWidth(0), 0);
        // The widths asked for, or the content's where it needs more.
        QCOMPARE(grid.colWidth(1), std::max(600, grid.contentWidth(1) * 15));
        QCOMPARE(grid.colWidth(2), std::max(1500, grid.contentWidth(2) * 15));
        QVERIFY(grid.contentWidth(1) * 15 > 600); // "00001" and its heading need more than 40 px
        // Rows arrive in chunks as the view needs them, whatever else runs meanwhile.
        QCOMPARE(grid.Rows(), platform::GridModel::kChunk + 1);
        QCOMPARE(data::CountRows(db(), "Stock", "1=1"), 2500);
        while (grid.gridModel()->canFetchMore({}))
            grid.gridModel()->fetchMore({});
        QCOMPARE(grid.Rows(), 2501);
        QCOMPARE(grid.TextMatrix(2500, 0), QString("2500"));

        platform::FillGrid(db(), "SELECT nothing FROM nowhere", {}, &grid);
        QCOMPARE(grid.Cols(), 0);
        QCOMPARE(grid.Rows(), 1);
    }

    void flexGetAndParseLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("field");
        QTest::newRow("first") << "a\tb\tc" << 1 << "a";
        QTest::newRow("last") << "a\tb\tc" << 3 << "c";
        QTest::newRow("past the end") << "a\tb" << 3 << "";
        QTest::newRow("no delimiter") << "whole" << 1 << "whole";
        QTest::newRow("empty field") << "a\t\tc" << 2 << "";
    }
    void flexGetAndParseLine() {
        QFETCH(QString, text);
        QFETCH(int, k);
        QTEST(platform::ParseLine(text, "\t", k), "field");
    }

    void exportReadsBack() {
        items(3);
        platform::FlexGrid grid;
        grid.setObjectName("GRD");
        platform::FillGrid(db(), "SELECT Code, Name, Qty, TP FROM Stock ORDER BY SNO", {}, &grid);
        grid.setColAlignment(2, 0);
        grid.setColAlignment(3, 7);
        QCOMPARE(platform::FlexGet(grid, 1), QString("1\t00001\tItem 1\t1.5\t12.25"));
        QTemporaryDir dir;
        QProgressBar bar;
        const QString path = platform::FlexExcel(grid, &bar, dir.path());
        QVERIFY(!path.isEmpty());
        QVERIFY(bar.isHidden());
        const test::XlsxContent x = test::ReadXlsx(path);
        QCOMPARE(x.rows.size(), 5); // the title, the headers and the three lines
        QVERIFY(x.rows[0][0].text.startsWith("GRD-")); // a grid in no window: its control's name
        QCOMPARE(x.rows[1][0].text, QString("S.NO"));
        QVERIFY(x.styleBold.value(x.rows[1][1].style));
        QCOMPARE(x.styleBorder.value(x.rows[1][1].style), QString("thin"));
        QCOMPARE(x.frozenRows, 2);
        QCOMPARE(x.autoFilter, QString("A2:E5"));
        for (int r = 2; r <= 4; ++r) // every data row, the last included
            QCOMPARE(x.styleBorder.value(x.rows[r][1].style), QString("hair"));
        QCOMPARE(x.rows[2][1].text, QString("00001")); // a code stays text
        QVERIFY(!x.rows[2][1].number);
        QVERIFY(x.rows[2][4].number); // a price is a number
        QCOMPARE(x.rows[2][4].text.toDouble(), 12.25);
        QCOMPARE(x.styleAlign.value(x.rows[2][2].style), QString("left"));
        QCOMPARE(x.styleAlign.value(x.rows[2][3].style), QString("right"));
        QVERIFY(x.widths.value(2) >= QString("Item 1").size()); // fitted to the content
    }

    // A grid in a window is named after its document: the name given, else the window's
    // title; its dates are dates.
    void exportIsNamedAfterTheDocument() {
        QWidget window;
        window.setWindowTitle("Sale Report");
        auto* grid = new platform::FlexGrid(&window);
        grid->setObjectName("MSG");
        grid->gridModel()->setCells({"S.NO", "Dated", "Amount"}, {{"1", "2026-11-03", "100000"}});
        QTemporaryDir dir;
        QCOMPARE(QFileInfo(platform::FlexExcel(*grid, nullptr, dir.path())).fileName(), QString("Sale Report.xlsx"));
        QString failure;
        const QString path = platform::WriteGridWorkbook(
            *grid, {}, dir.path(), &failure,
            platform::DocumentWithPeriod("Sale Report", QDate(2026, 11, 1), QDate(2026, 11, 30)));
        QCOMPARE(QFileInfo(path).fileName(), QString("Sale Report 2026-11-01 to 2026-11-30.xlsx"));
        const test::XlsxContent x = test::ReadXlsx(path);
        QCOMPARE(x.rows[0][0].text, QString("Sale Report 2026-11-01 to 2026-11-30"));
        QCOMPARE(test::XlsxSheetNames(path), QStringList{"Sale Report 2026-11-01 to 2026-"});

        // In the main window's area and on a tab: the subwindow's title and the tab's caption.
        QMdiArea area;
        area.setWindowTitle("Quilla Retailer - [Distribution]");
        auto* dist = new QWidget;
        dist->setWindowTitle("Distribution");
        auto* tabs = new QTabWidget(dist);
        auto* page = new QWidget;
        tabs->addTab(new QWidget, "&Claim");
        tabs->addTab(page, "Stock and &Sale Report");
        auto* list = new platform::FlexGrid(page);
        list->setObjectName("MSF");
        list->gridModel()->setCells({"S.NO", "Code"}, {{"1", "I00123456"}});
        area.addSubWindow(dist);
        QCOMPARE(QFileInfo(platform::FlexExcel(*list, nullptr, dir.path())).fileName(),
                 QString("Distribution - Stock and Sale Report.xlsx"));
        QCOMPARE(x.rows[2][1].text, QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 11, 3))));
        QCOMPARE(x.styleNumFormat.value(x.rows[2][1].style), QString("dd-mmm-yyyy"));
        QVERIFY(x.rows[2][2].number);
    }

    void exportEdges() {
        QTemporaryDir dir;
        // Exactly one line is exported, not refused.
        items(1);
        platform::FlexGrid one;
        platform::FillGrid(db(), "SELECT Code, Name FROM Stock", {}, &one);
        QCOMPARE(test::ReadXlsx(platform::FlexExcel(one, nullptr, dir.path())).rows.size(), 3);
        // No lines: the header row alone.
        platform::FlexGrid none;
        platform::FillGrid(db(), "SELECT Code, Name FROM Stock WHERE SNO < 0", {}, &none);
        QCOMPARE(test::ReadXlsx(platform::FlexExcel(none, nullptr, dir.path())).rows.size(), 2);
        // More than 26 columns: every one.
        platform::FlexGrid wide;
        QStringList headers, cells;
        for (int c = 0; c < 30; ++c) {
            headers << QString("H%1").arg(c);
            cells << QString("v%1").arg(c);
        }
        wide.gridModel()->setCells(headers, {cells, cells});
        const test::XlsxContent x = test::ReadXlsx(platform::FlexExcel(wide, nullptr, dir.path()));
        QCOMPARE(x.rows[1].size(), 30);
        QCOMPARE(x.rows[3][29].text, QString("v29"));
    }

    // Numbers are written from the values the statement gives, not from their texts: the
    // cell must be what the text would have made, value for value.
    void valuesAreWrittenAsTheirTextsRead_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("asGrid");
        const QVariantList tricky{
            12.25, 1234567.891, 2.675, 1.005, 267.5, 0.004, -0.004, -0.0, 0.1 + 0.2, 1.0 / 3, -7.5, 1e-05, 1e-7,
            1e14, 999999999999999.9, 1e15, 1e20, -1e20, std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::infinity(), 0.0, 42, -5, qlonglong(9007199254740993LL),
            qulonglong(18446744073709551615ULL), QString("00123"), QString(" 42 "), QString("12.50"), QString("-0.5"),
            QString("Item 1"), QString(), QString("Ünïcode ₹ 5"), QDate(2026, 12, 13), true,
            QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::QString)), QVariant(1.5f)};
        QTest::newRow("as a report writes them") << tricky << false;
        QTest::newRow("as a grid shows them") << tricky << true;
    }
    void valuesAreWrittenAsTheirTextsRead() {
        QFETCH(QVariantList, values);
        QFETCH(bool, asGrid);
        const test::XlsxContent x = bothWays(values, asGrid);
        QCOMPARE(x.rows.size(), values.size() + 1);
        for (int r = 1; r < x.rows.size(); ++r) {
            const QString what = QString("%1: %2").arg(r).arg(values[r - 1].toString());
            const auto& row = x.rows[r];
            QVERIFY2(row.size() == 2 || row.size() == 0, qPrintable(what)); // empty: both blank
            if (row.isEmpty())
                continue;
            QVERIFY2(row[0].number == row[1].number, qPrintable(what));
            QVERIFY2(row[0].text == row[1].text, qPrintable(what + " -> " + row[0].text + " / " + row[1].text));
        }
    }

    // A round amount or a sum with binary noise is the number the printout shows, never a
    // text ("1e+05") that a spreadsheet's sum would skip.
    void amountsAreNumbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("100000") << QVariant(100000.0) << "100000";
        QTest::newRow("1.5e7") << QVariant(1.5e7) << "15000000";
        QTest::newRow("0.1 + 0.2") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("balance noise") << QVariant(-58890050.05000005) << "-58890050.05";
        QTest::newRow("stock noise") << QVariant(913762.2149999992) << "913762.21";
        QTest::newRow("quantity noise") << QVariant(128.0000000000005) << "128";
        QTest::newRow("1e20") << QVariant(1e20) << "1E+20";
        QTest::newRow("whole 100000") << QVariant(qlonglong(100000)) << "100000";
    }
    void amountsAreNumbers() {
        QFETCH(QVariant, value);
        QFETCH(QString, cell);
        QTemporaryDir dir;
        const QString path = dir.filePath("amounts.xlsx");
        platform::XlsxSheet sheet;
        QVERIFY(sheet.open(path, {platform::CellAlign::General}));
        sheet.header({"Amount"});
        sheet.row(QVariantList{value});
        QVERIFY2(sheet.close(), qPrintable(sheet.error()));
        const test::XlsxContent x = test::ReadXlsx(path);
        QVERIFY(x.rows[1][0].number);
        QCOMPARE(x.rows[1][0].text, cell);
    }

    // Every row of a grid on a statement, loaded or not, with the strip's bar counting
    // towards the statement's whole; a Cancel half way leaves nothing in the folder.
    void cancelHalfWayLeavesNothing() {
        items(5000);
        platform::FlexGrid grid;
        platform::FillGrid(db(), "SELECT Code, Name, Qty, TP FROM Stock ORDER BY SNO", {}, &grid);
        QVERIFY(grid.Rows() < 5001); // the rest is not loaded yet
        test::FakeHost host;
        QTemporaryDir dir;
        const QString folder = dir.filePath("exports");
        ShownMessages messages;
        int pressedAt = -1, wholeSeen = -1;
        QObject::connect(&host.bar, &QProgressBar::valueChanged, [&](int value) {
            if (pressedAt < 0 && value >= 2000) {
                QVERIFY(host.cancel.isVisible());
                wholeSeen = host.bar.maximum();
                pressedAt = value;
                host.cancel.click();
            }
        });
        QVERIFY(platform::ExportGrid(host, grid, folder).isEmpty());
        QCOMPARE(wholeSeen, 5000);
        QVERIFY(pressedAt > 0 && pressedAt < 5000);
        QCOMPARE(everythingIn(folder), QStringList());
        QVERIFY(messages.shown.isEmpty()); // the user asked for it: nothing to tell
        QVERIFY(!host.cancel.isVisible());
        QVERIFY(!QApplication::overrideCursor());

        // Not cancelled: the whole statement, the last row included.
        const QString path = platform::ExportGrid(host, grid, folder);
        const test::XlsxContent x = test::ReadXlsx(path);
        QCOMPARE(x.rows.size(), 5002);
        QCOMPARE(x.rows[5001][1].text, QString("05000"));
        QCOMPARE(x.rows[5001][0].text, QString("5000"));
        QCOMPARE(everythingIn(folder), QStringList{QFileInfo(path).fileName()});
    }

    // A workbook that cannot be written is reported, and nothing of it stays.
    void failedWritesLeaveNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the folder is a file") << "file";
        QTest::newRow("a folder nobody may create") << "proc";
        QTest::newRow("the disk fills up on the way") << "full";
        QTest::newRow("a folder without write permission") << "read-only";
    }
    void failedWritesLeaveNothing() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        platform::FlexGrid grid;
        QList<QStringList> rows;
        for (int r = 0; r < 20000; ++r)
            rows << QStringList{QString::number(r + 1), QString("Line %1 of a long export").arg(r), QString::number(r * 3.75)};
        grid.gridModel()->setCells({"S.NO", "Detail", "Amount"}, rows);
        QString folder = dir.filePath("exports");
        QDir().mkpath(folder);
        std::optional<rlimit> oldLimit;
        auto restore = qScopeGuard([&] {
            if (oldLimit)
                setrlimit(RLIMIT_FSIZE, &*oldLimit);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (how == "file") {
            QFile f(dir.filePath("plain"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            folder = dir.filePath("plain/exports");
        } else if (how == "proc") {
            folder = "/proc/quilla-exports";
        } else if (how == "read-only") {
            if (geteuid() == 0) {
                // The superuser writes into any folder: the case runs again as nobody.
                const QString function = QStringLiteral("failedWritesLeaveNothing:") + QTest::currentDataTag();
                QString printed;
                QVERIFY2(runAsNobody(function, &printed) == 0, qPrintable(printed));
                // It ran, and was not skipped there either.
                QVERIFY2(printed.contains(QStringLiteral("PASS   : TestGridExport::") + function.section(':', 0, 0)),
                         qPrintable(printed));
                return;
            }
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            // Every file this process writes stops growing at 16 KB, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            getrlimit(RLIMIT_FSIZE, &small);
            oldLimit = small;
            small.rlim_cur = 16 * 1024;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        }
        test::FakeHost host;
        ShownMessages messages(&host.cancel);
        const QString written = platform::ExportGrid(host, grid, folder);
        if (oldLimit) {
            setrlimit(RLIMIT_FSIZE, &*oldLimit);
            oldLimit.reset();
        }
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, platform::Messages::Icon::Error);
        QVERIFY2(messages.shown[0].text.startsWith("Cannot"), qPrintable(messages.shown[0].text));
        QVERIFY2(!messages.busyBesideMessage, "the failure was told with the export's Cancel still offered");
        if (how == "full" || how == "read-only")
            QCOMPARE(everythingIn(folder), QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath("plain/exports")));
    }

    // With no program for workbooks (a bare machine, no desktop) the user is told where
    // the file is, and nothing is printed on the console.
    void noProgramToOpenItSaysWhere() {
        items(2);
        platform::FlexGrid grid;
        platform::FillGrid(db(), "SELECT Code, Name FROM Stock ORDER BY SNO", {}, &grid);
        QTemporaryDir dir;
        test::FakeHost host;
        qunsetenv("QUILLA_NO_OPEN");
        auto noOpen = qScopeGuard([] { qputenv("QUILLA_NO_OPEN", "1"); });
        ShownMessages messages(&host.cancel);
        QString path;
        QStringList console;
        {
            ConsoleOutput output;
            path = platform::ExportGrid(host, grid, dir.path());
            console = ConsoleOutput::lines();
        }
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, platform::Messages::Icon::Information);
        QVERIFY2(messages.shown[0].text.contains(path), qPrintable(messages.shown[0].text));
        QVERIFY2(!messages.busyBesideMessage, "the workbook's place was told with the export's Cancel still offered");
        QVERIFY2(console.isEmpty(), qPrintable(console.join('\n')));
    }
};

int main(int argc, char** argv) {
    qputenv("QUILLA_NO_OPEN", "1");
    QApplication app(argc, argv);
    TestGridExport test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_grid_export.moc"
