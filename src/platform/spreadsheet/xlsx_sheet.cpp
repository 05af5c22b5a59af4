#include "platform/spreadsheet/xlsx_sheet.h"

#include "platform/file_output.h"
#include "platform/formatting.h"

#include <QFile>

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace quilla::platform {

struct XlsxSheet::Impl {
    std::unique_ptr<FileReplacement> file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> headerFormats, cellFormats;
    std::vector<double> widths;
    std::string buffer; // a cell's text as UTF-8

    void grow(size_t c, qsizetype shown);
    const char* utf8(QStringView text);
    lxw_format* cellFormat(int c) const;
    void abandon();
};

XlsxSheet::XlsxSheet() : d_(std::make_unique<Impl>()) {}

XlsxSheet::~XlsxSheet() { d_->abandon(); }

void XlsxSheet::Impl::abandon() {
    if (!book)
        return;
    // An abandoned sheet (a cancel, a failed read or write): the library would compress
    // every row written so far only for the file to be deleted; the rows are dropped
    // first, so that stopping takes no longer than a short sheet.
    if (FILE* rows = sheet ? sheet->optimize_tmpfile : nullptr) {
        std::fflush(rows);
        if (::ftruncate(::fileno(rows), 0) == 0)
            std::rewind(rows);
    }
    workbook_close(book);
    book = nullptr;
    file.reset(); // and its temporary file
}

bool XlsxSheet::open(const QString& path, const QList<CellAlign>& alignments) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // Written under a temporary name and put in place only when whole.
    d_->file = std::make_unique<FileReplacement>(path);
    if (!d_->file->begin(&error_))
        return false;
    const QByteArray file = QFile::encodeName(d_->file->temporaryPath());
    d_->book = workbook_new_opt(file.constData(), &options);
    if (!d_->book) {
        error_ = QStringLiteral("Cannot create the workbook %1.").arg(path);
        return false;
    }
    d_->sheet = workbook_add_worksheet(d_->book, nullptr);
    // One pair of formats per alignment, shared by its columns: the library finds a
    // format that repeats another's look again by hashing it, for every cell.
    std::map<CellAlign, std::pair<lxw_format*, lxw_format*>> made;
    for (CellAlign a : alignments) {
        auto& formats = made[a];
        if (!formats.first) {
            const uint8_t align = a == CellAlign::Left     ? LXW_ALIGN_LEFT
                                  : a == CellAlign::Centre ? LXW_ALIGN_CENTER
                                  : a == CellAlign::Right  ? LXW_ALIGN_RIGHT
                                                           : LXW_ALIGN_NONE;
            formats.first = workbook_add_format(d_->book);
            format_set_bold(formats.first);
            format_set_border(formats.first, LXW_BORDER_THIN);
            formats.second = workbook_add_format(d_->book);
            format_set_border(formats.second, LXW_BORDER_HAIR);
            if (align != LXW_ALIGN_NONE) {
                format_set_align(formats.first, align);
                format_set_align(formats.second, align);
            }
        }
        d_->headerFormats.push_back(formats.first);
        d_->cellFormats.push_back(formats.second);
    }
    d_->widths.assign(size_t(alignments.size()), 0.0);
    return true;
}

namespace {
// libxlsxwriter does not always hear of a failed write: a whole workbook ends with the
// zip archive's end record.
bool endsLikeAWorkbook(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 22)
        return false;
    f.seek(f.size() - 22);
    return f.read(4) == QByteArray("PK\x05\x06", 4);
}

} // namespace

void XlsxSheet::Impl::grow(size_t c, qsizetype shown) {
    if (c >= widths.size())
        widths.resize(c + 1, 0.0);
    widths[c] = std::max(widths[c], double(shown));
}

const char* XlsxSheet::Impl::utf8(QStringView text) {
    // Most cells are plain ASCII: copied into a buffer kept from cell to cell rather than
    // a new array for each.
    buffer.resize(size_t(text.size()));
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (in[i] >= 0x80 || in[i] == 0) {
            const QByteArray wide = text.toUtf8();
            buffer.assign(wide.constData(), size_t(wide.size()));
            return buffer.c_str();
        }
        buffer[size_t(i)] = char(in[i]);
    }
    return buffer.c_str();
}

