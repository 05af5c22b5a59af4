// Spreadsheet export, report layout to PDF, and opening a grid on a large result.
//
//   bench_reports
//
// Figures are printed as ratios to a bare baseline over the same data: CSV for the
// workbook, the layout pass alone for the PDF, the first row of the bare statement for
// the grid.

#include "timing.h"

#include "platform/grid/flex_grid.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"
#include "platform/spreadsheet/xlsx_sheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <sys/resource.h>

using namespace quilla;

namespace {

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

QStringList rowCells(qint64 r) {
    QStringList cells;
    for (int c = 0; c < 10; ++c)
        cells << (c % 3 == 0 ? QStringLiteral("Item %1-%2").arg(r).arg(c) : QString::number(r * 0.25 + c, 'f', 2));
    return cells;
}

void benchXlsx(const QString& dir, qint64 rows) {
    QStringList headers;
    for (int c = 0; c < 10; ++c)
        headers << QStringLiteral("Col%1").arg(c);
    const double xlsx = seconds([&] {
        platform::XlsxSheet sheet;
        sheet.open(dir + QStringLiteral("/bench.xlsx"), QList<platform::CellAlign>(10, platform::CellAlign::General));
        sheet.header(headers);
        for (qint64 r = 0; r < rows; ++r)
            sheet.row(rowCells(r));
        sheet.close();
    });
    const long afterXlsx = peakKb();
    const double csv = seconds([&] {
        QFile f(dir + QStringLiteral("/bench.csv"));
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        out << headers.join(QLatin1Char(',')) << '\n';
        for (qint64 r = 0; r < rows; ++r)
            out << rowCells(r).join(QLatin1Char(',')) << '\n';
    });
    std::printf("  .xlsx %lld rows x 10: %.2f s (CSV %.2f s, ratio %.1f); peak memory so far %ld MB\n",
                static_cast<long long>(rows), xlsx, csv, xlsx / csv, afterXlsx / 1024);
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
        benchPdf(dir.path());
        benchGrid(dir.path());
        benchXlsx(dir.path(), 100000);
        benchXlsx(dir.path(), 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
