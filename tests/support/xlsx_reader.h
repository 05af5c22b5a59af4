#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quilla::test {

// Reads back what an .xlsx file holds, for the export tests: the first sheet's cells,
// the styles they carry and the column widths.
struct XlsxCell {
    QString text;
    bool number = false;
    int style = 0;
};

struct XlsxContent {
    QList<QList<XlsxCell>> rows; // by sheet row, from row 1
    QMap<int, double> widths;    // column (0-based) -> width
    QList<bool> styleBold;       // by cell style index
    QList<QString> styleBorder;  // by cell style index: the border's style ("thin", "hair", "")
    QList<QString> styleAlign;   // by cell style index: horizontal alignment or ""
    QList<QString> styleNumFormat; // by cell style index: the number format's code ("" General)
    QString autoFilter;          // the autofilter's range ("A3:F10") or ""
    int frozenRows = 0;          // rows frozen at the top
};

// Throws std::runtime_error when the file is not a readable workbook. sheet: from 1.
XlsxContent ReadXlsx(const QString& path, int sheet = 1);
// The table of a report's workbook: its caption row (the frozen one) and the rows of
// the table below it, without the title, the heading lines and the bold footer rows;
// date cells read as their ISO date ("2026-01-09").
XlsxContent ReadXlsxTable(const QString& path);
// The sheets' names in order.
QStringList XlsxSheetNames(const QString& path);
QByteArray ZipEntry(const QString& path, const QString& name);

} // namespace quilla::test
