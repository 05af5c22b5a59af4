#include "platform/spreadsheet/xlsx_sheet.h"

#include "platform/file_output.h"
#include "platform/formatting.h"

#include <QFile>

#include <xlsxwriter.h>

#include <vector>

namespace quilla::platform {

struct XlsxSheet::Impl {
    std::unique_ptr<FileReplacement> file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> headerFormats, cellFormats;
    std::vector<double> widths;
};

XlsxSheet::XlsxSheet() : d_(std::make_unique<Impl>()) {}

XlsxSheet::~XlsxSheet() {
    if (d_->book)
        workbook_close(d_->book); // an abandoned sheet: its temporary file goes with d_->file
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
    for (CellAlign a : alignments) {
        const uint8_t align = a == CellAlign::Left     ? LXW_ALIGN_LEFT
                              : a == CellAlign::Centre ? LXW_ALIGN_CENTER
                              : a == CellAlign::Right  ? LXW_ALIGN_RIGHT
                                                       : LXW_ALIGN_NONE;
        lxw_format* h = workbook_add_format(d_->book);
        format_set_bold(h);
        format_set_border(h, LXW_BORDER_THIN);
        lxw_format* c = workbook_add_format(d_->book);
        format_set_border(c, LXW_BORDER_HAIR);
        if (align != LXW_ALIGN_NONE) {
            format_set_align(h, align);
            format_set_align(c, align);
        }
        d_->headerFormats.push_back(h);
        d_->cellFormats.push_back(c);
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

void grow(std::vector<double>& widths, size_t c, const QString& text) {
    if (c >= widths.size())
        widths.resize(c + 1, 0.0);
    widths[c] = std::max(widths[c], double(text.size()));
}
} // namespace

void XlsxSheet::header(const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        const QByteArray text = cells[c].toUtf8();
        lxw_format* f = size_t(c) < d_->headerFormats.size() ? d_->headerFormats[size_t(c)] : nullptr;
        worksheet_write_string(d_->sheet, 0, lxw_col_t(c), text.constData(), f);
        grow(d_->widths, size_t(c), cells[c]);
    }
    rows_ = 0;
}

void XlsxSheet::row(const QStringList& cells) {
    const lxw_row_t r = lxw_row_t(++rows_);
    for (int c = 0; c < cells.size(); ++c) {
        lxw_format* f = size_t(c) < d_->cellFormats.size() ? d_->cellFormats[size_t(c)] : nullptr;
        double number = 0;
        if (ParseNumber(cells[c], &number)) {
            worksheet_write_number(d_->sheet, r, lxw_col_t(c), number, f);
        } else {
            const QByteArray text = cells[c].toUtf8();
            worksheet_write_string(d_->sheet, r, lxw_col_t(c), text.constData(), f);
        }
        grow(d_->widths, size_t(c), cells[c]);
    }
}

bool XlsxSheet::close() {
    if (!d_->book)
        return false;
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
