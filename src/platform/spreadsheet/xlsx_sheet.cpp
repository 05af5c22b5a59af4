#include "platform/spreadsheet/xlsx_sheet.h"

#include "data/number_format.h"
#include "data/file_output.h"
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

// libxlsxwriter tells its failures on the console as well ("[ERROR][packager.c:1541]: …")
// before we say them in words. While a call of it runs, what it writes there is caught
// and passed on as a warning, which a command shows only with --verbose.
class LibraryConsole {
public:
    LibraryConsole() {
        std::fflush(stderr);
        caught_ = std::tmpfile();
        saved_ = caught_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(caught_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~LibraryConsole() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        if (!caught_)
            return;
        std::rewind(caught_);
        char line[512];
        while (std::fgets(line, sizeof line, caught_))
            if (const QString text = QString::fromLocal8Bit(line).trimmed(); !text.isEmpty())
                qWarning("%s", qUtf8Printable(text));
        std::fclose(caught_);
    }
    LibraryConsole(const LibraryConsole&) = delete;
    LibraryConsole& operator=(const LibraryConsole&) = delete;

private:
    std::FILE* caught_ = nullptr;
    int saved_ = -1;
};

// The rows a sheet of the format holds; lowered only by the tests.
int rowLimit = LXW_ROW_MAX;

enum class Role { Caption, Data, Footer, Heading, Title };
constexpr int kAligns = 4, kKinds = 5, kRoles = 5;

QString sheetNameOf(QString name, int number) {
    // A sheet's name holds at most 31 characters and none of []:*?/\ ; the number of a
    // further sheet stays whole.
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (forbidden.contains(c))
            c = QLatin1Char(' ');
    name = name.simplified();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    const QString suffix = number > 1 ? QStringLiteral(" (%1)").arg(number) : QString();
    name = name.left(31 - suffix.size()).trimmed();
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name + suffix;
}

} // namespace

struct XlsxSheet::Impl {
    std::unique_ptr<data::FileReplacement> file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_worksheet*> sheets;
    QList<CellAlign> alignments;
    lxw_format* formats[kAligns][kKinds][kRoles] = {};
    std::vector<double> widths;
    std::string buffer; // a cell's text as UTF-8
    QString baseName;
    QStringList captions;
    int at = -1;          // the sheet's row written last
    int captionRow = -1;  // the sheet's caption row, -1 while there is none
    int lastDataRow = -1; // the sheet's last row of the table
    Role role = Role::Data;
    QString* error = nullptr;

    void grow(size_t c, qsizetype shown);
    const char* utf8(QStringView text);
    lxw_format* format(int column, CellKind kind);
    lxw_format* makeFormat(CellAlign align, CellKind kind, Role role);
    bool check(lxw_error e);
    void nextRow(Role role);
    void writeCaptions();
    void filter();
    void finishSheet();
    bool addSheet();
    void abandon();
};

bool XlsxSheet::Impl::check(lxw_error e) {
    if (e == LXW_NO_ERROR)
        return true;
    if (error->isEmpty())
        *error = QStringLiteral("Cannot write the workbook: %1").arg(QString::fromUtf8(lxw_strerror(e)));
    return false;
}

XlsxSheet::XlsxSheet() : d_(std::make_unique<Impl>()) { d_->error = &error_; }

XlsxSheet::~XlsxSheet() { d_->abandon(); }

void XlsxSheet::setRowLimitForTests(int rows) { rowLimit = rows > 0 ? std::min(rows, int(LXW_ROW_MAX)) : LXW_ROW_MAX; }

int XlsxSheet::sheetsWritten() const { return int(d_->sheets.size()); }

void XlsxSheet::Impl::abandon() {
    if (!book)
        return;
    // An abandoned sheet (a cancel, a failed read or write): the library would compress
    // every row written so far only for the file to be deleted; the rows are dropped
    // first, so that stopping takes no longer than a short sheet.
    for (lxw_worksheet* s : sheets)
        if (FILE* rows = s->optimize_tmpfile) {
            std::fflush(rows);
            if (::ftruncate(::fileno(rows), 0) == 0)
                std::rewind(rows);
        }
    {
        const LibraryConsole console;
        workbook_close(book);
    }
    book = nullptr;
    file.reset(); // and its temporary file
}

