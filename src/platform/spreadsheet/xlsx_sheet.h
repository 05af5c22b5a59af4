#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>

namespace quilla::platform {

enum class CellAlign { General, Left, Centre, Right };

// How a number or date cell is shown: amounts "#,##0.00", whole counts "#,##0" or
// "0" as printed, dates "dd-mmm-yyyy"; General shows the number as it is.
enum class CellKind { General, Amount, Grouped, Whole, Date };

// What the workbook says of itself: its sheet's name and its document properties.
struct SheetProperties {
    QString sheetName; // "Sheet1" when empty; cut to what a sheet's name may hold
    QString title;
    QString subject;
    QString company;
};

// One worksheet written straight to an .xlsx file in constant memory: the lines above
// the table (a title, heading lines), a bold caption row with thin borders, frozen and
// with an autofilter, data rows with hairline borders, bold footer rows below them;
// numbers stored as numbers, dates as dates, column widths fitted to the longest text.
//
// Rows go in whole (row()) or cell by cell (startRow() then the cells, any order).
// Numbers that arrive as numbers are written as they are; a text is stored as a number
// only when it is a plain decimal ("12.5", not the code "007").
//
// A table longer than a sheet holds goes on in further sheets ("Sale Report (2)", …),
// each beginning with the caption row. Every write is checked: close() fails, saying
// why, when any did not go in.
class XlsxSheet {
public:
    XlsxSheet();
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    // Returns false (see error()) when the file cannot be created.
    bool open(const QString& path, const QList<CellAlign>& alignments, const SheetProperties& properties = {});
    // A line above the table, its text in the first column (the title larger).
    void headingLine(const QString& text, bool title = false);
    // The caption row.
    void header(const QStringList& cells);
    void row(const QStringList& cells);
    void row(const QVariantList& values);

    void startRow();
    // A row of the footer (totals, balances): bold, below the table's rows.
    void startFooterRow();
    void text(int column, QStringView text);
    // shownWidth: the length of the number as the user sees it, for the column's width.
    void number(int column, double value, int shownWidth, CellKind kind = CellKind::General);
    // A decimal as the screens and printouts show it: rounded to the cent, always a number
    // (a text only when it is no finite number).
    void amount(int column, double value);
    // A number rounded to the decimals it is printed with, shown as kind.
    void rounded(int column, double value, int decimals, CellKind kind);
    void date(int column, const QDate& date);
    // Integers as numbers, decimals as amount(), a null as an empty cell, anything else
    // as its text (a date too: see SheetDate).
    void value(int column, const QVariant& value);

    // Sets the widths and writes the file; returns false when it could not. A sheet
    // destroyed without close() leaves nothing at the path.
    bool close();
    QString error() const { return error_; }
    qint64 rowsWritten() const { return rows_; }
    int sheetsWritten() const;

    // The rows a sheet holds (the format's 1,048,576); tests lower it to see a table go
    // on in a second sheet without writing a million rows. 0 restores the format's.
    static void setRowLimitForTests(int rows);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    QString error_;
    qint64 rows_ = 0;
};

// The date a value is, for the writers that show dates as dates: a date, or a text
// as SQLite gives one ("2026-01-09", "2026-01-09 00:00:00"); an invalid date otherwise
// (a time of day, which the text says better, or a year before the sheet's 1900).
QDate SheetDate(const QVariant& value);

} // namespace quilla::platform
