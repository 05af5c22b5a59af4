/*
 * Reads .xlsx workbooks back for the tests without a zip library. ZipEntry walks the zip's end
 * record and central directory to find one named entry, and inflates it with zlib when it is not
 * stored. ReadXlsx reads shared strings first, then one sheet's XML into rows of cells, then
 * styles.xml into lists indexed by cell style. ReadXlsxTable filters ReadXlsx's rows, and
 * XlsxSheetNames reads workbook.xml. Each entry lookup reads the whole file again.
 */
#include "support/xlsx_reader.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <stdexcept>
#include <zlib.h>

namespace quilla::test {

namespace {

// Zip headers store numbers little-endian; the uchar casts keep bytes above 0x7F from
// sign-extending before the shifts.
quint32 le32(const QByteArray& b, qsizetype at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 | quint32(uchar(b[at + 2])) << 16 |
           quint32(uchar(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }

// size is the uncompressed size from the directory, and the output buffer is exactly that long.
// Negative window bits mean raw deflate with no zlib header, which is how zip stores entries.
QByteArray inflateRaw(const QByteArray& in, qsizetype size) {
    QByteArray out(size, Qt::Uninitialized);
    z_stream z{};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        throw std::runtime_error("inflateInit2 failed");
    // A single Z_FINISH call must produce the whole output. Data longer than size stops short of
    // Z_STREAM_END and throws.
    const int rc = inflate(&z, Z_FINISH);
    // Ends the inflate state before checking rc, so it is released on both the success and the
    // throwing path.
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("bad deflate stream");
    return out;
}

} // namespace

QByteArray ZipEntry(const QString& path, const QString& name) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open the workbook");
    const QByteArray zip = f.readAll();
    // The central directory lists every entry with its sizes and offset.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        throw std::runtime_error("not a zip file");
    // In the end record, offset 16 holds where the central directory starts and offset 10 holds
    // its total entry count.
    qsizetype at = le32(zip, end + 16);
    const int entries = le16(zip, end + 10);
    for (int i = 0; i < entries; ++i) {
        // Central record fields: method at 10 (0 means stored), sizes at 20 and 24, the three
        // variable lengths at 28, 30 and 32, the local header offset at 42, and the name from 46.
        const int method = le16(zip, at + 10);
        const quint32 compressed = le32(zip, at + 20), size = le32(zip, at + 24);
        const int nameLength = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
        const quint32 local = le32(zip, at + 42);
        const QString entry = QString::fromUtf8(zip.mid(at + 46, nameLength));
        if (entry == name) {
            // The local header's own name and extra lengths at 26 and 28 may differ from the
            // central ones, so the data start uses them. For example, local 0, name 15 and extra 0
            // give data at 45.
            const qsizetype data = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
            const QByteArray raw = zip.mid(data, compressed);
            return method == 0 ? raw : inflateRaw(raw, size);
        }
        at += 46 + nameLength + extra + comment;
    }
    // Also reached when the directory is empty. ReadXlsx catches this to treat a missing
    // sharedStrings.xml as having no shared strings.
    throw std::runtime_error("no such entry");
}

XlsxContent ReadXlsxTable(const QString& path) {
    XlsxContent all = ReadXlsx(path);
    XlsxContent table = all;
    table.rows.clear();
    // frozenRows counts the rows above the split, so the caption sits at index frozenRows-1.
    // ySplit 3 gives index 2. Without a pane this is -1, reading starts at row 0 and only boldness
    // filters.
    const int captions = all.frozenRows - 1;
    for (int r = std::max(0, captions); r < all.rows.size(); ++r) {
        QList<XlsxCell> row = all.rows[r];
        bool bold = false, plain = false; // a total's row: every cell written bold
        for (XlsxCell& c : row) {
            if (!c.text.isEmpty())
                (all.styleBold.value(c.style) ? bold : plain) = true;
            // Serial days count from 1899-12-30, so 1 reads as 1899-12-31. The qint64 cast drops
            // any time fraction.
            if (c.number && !c.text.isEmpty() && all.styleNumFormat.value(c.style) == QLatin1String("dd-mmm-yyyy"))
                c.text = QDate(1899, 12, 30).addDays(qint64(c.text.toDouble())).toString(Qt::ISODate);
        }
        // The caption row is always kept. A row is dropped only when it has some nonempty bold
        // cell and no nonempty plain one, so blank rows stay.
        if (r == captions || !bold || plain)
            table.rows << row;
    }
    return table;
}

QStringList XlsxSheetNames(const QString& path) {
    QStringList names;
    QXmlStreamReader x(ZipEntry(path, QStringLiteral("xl/workbook.xml")));
    while (!x.atEnd()) {
        x.readNext();
        // Every sheet element's name, in document order.
        if (x.isStartElement() && x.name() == QLatin1String("sheet"))
            names << x.attributes().value(QLatin1String("name")).toString();
    }
    return names;
}

XlsxContent ReadXlsx(const QString& path, int sheet) {
    XlsxContent c;
    QStringList shared;
    try {
        QXmlStreamReader s(ZipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("t"))
                shared << s.readElementText();
        }
    } catch (const std::runtime_error&) {
        // constant-memory workbooks keep their strings inline
    }
    // sheet picks the entry named sheetN.xml.
    QXmlStreamReader x(ZipEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    XlsxCell* cell = nullptr;
    QString type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const QStringView n = x.name();
        if (n == QLatin1String("autoFilter")) {
            c.autoFilter = x.attributes().value(QLatin1String("ref")).toString();
        } else if (n == QLatin1String("pane")) {
            c.frozenRows = x.attributes().value(QLatin1String("ySplit")).toInt();
        } else if (n == QLatin1String("col")) {
            const int from = x.attributes().value(QLatin1String("min")).toInt() - 1;
            const int to = x.attributes().value(QLatin1String("max")).toInt() - 1;
            for (int col = from; col <= to; ++col)
                c.widths[col] = x.attributes().value(QLatin1String("width")).toDouble();
        } else if (n == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            // r is 1-based, so padding puts row r at index r-1. Rows the sheet skips stay empty
            // lists.
            while (c.rows.size() < r)
                c.rows.append(QList<XlsxCell>());
        } else if (n == QLatin1String("c")) {
            const QString ref = x.attributes().value(QLatin1String("r")).toString();
            int col = 0;
            // Letters count in base 26 with no zero: "A" is 1 and "AB" is 1*26+2 = 28. The cell
            // goes at index col-1 of the latest row.
            for (QChar ch : ref) {
                if (!ch.isLetter())
                    break;
                col = col * 26 + (ch.unicode() - 'A' + 1);
            }
            auto& row = c.rows.last();
            while (row.size() < col)
                row.append(XlsxCell());
            cell = &row[col - 1];
            cell->style = x.attributes().value(QLatin1String("s")).toInt();
            type = x.attributes().value(QLatin1String("t")).toString();
            // type stays set for the v or t child that follows. "s" means an index into shared;
            // any other type's text is kept as written.
            cell->number = type.isEmpty() || type == QLatin1String("n");
        } else if ((n == QLatin1String("v") || n == QLatin1String("t")) && cell) {
            const QString v = x.readElementText();
            // An index past the shared list gives an empty text.
            cell->text = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    // Styles: fonts (bold), borders, and the cell formats that combine them.
    QXmlStreamReader st(ZipEntry(path, QStringLiteral("xl/styles.xml")));
    // Fonts and borders are numbered by their order, which is how xf's fontId and borderId refer
    // to them.
    QList<bool> fontBold;
    QList<QString> borders;
    // The formats built into the file format are not written out.
    QMap<int, QString> numFormats{{1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")},
                                  {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("m/d/yyyy")}};
    // Names the open list, so font, border and xf children are attributed to it. Setting it for
    // cellStyleXfs keeps those xf entries out of the cell styles.
    QString section;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement()) {
            const QStringView n = st.name();
            if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs") ||
                n == QLatin1String("cellStyleXfs"))
                section = n.toString();
            else if (n == QLatin1String("numFmt"))
                numFormats[st.attributes().value(QLatin1String("numFmtId")).toInt()] =
                    st.attributes().value(QLatin1String("formatCode")).toString();
            else if (section == QLatin1String("fonts") && n == QLatin1String("font"))
                fontBold << false;
            else if (section == QLatin1String("fonts") && n == QLatin1String("b"))
                fontBold.last() = true;
            else if (section == QLatin1String("borders") && n == QLatin1String("border"))
                borders << QString();
            else if (section == QLatin1String("borders") && n == QLatin1String("left"))
                borders.last() = st.attributes().value(QLatin1String("style")).toString();
            else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                // Each cellXfs xf appends to all four lists together, so a cell's s attribute
                // indexes all of them. Unknown ids give false or "".
                c.styleBold << fontBold.value(st.attributes().value(QLatin1String("fontId")).toInt());
                c.styleBorder << borders.value(st.attributes().value(QLatin1String("borderId")).toInt());
                c.styleAlign << QString();
                c.styleNumFormat << numFormats.value(st.attributes().value(QLatin1String("numFmtId")).toInt());
            } else if (section == QLatin1String("cellXfs") && n == QLatin1String("alignment")) {
                // Overwrites the empty placeholder of the xf just appended.
                c.styleAlign.last() = st.attributes().value(QLatin1String("horizontal")).toString();
            }
        } else if (st.isEndElement() && st.name().toString() == section) {
            // Closing the list's own element ends it, so later elements with the same child names
            // are not attributed.
            section.clear();
        }
    }
    return c;
}

} // namespace quilla::test