bool XlsxSheet::open(const QString& path, const QList<CellAlign>& alignments, const SheetProperties& properties) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // Written under a temporary name and put in place only when whole.
    d_->file = std::make_unique<data::FileReplacement>(path);
    if (!d_->file->begin(&error_))
        return false;
    const QByteArray file = QFile::encodeName(d_->file->temporaryPath());
    {
        const LibraryConsole console;
        d_->book = workbook_new_opt(file.constData(), &options);
    }
    if (!d_->book) {
        error_ = QStringLiteral("Cannot create the workbook %1.").arg(path);
        d_->file.reset();
        return false;
    }
    d_->alignments = alignments;
    d_->widths.assign(size_t(alignments.size()), 0.0);
    d_->baseName = properties.sheetName.isEmpty() ? QStringLiteral("Sheet1") : properties.sheetName;
    // The properties' texts must outlive the call only until it returns.
    const QByteArray title = properties.title.toUtf8(), subject = properties.subject.toUtf8(),
                     company = properties.company.toUtf8();
    lxw_doc_properties doc{};
    doc.title = const_cast<char*>(title.constData());
    doc.subject = const_cast<char*>(subject.constData());
    doc.company = const_cast<char*>(company.constData());
    if (!properties.title.isEmpty() || !properties.subject.isEmpty() || !properties.company.isEmpty())
        d_->check(workbook_set_properties(d_->book, &doc));
    // The format's own "Application" names the library's program; the one that wrote
    // the workbook is said in a property of its own.
    d_->check(workbook_set_custom_property_string(d_->book, "Application", "Quilla Closing"));
    if (!d_->addSheet()) {
        d_->abandon();
        return false;
    }
    return true;
}

bool XlsxSheet::Impl::addSheet() {
    const QByteArray name = sheetNameOf(baseName, int(sheets.size()) + 1).toUtf8();
    sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        if (error->isEmpty())
            *error = QStringLiteral("Cannot write the workbook: it cannot take a sheet named \"%1\".")
                         .arg(QString::fromUtf8(name));
        return false;
    }
    sheets.push_back(sheet);
    at = -1;
    captionRow = -1;
    lastDataRow = -1;
    return true;
}

lxw_format* XlsxSheet::Impl::makeFormat(CellAlign align, CellKind kind, Role r) {
    lxw_format* f = workbook_add_format(book);
    if (!f) {
        check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return nullptr;
    }
    const uint8_t a = align == CellAlign::Left     ? LXW_ALIGN_LEFT
                      : align == CellAlign::Centre ? LXW_ALIGN_CENTER
                      : align == CellAlign::Right  ? LXW_ALIGN_RIGHT
                                                   : LXW_ALIGN_NONE;
    if (a != LXW_ALIGN_NONE)
        format_set_align(f, a);
    switch (kind) {
    case CellKind::Amount:
        format_set_num_format(f, "#,##0.00");
        break;
    case CellKind::Grouped:
        format_set_num_format(f, "#,##0");
        break;
    case CellKind::Whole:
        format_set_num_format(f, "0");
        break;
    case CellKind::Date:
        format_set_num_format(f, "dd-mmm-yyyy");
        break;
    case CellKind::General:
        break;
    }
    switch (r) {
    case Role::Caption:
        format_set_bold(f);
        format_set_border(f, LXW_BORDER_THIN);
        break;
    case Role::Data:
        format_set_border(f, LXW_BORDER_HAIR);
        break;
    case Role::Footer:
        format_set_bold(f);
        break;
    case Role::Heading:
        break;
    case Role::Title:
        format_set_bold(f);
        format_set_font_size(f, 14);
        break;
    }
    return f;
}

