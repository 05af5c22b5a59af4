#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace quilla::platform {

enum class CellAlign { General, Left, Centre, Right };

// One worksheet written straight to an .xlsx file in constant memory: a bold header
// row with thin borders, data rows with hairline borders, numbers stored as numbers,
// column widths fitted to the longest text.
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
    // Sets the widths and writes the file; returns false when it could not.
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
