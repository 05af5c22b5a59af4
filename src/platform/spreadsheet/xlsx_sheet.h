#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>

namespace quilla::platform {

enum class CellAlign { General, Left, Centre, Right };

// One worksheet written straight to an .xlsx file in constant memory: a bold header
// row with thin borders, data rows with hairline borders, numbers stored as numbers,
// column widths fitted to the longest text.
//
// Rows go in whole (row()) or cell by cell (startRow() then the cells, any order).
// Numbers that arrive as numbers are written as they are; a text is stored as a number
// only when it is a plain decimal ("12.5", not the code "007").
class XlsxSheet {
public:
    XlsxSheet();
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    // Returns false (see error()) when the file cannot be created.
    bool open(const QString& path, const QList<CellAlign>& alignments);
    void header(const QStringList& cells);
    void row(const QStringList& cells);
    void row(const QVariantList& values);

    void startRow();
    void text(int column, QStringView text);
    // shownWidth: the length of the number as the user sees it, for the column's width.
    void number(int column, double value, int shownWidth);
    // Integers and decimals as numbers, a null as an empty cell, anything else as its text.
    void value(int column, const QVariant& value);

    // Sets the widths and writes the file; returns false when it could not. A sheet
    // destroyed without close() leaves nothing at the path.
    bool close();
    QString error() const { return error_; }
    qint64 rowsWritten() const { return rows_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString error_;
    qint64 rows_ = 0;
};

} // namespace quilla::platform
