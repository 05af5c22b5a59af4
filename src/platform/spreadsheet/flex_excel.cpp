#include "platform/spreadsheet/flex_excel.h"

#include "platform/grid/flex_grid.h"
#include "platform/messages.h"
#include "platform/spreadsheet/xlsx_sheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QProgressBar>
#include <QStandardPaths>
#include <QUrl>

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

QString FlexExcel(const FlexGrid& grid, QProgressBar* progress, const QString& folder) {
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
        Messages::error(sheet.error(), QStringLiteral("Export"));
        return QString();
    }
    if (progress) {
        progress->setMaximum(std::max(1, (grid.Rows() - 1) * cols));
        progress->setValue(0);
        progress->show();
    }
    QStringList headers;
    for (int c = 0; c < cols; ++c)
        headers << grid.TextMatrix(0, c);
    sheet.header(headers);
    qint64 written = 0;
    try {
        grid.gridModel()->forEachRow([&](const QStringList& row) {
            sheet.row(row);
            if (progress && ++written % 500 == 0) {
                progress->setValue(int(std::min<qint64>(progress->maximum(), written * cols)));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    } catch (const data::DatabaseError& e) {
        sheet.close();
        if (progress)
            progress->hide();
        Messages::error(e.message(), QStringLiteral("Export"));
        return QString();
    }
    const bool ok = sheet.close();
    if (progress)
        progress->hide();
    if (!ok) {
        Messages::error(sheet.error(), QStringLiteral("Export"));
        return QString();
    }
    if (!qEnvironmentVariableIsSet("QUILLA_NO_OPEN") && !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        Messages::information(QStringLiteral("The workbook was saved as %1; no program is set up to open it.").arg(path),
                              QStringLiteral("Export"));
    return path;
}

} // namespace quilla::platform