lxw_format* XlsxSheet::Impl::format(int column, CellKind kind) {
    // One format per alignment, kind and role, shared by the cells that look alike: the
    // library finds a format that repeats another's look again by hashing it, per cell.
    const CellAlign align = role == Role::Heading || role == Role::Title ? CellAlign::General
                                                                          : alignments.value(column, CellAlign::General);
    lxw_format*& f = formats[int(align)][int(kind)][int(role)];
    if (!f)
        f = makeFormat(align, kind, role);
    return f;
}

void XlsxSheet::Impl::grow(size_t c, qsizetype shown) {
    if (role == Role::Heading || role == Role::Title)
        return; // a heading line runs on over the columns beside it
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

void XlsxSheet::Impl::writeCaptions() {
    const Role was = role;
    role = Role::Caption;
    ++at;
    captionRow = at;
    for (int c = 0; c < captions.size(); ++c) {
        check(worksheet_write_string(sheet, lxw_row_t(at), lxw_col_t(c), utf8(captions[c]), format(c, CellKind::General)));
        grow(size_t(c), captions[c].size());
    }
    // The captions stay in sight while the rows scroll under them.
    worksheet_freeze_panes(sheet, lxw_row_t(at + 1), 0);
    role = was;
}

void XlsxSheet::Impl::filter() {
    // The filter reaches from the captions to the last row of the table. In constant
    // memory the library takes no range ending above the row being written: it is set
    // while the table's last row so far is the current one, before a total follows.
    if (captionRow >= 0 && !captions.isEmpty() && at == std::max(captionRow, lastDataRow))
        check(worksheet_autofilter(sheet, lxw_row_t(captionRow), 0, lxw_row_t(at), lxw_col_t(captions.size() - 1)));
}

void XlsxSheet::Impl::finishSheet() { filter(); }

void XlsxSheet::Impl::nextRow(Role r) {
    if (r != Role::Data && role != r)
        filter();
    role = r;
    if (at + 1 >= rowLimit) {
        // The sheet is full: the table goes on in the next one, under its captions.
        finishSheet();
        if (!addSheet())
            return;
        if (!captions.isEmpty())
            writeCaptions();
    }
    ++at;
    if (r == Role::Data)
        lastDataRow = at;
}

void XlsxSheet::headingLine(const QString& text, bool title) {
    d_->nextRow(title ? Role::Title : Role::Heading);
    d_->check(worksheet_write_string(d_->sheet, lxw_row_t(d_->at), 0, d_->utf8(text), d_->format(0, CellKind::General)));
}

void XlsxSheet::header(const QStringList& cells) {
    d_->captions = cells;
    d_->writeCaptions();
    rows_ = 0;
}

void XlsxSheet::startRow() {
    d_->nextRow(Role::Data);
    ++rows_;
}

void XlsxSheet::startFooterRow() { d_->nextRow(Role::Footer); }

void XlsxSheet::text(int column, QStringView text) {
    double n = 0;
    if (ParseNumber(text, &n))
        d_->check(worksheet_write_number(d_->sheet, lxw_row_t(d_->at), lxw_col_t(column), n,
                                         d_->format(column, CellKind::General)));
    else
        d_->check(worksheet_write_string(d_->sheet, lxw_row_t(d_->at), lxw_col_t(column), d_->utf8(text),
                                         d_->format(column, CellKind::General)));
    d_->grow(size_t(column), text.size());
}

void XlsxSheet::number(int column, double value, int shownWidth, CellKind kind) {
    d_->check(worksheet_write_number(d_->sheet, lxw_row_t(d_->at), lxw_col_t(column), value, d_->format(column, kind)));
    d_->grow(size_t(column), shownWidth);
}

void XlsxSheet::rounded(int column, double value, int decimals, CellKind kind) {
    const double d = data::roundHalfAway(value, decimals);
    if (!std::isfinite(d)) {
        text(column, FormatValue(value, QStringLiteral("0")));
        return;
    }
    // The width of the number as shown: its digits, the group commas, the decimals.
    const double whole = std::fabs(d) < 1 ? 1 : std::floor(std::log10(std::fabs(d))) + 1;
    int width = int(whole) + (d < 0 ? 1 : 0) + (decimals > 0 ? decimals + 1 : 0);
    if (kind == CellKind::Amount || kind == CellKind::Grouped)
        width += int((whole - 1) / 3);
    number(column, d, width, kind);
}

void XlsxSheet::date(int column, const QDate& date) {
    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
    d_->check(worksheet_write_datetime(d_->sheet, lxw_row_t(d_->at), lxw_col_t(column), &when,
                                       d_->format(column, CellKind::Date)));
    d_->grow(size_t(column), 11);
}

QDate SheetDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDate d = v.toDate();
        return d.isValid() && d.year() >= 1900 ? d : QDate();
    }
    if (v.typeId() != QMetaType::QString)
        return {};
    // A date as SQLite gives it ("2026-01-09", at midnight "2026-01-09 00:00:00"); a
    // time of day keeps the text, which says more than a date would.
    const QString& t = *static_cast<const QString*>(v.constData());
    if ((t.size() != 10 && t.size() != 19) || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return {};
    if (t.size() == 19 && t.mid(10) != QLatin1String(" 00:00:00") && t.mid(10) != QLatin1String("T00:00:00"))
        return {};
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() && d.year() >= 1900 ? d : QDate();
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
    case QMetaType::Double:
    case QMetaType::Float:
        amount(column, v.toDouble());
        return;
    case QMetaType::QString:
        text(column, *static_cast<const QString*>(v.constData()));
        return;
    default:
        break;
    }
    text(column, v.toString());
}