lxw_format* XlsxSheet::Impl::cellFormat(int c) const {
    return size_t(c) < cellFormats.size() ? cellFormats[size_t(c)] : nullptr;
}

void XlsxSheet::header(const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        lxw_format* f = size_t(c) < d_->headerFormats.size() ? d_->headerFormats[size_t(c)] : nullptr;
        worksheet_write_string(d_->sheet, 0, lxw_col_t(c), d_->utf8(cells[c]), f);
        d_->grow(size_t(c), cells[c].size());
    }
    rows_ = 0;
}

void XlsxSheet::startRow() { ++rows_; }

void XlsxSheet::text(int column, QStringView text) {
    double n = 0;
    if (ParseNumber(text, &n))
        worksheet_write_number(d_->sheet, lxw_row_t(rows_), lxw_col_t(column), n, d_->cellFormat(column));
    else
        worksheet_write_string(d_->sheet, lxw_row_t(rows_), lxw_col_t(column), d_->utf8(text), d_->cellFormat(column));
    d_->grow(size_t(column), text.size());
}

void XlsxSheet::number(int column, double value, int shownWidth) {
    worksheet_write_number(d_->sheet, lxw_row_t(rows_), lxw_col_t(column), value, d_->cellFormat(column));
    d_->grow(size_t(column), shownWidth);
}

void XlsxSheet::value(int column, const QVariant& v) {
    if (v.isNull()) {
        text(column, QStringView());
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        // Written as the number its text would read as; the width is that text's.
        char digits[24];
        const auto end = v.typeId() == QMetaType::ULongLong
                             ? std::to_chars(digits, digits + sizeof digits, v.toULongLong()).ptr
                             : std::to_chars(digits, digits + sizeof digits, v.toLongLong()).ptr;
        number(column, v.toDouble(), int(end - digits));
        return;
    }
    case QMetaType::Double: {
        // The text a double shows is its shortest exact form; below 1e15 that is what
        // std::to_chars gives too, and it reads back as the same double. A zero shows
        // as "0" whatever its sign; an exponent form ("1e-05") is no plain decimal.
        const double d = v.toDouble();
        if (d == 0) {
            number(column, 0.0, 1);
            return;
        }
        if (std::isfinite(d) && std::fabs(d) < 1e15) {
            char shown[32];
            const auto end = std::to_chars(shown, shown + sizeof shown, d).ptr;
            if (std::find(shown, end, 'e') == end) {
                number(column, d, int(end - shown));
                return;
            }
        }
        break;
    }
    case QMetaType::QString:
        text(column, *static_cast<const QString*>(v.constData()));
        return;
    default:
        break;
    }
    text(column, v.toString());
}

void XlsxSheet::row(const QStringList& cells) {
    startRow();
    for (int c = 0; c < cells.size(); ++c)
        text(c, cells[c]);
}

void XlsxSheet::row(const QVariantList& values) {
    startRow();
    for (int c = 0; c < values.size(); ++c)
        value(c, values[c]);
}

bool XlsxSheet::close() {
    if (!d_->book)
        return false;
    // The rows wait in a file of the library's own, which does not hear when writing it
    // fails (a full temporary folder): the workbook would come out whole but short.
    if (FILE* rows = d_->sheet->optimize_tmpfile; rows && (std::fflush(rows) != 0 || std::ferror(rows))) {
        error_ = QStringLiteral("Cannot write the workbook: the rows could not be kept on the way (is the disk full?).");
        d_->abandon();
        return false;
    }
    for (size_t c = 0; c < d_->widths.size(); ++c)
        worksheet_set_column(d_->sheet, lxw_col_t(c), lxw_col_t(c), std::min(80.0, d_->widths[c] + 2), nullptr);
    const lxw_error e = workbook_close(d_->book);
    d_->book = nullptr;
    if (e != LXW_NO_ERROR) {
        error_ = QStringLiteral("Cannot write the workbook: %1.").arg(QString::fromUtf8(lxw_strerror(e)));
        d_->file.reset();
        return false;
    }
    if (!endsLikeAWorkbook(d_->file->temporaryPath())) {
        error_ = QStringLiteral("Cannot write the workbook: the file came out incomplete (is the disk full?).");
        d_->file.reset();
        return false;
    }
    const bool ok = d_->file->commit(&error_);
    d_->file.reset();
    return ok;
}

} // namespace quilla::platform
