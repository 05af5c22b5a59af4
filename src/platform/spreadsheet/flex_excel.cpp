#include "platform/spreadsheet/flex_excel.h"

#include "data/number_format.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/grid_model.h"
#include "platform/messages.h"
#include "platform/spreadsheet/xlsx_sheet.h"
#include "platform/system_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProgressBar>
#include <QStandardPaths>

#include <charconv>
#include <climits>
#include <cmath>

namespace quilla::platform {

QString FlexGet(const FlexGrid& grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells.join(QLatin1Char('\t'));
}

QString ParseLine(const QString& text, const QString& delimiter, int k) {
    if (k < 1)
        return QString();
    const QStringList fields = text.split(delimiter);
    return k <= fields.size() ? fields[k - 1] : QString();
}

QString ExportsFolder() {
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                               .filePath(QStringLiteral("Quilla Exports"));
    QDir().mkpath(folder);
    return folder;
}

void WriteGridCell(XlsxSheet& sheet, int column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sheet.number(column, 0.0, 1);
        return;
    }
    if (value.typeId() == QMetaType::Double) {
        // GridText's "0.##" without its text objects: rounded half away to the cent, put
        // in fixed form, trailing zeros dropped; the number is what that text reads as.
        const double d = data::roundHalfAway(value.toDouble(), 2);
        if (std::isfinite(d) && std::fabs(d) < 1e15) {
            char shown[40];
            char* end = std::to_chars(shown, shown + sizeof shown, d, std::chars_format::fixed, 2).ptr;
            while (end[-1] == '0')
                --end;
            if (end[-1] == '.')
                --end;
            if (end - shown == 2 && shown[0] == '-' && shown[1] == '0')
                shown[0] = '0', end = shown + 1;
            double n = 0;
            std::from_chars(shown, end, n);
            sheet.number(column, n, int(end - shown));
            return;
        }
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float ||
        value.typeId() == QMetaType::QDate)
        sheet.text(column, GridText(value));
    else
        sheet.value(column, value);
}

QString WriteGridWorkbook(const FlexGrid& grid, const ExportProgress& progress, const QString& folder, QString* failure) {
    failure->clear();
    const int cols = grid.Cols();
    QList<CellAlign> alignments;
    for (int c = 0; c < cols; ++c) {
        const int a = grid.ColAlignment(c);
        alignments << (a >= 0 && a <= 2   ? CellAlign::Left
                       : a >= 3 && a <= 5 ? CellAlign::Centre
                       : a >= 6 && a <= 8 ? CellAlign::Right
                                          : CellAlign::General);
    }
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.xlsx")
            .arg(grid.objectName().isEmpty() ? QStringLiteral("grid") : grid.objectName(),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"))));
    XlsxSheet sheet;
    if (!sheet.open(path, alignments)) {
        *failure = sheet.error();
        return QString();
    }
    QStringList headers;
    for (int c = 0; c < cols; ++c)
        headers << grid.TextMatrix(0, c);
    sheet.header(headers);
    const qint64 total = progress ? grid.gridModel()->totalRows() : -1;
    if (progress && !progress(0, total))
        return QString();
    qint64 written = 0;
    bool whole = false;
    try {
        whole = grid.gridModel()->forEachRow([&](const QVariantList& row) {
            sheet.startRow();
            for (int c = 0; c < row.size(); ++c)
                WriteGridCell(sheet, c, row[c]);
            // Often enough for the bar to move and a Cancel to be heard, seldom enough
            // not to slow the writing.
            return !progress || ++written % 1024 != 0 || progress(written, total);
        });
    } catch (const data::DatabaseError& e) {
        *failure = e.message();
        return QString();
    }
    if (!whole)
        return QString(); // cancelled: the sheet's temporary file goes with it
    if (progress)
        progress(sheet.rowsWritten(), total);
    if (!sheet.close()) {
        *failure = sheet.error();
        return QString();
    }
    return path;
}

void TellExport(const QString& path, const QString& failure) {
    if (!failure.isEmpty())
        Messages::error(failure, QStringLiteral("Export"));
    else if (!path.isEmpty() && !qEnvironmentVariableIsSet("QUILLA_NO_OPEN") && !OpenWithDesktop(path))
        Messages::information(QStringLiteral("The workbook was saved as %1; no program is set up to open it.").arg(path),
                              QStringLiteral("Export"));
}

QString FlexExcel(const FlexGrid& grid, const ExportProgress& progress, const QString& folder) {
    QString failure;
    const QString path = WriteGridWorkbook(grid, progress, folder, &failure);
    TellExport(path, failure);
    return path;
}

QString FlexExcel(const FlexGrid& grid, QProgressBar* progress, const QString& folder) {
    if (!progress)
        return FlexExcel(grid, ExportProgress(), folder);
    progress->setValue(0);
    progress->show();
    QString failure;
    const QString written = WriteGridWorkbook(
        grid,
        [progress](qint64 done, qint64 total) {
            progress->setRange(0, total < 0 ? 0 : int(std::min<qint64>(total, INT_MAX)));
            progress->setValue(int(std::min<qint64>(done, progress->maximum())));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        },
        folder, &failure);
    progress->hide(); // over before the user is told
    TellExport(written, failure);
    return written;
}

} // namespace quilla::platform