void XlsxSheet::amount(int column, double value) {
    // As the screens and printouts show a decimal ("0.##"): rounded half away to the
    // cent, trailing zeros dropped; the cell holds the number that text reads as, so
    // neither the binary noise of a sum nor an exponent form ("1e+05") reaches the sheet.
    // The rounded value is already the double nearest its decimal (a whole number of
    // cents divided by 100): the text is made only for the column's width.
    const double d = data::roundHalfAway(value, 2);
    if (std::isfinite(d) && std::fabs(d) < 1e15) {
        char shown[40];
        char* end = std::to_chars(shown, shown + sizeof shown, d, std::chars_format::fixed, 2).ptr;
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
        const bool zero = d == 0; // "-0" shows as 0
        number(column, zero ? 0.0 : d, zero ? 1 : int(end - shown));
        return;
    }
    text(column, FormatValue(value, QStringLiteral("0.##")));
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
    // A write that did not go in (a row past what a sheet holds, a failed allocation)
    // would leave a workbook that looks whole but lacks it.
    if (!error_.isEmpty()) {
        d_->abandon();
        return false;
    }
    // The rows wait in files of the library's own, which do not hear when writing them
    // fails (a full temporary folder): the workbook would come out whole but short.
    for (lxw_worksheet* s : d_->sheets)
        if (FILE* rows = s->optimize_tmpfile; rows && (std::fflush(rows) != 0 || std::ferror(rows))) {
            error_ = QStringLiteral("Cannot write the workbook: the rows could not be kept on the way (is the disk full?).");
            d_->abandon();
            return false;
        }
    d_->finishSheet();
    for (lxw_worksheet* s : d_->sheets)
        for (size_t c = 0; c < d_->widths.size(); ++c)
            d_->check(worksheet_set_column(s, lxw_col_t(c), lxw_col_t(c), std::min(80.0, d_->widths[c] + 2), nullptr));
    if (!error_.isEmpty()) {
        d_->abandon();
        return false;
    }
    lxw_error e;
    {
        const LibraryConsole console;
        e = workbook_close(d_->book);
    }
    d_->book = nullptr;
    if (e != LXW_NO_ERROR) {
        error_ = QStringLiteral("Cannot write the workbook: %1").arg(QString::fromUtf8(lxw_strerror(e)));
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
