// Spreadsheet export, report layout to PDF, and opening a grid on a large result.
//
//   bench_reports [ROWS [xlsx]]   (workbook rows, 1,000,000 unless given; xlsx: that alone)
//
// Figures are printed as ratios to a bare baseline over the same data: libxlsxwriter
// alone for the workbook, the layout pass alone for the PDF, the first row of the bare statement for
// the grid.

#include "timing.h"

#include "platform/grid/flex_grid.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/spreadsheet/xlsx_sheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>

using namespace quilla;

namespace {

// The peak resident memory since the last reset(), in MB: each writer is measured on
// its own.
struct PeakMemory {
    static void reset() {
        QFile f(QStringLiteral("/proc/self/clear_refs"));
        if (f.open(QIODevice::WriteOnly))
            f.write("5");
    }
    static long mb() {
        QFile f(QStringLiteral("/proc/self/status"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss / 1024;
    }
};

// The generated data: row r, column c. Every third column a text ("Item 12-3"), the
// others amounts (r / 4 + c).
constexpr int kColumns = 10;
bool isText(int c) { return c % 3 == 0; }
int itemText(char* out, size_t size, qint64 r, int c) {
    return std::snprintf(out, size, "Item %lld-%d", static_cast<long long>(r), c);
}
double amount(qint64 r, int c) { return double(r) * 0.25 + c; }

// libxlsxwriter alone: the same cells, types and hairline borders, in constant memory.
void bareWorkbook(const QString& path, qint64 rows) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_border(head, LXW_BORDER_THIN);
    lxw_format* cell = workbook_add_format(book);
    format_set_border(cell, LXW_BORDER_HAIR);
    char text[64];
    for (int c = 0; c < kColumns; ++c) {
        std::snprintf(text, sizeof text, "Col%d", c);
        worksheet_write_string(sheet, 0, lxw_col_t(c), text, head);
    }
    for (qint64 r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (isText(c)) {
                itemText(text, sizeof text, r, c);
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c), text, cell);
            } else {
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), amount(r, c), cell);
            }
        }
    workbook_close(book);
}

// The program's writer, given each row as a statement's record gives it: texts as
// QString, amounts as double, in one list used again for every row.
void programWorkbook(const QString& path, qint64 rows) {
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers << QStringLiteral("Col%1").arg(c);
    platform::XlsxSheet sheet;
    sheet.open(path, QList<platform::CellAlign>(kColumns, platform::CellAlign::General),
               {QStringLiteral("Bench"), QStringLiteral("Bench"), QString(), QString()});
    sheet.header(headers);
    QVariantList row(kColumns);
    char text[64];
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c)
            row[c] = isText(c) ? QVariant(QString::fromLatin1(text, itemText(text, sizeof text, r, c)))
                               : QVariant(amount(r, c));
        sheet.row(row);
    }
    if (!sheet.close())
        throw std::runtime_error(sheet.error().toStdString());
}

// The processor time the work takes: on a shared machine the wall clock counts the
// other jobs too.
double cpuSeconds(const std::function<void()>& work) {
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
}

void benchXlsx(const QString& dir, qint64 rows) {
    // Twice each, in turn, the better time of each kept.
    double bare = 1e9, program = 1e9, bareWall = 1e9, programWall = 1e9;
    long bareMb = 0, programMb = 0;
    for (int round = 0; round < 2; ++round) {
        PeakMemory::reset();
        bareWall = std::min(bareWall, seconds([&] {
            bare = std::min(bare, cpuSeconds([&] { bareWorkbook(dir + QStringLiteral("/bare.xlsx"), rows); }));
        }));
        bareMb = std::max(bareMb, PeakMemory::mb());
        PeakMemory::reset();
        programWall = std::min(programWall, seconds([&] {
            program = std::min(program, cpuSeconds([&] { programWorkbook(dir + QStringLiteral("/program.xlsx"), rows); }));
        }));
        programMb = std::max(programMb, PeakMemory::mb());
    }
    std::printf("  .xlsx %lld rows x %d: the program's writer %.2f s processor (%.2f s wall), bare libxlsxwriter "
                "%.2f s (%.2f s), ratio %.2f; peak memory %ld MB (bare %ld MB); files %lld / %lld bytes\n",
                static_cast<long long>(rows), kColumns, program, programWall, bare, bareWall, program / bare,
                programMb, bareMb,
                static_cast<long long>(QFileInfo(dir + QStringLiteral("/program.xlsx")).size()),
                static_cast<long long>(QFileInfo(dir + QStringLiteral("/bare.xlsx")).size()));
}

void benchPdf(const QString& dir) {
    platform::report::ReportTable t;
    t.columns = {"SNO", "Detail", "RefNo", "A1", "B1", "C1", "D1", "E1", "F1"};
    for (int r = 1; r <= 10000; ++r)
        t.rows << QVariantList{r, QStringLiteral("Month %1").arg(r % 12), 2026, r * 10.5, r * 1.5, r * 0.5, r * 0.1, r * 10.0, r * 1.4};
    const platform::report::Layout l = platform::report::LoadLayout(QStringLiteral("rptMonthRep"));
    platform::report::RenderedReport rendered;
    const double layout = seconds([&] { rendered = platform::report::LayOut(l, t, QDate::currentDate()); });
    const double pdf = seconds([&] {
        QString error;
        platform::report::PdfExporter(dir + QStringLiteral("/bench.pdf")).write(rendered, &error);
    });
    std::printf("  10,000-row report: layout %.2f s, PDF of %lld pages %.2f s (PDF / layout %.1f)\n", layout,
                static_cast<long long>(rendered.pages.size()), pdf, pdf / layout);
}

void benchGrid(const QString& dir) {
    data::DatabaseTarget target;
    target.kind = data::ServerKind::SQLite;
    target.sqlitePath = dir + QStringLiteral("/grid.db");
    auto db = data::Database::open(target, data::Database::OpenMode::CreateIfMissing);
    db->run("CREATE TABLE big (n INTEGER, name TEXT, amount REAL)");
    db->transaction([&] {
        db->run("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
                "INSERT INTO big SELECT x, 'Item ' || x, x * 0.5 FROM c");
    });
    const QString sql = QStringLiteral("SELECT n, name, amount FROM big ORDER BY n");
    const double bare = seconds([&] {
        QSqlQuery q = db->run(sql);
        q.next();
    });
    platform::FlexGrid grid;
    const double open = seconds([&] { platform::FillGrid(*db, sql, {}, &grid); });
    std::printf("  grid on 1,000,000 rows: first %d rows shown after %.4f s; the bare statement's first "
                "row %.4f s (ratio %.1f)\n",
                grid.Rows() - 1, open, bare, open / bare);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        std::printf("bench_reports\n");
        if (argc <= 2) { // bench_reports ROWS xlsx: the workbook alone
            benchPdf(dir.path());
            benchGrid(dir.path());
        }
        benchXlsx(dir.path(), argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
