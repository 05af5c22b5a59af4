#include "platform/report/report_workbook.h"

#include "platform/formatting.h"
#include "platform/spreadsheet/xlsx_sheet.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

namespace quilla::platform::report {

namespace {

int overlap(const Item& a, const Item& b) {
    return std::max(0, std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left));
}

bool isHeader(const Section& s) { return s.kind == SectionKind::ReportHeader || s.kind == SectionKind::PageHeader; }

bool isText(const Item& it) { return it.visible && (it.kind == ItemKind::Label || it.kind == ItemKind::Field); }

// A page number means nothing in a sheet.
bool pageBound(const Item& it) {
    return it.kind == ItemKind::Label && (it.text.contains(QLatin1String("%p")) || it.text.contains(QLatin1String("%P")));
}

// The business's own heading lines (SetReportHeading's labels).
bool shopLine(const Item& it) {
    static const QStringList names{QStringLiteral("Lbcomp"), QStringLiteral("Lbadd1"), QStringLiteral("Lbadd2"),
                                   QStringLiteral("LbTel")};
    return names.contains(it.name, Qt::CaseInsensitive);
}

// How a field's format shows its value in a cell.
struct Shown {
    enum Way { AsIs, Number, Date } way = AsIs;
    int decimals = 0;
    CellKind kind = CellKind::General;
};

Shown shownBy(const QString& format) {
    static const QRegularExpression number(QStringLiteral("^[#,]*0(\\.(0*)(#*))?$"));
    if (format.isEmpty())
        return {};
    const QRegularExpressionMatch m = number.match(format);
    if (!m.hasMatch())
        return {Shown::Date, 0, CellKind::Date};
    const int required = int(m.capturedLength(2)), decimals = required + int(m.capturedLength(3));
    // Amounts in the money format; counts as printed; "0.##" quantities as they are,
    // rounded as printed (a spreadsheet format cannot drop the point of a whole number).
    const CellKind kind = decimals == 2 && required == 2 ? CellKind::Amount
                          : decimals == 0                ? (format.contains(QLatin1Char(',')) ? CellKind::Grouped : CellKind::Whole)
                                                         : CellKind::General;
    return {Shown::Number, decimals, kind};
}

// One value as its field prints it.
void writeShown(XlsxSheet& sheet, int column, const QVariant& v, const Shown& shown) {
    if (!v.isValid() || v.isNull())
        return;
    switch (shown.way) {
    case Shown::AsIs:
        if (const QDate d = SheetDate(v); d.isValid())
            sheet.date(column, d);
        else
            sheet.value(column, v);
        return;
    case Shown::Date:
        // Printed as a date whatever the time of day: the date is what the sheet shows.
        if (const QDate d = SheetDate(v.typeId() == QMetaType::QString ? QVariant(v.toString().left(10)) : v); d.isValid())
            sheet.date(column, d);
        else
            sheet.value(column, v);
        return;
    case Shown::Number: {
        double d = 0;
        bool ok = false;
        if (v.typeId() == QMetaType::QString)
            ok = ParseNumber(v.toString(), &d);
        else
            d = v.toDouble(&ok);
        if (ok)
            sheet.rounded(column, d, shown.decimals, shown.kind);
        else
            sheet.value(column, v);
        return;
    }
    }
}

// A printed text that is a number ("1,234.50", "-12") as that number, in the format it
// is printed in.
bool writePrintedNumber(XlsxSheet& sheet, int column, const QString& text) {
    QString plain = text.trimmed();
    const bool grouped = plain.contains(QLatin1Char(','));
    plain.remove(QLatin1Char(','));
    double d = 0;
    if (plain.isEmpty() || !ParseNumber(plain, &d))
        return false;
    const int point = int(plain.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? 0 : int(plain.size()) - point - 1;
    sheet.rounded(column, d, decimals,
                  decimals == 2 ? CellKind::Amount
                  : grouped     ? CellKind::Grouped
                  : decimals == 0 ? CellKind::Whole
                                  : CellKind::General);
    return true;
}

CellAlign alignOf(const Item& it) {
    if (it.align & Qt::AlignRight)
        return CellAlign::Right;
    if (it.align & Qt::AlignHCenter)
        return CellAlign::Centre;
    return CellAlign::Left;
}

// Items printed side by side, a line of the sheet each: those whose tops are within
// a short distance of the line's first, left to right.
QList<QList<const Item*>> linesOf(QList<const Item*> items) {
    std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->top < b->top; });
    QList<QList<const Item*>> lines;
    int top = 0;
    for (const Item* it : items) {
        if (lines.isEmpty() || it->top >= top + 120) {
            lines.append(QList<const Item*>());
            top = it->top;
        }
        lines.last() << it;
    }
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(), [](const Item* a, const Item* b) { return a->left < b->left; });
    return lines;
}

} // namespace

WorkbookForm FormOf(const Layout& layout, const QHash<const Item*, QString>& headerTexts) {
    WorkbookForm form;
    form.title = layout.title.isEmpty() ? layout.name : layout.title;
    QList<const Item*> fields;
    if (const Section* detail = layout.section(SectionKind::Detail))
        for (const Item& it : detail->items)
            if (it.visible && it.kind == ItemKind::Field)
                fields << &it;
    std::stable_sort(fields.begin(), fields.end(), [](const Item* a, const Item* b) { return a->left < b->left; });

    // The header texts in print order: the report header's, then the page header's.
    struct Placed {
        const Item* item;
        int rank; // 0 report header, 1 page header, 2 group header
    };
    QList<Placed> header;
    QHash<const Item*, QString> texts = headerTexts;
    for (const Section& s : layout.sections)
        if (s.visible && (isHeader(s) || s.kind == SectionKind::GroupHeader))
            for (const Item& it : s.items)
                if (isText(it) && !pageBound(it) && (isHeader(s) || it.kind == ItemKind::Label)) {
                    header << Placed{&it, s.kind == SectionKind::ReportHeader ? 0 : s.kind == SectionKind::PageHeader ? 1 : 2};
                    if (!isHeader(s))
                        texts[&it] = it.text;
                }
    // A caption stands over one field (a label over two or three, a heading over a pair
    // of captions, "Area 1" over "Qty" and "Bon"); a heading line stands over many.
    const auto covers = [&](const Item& label) {
        int n = 0;
        for (const Item* f : fields)
            n += overlap(label, *f) * 2 >= f->width;
        return n;
    };
    const auto over = [](const Item& label, const Item& field) {
        return overlap(label, field) * 2 >= std::min(label.width, field.width) && overlap(label, field) > 0;
    };
    // The lowest label over each field is its caption; one just above it is read with it
    // only where that caption alone names more than one column ("Qty" under each area).
    QSet<const Item*> used;
    QList<std::pair<const Placed*, const Placed*>> chosen;
    QHash<QString, int> repeats;
    for (const Item* f : fields) {
        const Placed* primary = nullptr;
        for (const Placed& p : header)
            if (p.item->kind == ItemKind::Label && over(*p.item, *f) && covers(*p.item) <= 2 &&
                (!primary || std::pair(p.rank, p.item->top) > std::pair(primary->rank, primary->item->top)))
                primary = &p;
        // Fields stacked in one column (an area's bonus under its quantity) take the
        // captions stacked over them, in the same order.
        QList<const Item*> stack;
        for (const Item* g : fields)
            if (overlap(*g, *f) * 2 >= std::min(g->width, f->width))
                stack << g;
        std::stable_sort(stack.begin(), stack.end(), [](const Item* a, const Item* b) { return a->top < b->top; });
        QList<const Placed*> stacked;
        if (primary && stack.size() > 1) {
            for (const Placed& p : header)
                if (p.rank == primary->rank && p.item->kind == ItemKind::Label && over(*p.item, *f) && covers(*p.item) <= 2)
                    stacked << &p;
            std::stable_sort(stacked.begin(), stacked.end(),
                             [](const Placed* a, const Placed* b) { return a->item->top < b->item->top; });
            if (stacked.size() >= stack.size()) {
                stacked = stacked.mid(stacked.size() - stack.size());
                primary = stacked[stack.indexOf(f)];
            } else {
                stacked.clear();
            }
        }
        // The caption just above (the first of a stack's captions).
        const Placed* anchor = stacked.isEmpty() ? primary : stacked.first();
        const Placed* upper = nullptr;
        if (primary)
            for (const Placed& p : header) {
                const int bottom = p.item->top + p.item->height;
                if (p.item != anchor->item && !stacked.contains(&p) && p.item->kind == ItemKind::Label &&
                    p.rank == anchor->rank && over(*p.item, *f) && covers(*p.item) <= 3 &&
                    p.item->top < anchor->item->top && bottom <= anchor->item->top + 30 &&
                    anchor->item->top - bottom <= 300 && (!upper || p.item->top > upper->item->top))
                    upper = &p;
            }
        chosen << std::pair(upper, primary);
        if (primary)
            ++repeats[texts.value(primary->item).trimmed()];
    }
    // A form (a slip) prints its captions beside the values: the label just left of a
    // field on its line, its colon left out.
    const Section* detail = layout.section(SectionKind::Detail);
    const auto beside = [&](const Item& f) {
        const Item* best = nullptr;
        if (detail)
            for (const Item& it : detail->items)
                if (it.visible && it.kind == ItemKind::Label && it.top < f.top + f.height && it.top + it.height > f.top &&
                    it.left + it.width <= f.left + 60 && (!best || it.left > best->left))
                    best = &it;
        QString text = best ? best->text.trimmed() : QString();
        while (text.endsWith(QLatin1Char(':')))
            text = text.chopped(1).trimmed();
        return text;
    };
    for (int k = 0; k < fields.size(); ++k) {
        auto [upper, primary] = chosen[k];
        if (primary && repeats.value(texts.value(primary->item).trimmed()) < 2)
            upper = nullptr;
        if (!primary) {
            form.columns << WorkbookColumn{beside(*fields[k]), fields[k]};
            continue;
        }
        QStringList caption;
        for (const Placed* p : {upper, primary})
            if (p) {
                used << p->item;
                if (const QString t = texts.value(p->item).trimmed(); !t.isEmpty())
                    caption << t;
            }
        form.columns << WorkbookColumn{caption.join(QLatin1Char(' ')), fields[k]};
    }

    form.captionItems = used;
    QList<const Item*> rest[2], criteria[2];
    for (const Placed& p : header)
        if (p.rank < 2 && !used.contains(p.item) && !headerTexts.value(p.item).trimmed().isEmpty()) {
            rest[p.rank] << p.item;
            if (!shopLine(*p.item))
                criteria[p.rank] << p.item;
            else if (p.item->name.compare(QLatin1String("Lbcomp"), Qt::CaseInsensitive) == 0)
                form.company = headerTexts.value(p.item).trimmed();
        }
    const auto joined = [&](const QList<const Item*>& line) {
        QStringList texts;
        for (const Item* it : line)
            texts << headerTexts.value(it).trimmed();
        return texts.join(QStringLiteral("   "));
    };
    QStringList subject;
    for (int rank = 0; rank < 2; ++rank) {
        for (const auto& line : linesOf(rest[rank]))
            form.headingLines << joined(line);
        for (const auto& line : linesOf(criteria[rank]))
            subject << joined(line);
    }
    form.subject = subject.join(QStringLiteral("; "));
    return form;
}

bool WriteReportWorkbook(const Layout& layout, const ReportTable& table, const QDate& today, const QString& path,
                         QString* error, qint64* rows) {
    TableRows source(table);
    return WriteReportWorkbook(layout, source, today, path, error, rows);
}

bool WriteReportWorkbook(const Layout& layout, RowSource& table, const QDate& today, const QString& path,
                         QString* error, qint64* rows) {
    XlsxSheet sheet;
    QHash<const Item*, QString> headerTexts;
    WorkbookForm form;
    bool begun = false, failed = false;
    std::vector<int> columnOf;   // the rows' column each sheet column shows
    std::vector<Shown> shownOf;  // and how
    bool aggregates = false;     // a detail field that sums as it goes

    const auto begin = [&](SectionValues* values) {
        begun = true;
        form = FormOf(layout, headerTexts);
        QList<CellAlign> align;
        QStringList captions;
        for (const WorkbookColumn& c : form.columns) {
            align << alignOf(*c.field);
            QString caption = c.caption;
            if (caption.isEmpty()) {
                // Nothing printed over it: the name of what it shows.
                const int k = values ? values->column(*c.field) : -1;
                caption = k >= 0 && k < table.columns().size() ? table.columns()[k] : c.field->field;
            }
            captions << caption;
            shownOf.push_back(shownBy(c.field->format));
            aggregates |= c.field->aggregate != Aggregate::None;
        }
        if (!sheet.open(path, align, {form.title, form.title, form.subject, form.company})) {
            failed = true;
            return;
        }
        sheet.headingLine(form.title, true);
        for (const QString& line : form.headingLines)
            sheet.headingLine(line);
        sheet.header(captions);
    };

    // A line of a group header or footer or of the report footer: each text under the
    // column it stands under (the nearest when it stands under none), one to a cell.
    const auto footerLines = [&](const Section& s, SectionValues& values) {
        QList<const Item*> items;
        for (const Item& it : s.items)
            if (isText(it) && !pageBound(it) && !form.captionItems.contains(&it) && !values.text(it).trimmed().isEmpty())
                items << &it;
        for (const auto& line : linesOf(items)) {
            std::map<int, const Item*> cells;
            for (const Item* it : line) {
                int best = -1, bestOverlap = 0, nearest = -1, distance = INT_MAX;
                for (int c = 0; c < form.columns.size(); ++c) {
                    const Item& f = *form.columns[c].field;
                    // Over a pair of columns about equally (an area's total over its
                    // "Qty" and "Bon"): the first of them.
                    if (const int o = overlap(*it, f); o * 10 > bestOverlap * 11)
                        best = c, bestOverlap = o;
                    const int d = std::abs((it->left + it->width / 2) - (f.left + f.width / 2));
                    if (d < distance)
                        nearest = c, distance = d;
                }
                int c = std::max(0, best >= 0 ? best : nearest);
                // Taken by the text before it: the next free column to the right.
                while (cells.count(c))
                    ++c;
                cells[c] = it;
            }
            sheet.startFooterRow();
            for (const auto& [c, it] : cells) {
                if (it->kind == ItemKind::Field) {
                    const Shown shown = shownBy(it->aggregate == Aggregate::Sum && it->format.isEmpty()
                                                    ? QStringLiteral("0.00")
                                                    : it->format);
                    writeShown(sheet, c, values.value(*it), shown);
                } else {
                    const QString text = values.text(*it).trimmed();
                    if (!writePrintedNumber(sheet, c, text))
                        sheet.text(c, text);
                }
            }
        }
    };

    try {
        WalkReport(layout, table, today, [&](const Section& s, const QVariantList& row, SectionValues& values) {
            if (failed)
                return;
            if (!begun && isHeader(s)) {
                for (const Item& it : s.items)
                    if (isText(it))
                        headerTexts[&it] = values.text(it);
                return;
            }
            if (!begun)
                begin(&values);
            if (failed || isHeader(s))
                return;
            if (s.kind != SectionKind::Detail) {
                footerLines(s, values);
                return;
            }
            if (columnOf.empty())
                for (const WorkbookColumn& c : form.columns)
                    columnOf.push_back(values.column(*c.field));
            sheet.startRow();
            for (size_t c = 0; c < columnOf.size(); ++c) {
                const Item& f = *form.columns[int(c)].field;
                if (aggregates && f.aggregate != Aggregate::None)
                    writeShown(sheet, int(c), values.value(f), shownOf[c]);
                else if (columnOf[c] >= 0 && columnOf[c] < row.size())
                    writeShown(sheet, int(c), row[columnOf[c]], shownOf[c]);
            }
        });
    } catch (const LayoutError& e) {
        *error = e.message();
        return false;
    }
    if (!begun)
        begin(nullptr);
    if (failed || !sheet.close()) {
        *error = sheet.error();
        return false;
    }
    if (rows)
        *rows = sheet.rowsWritten();
    return true;
}

bool WriteTableWorkbook(const ReportTable& table, const QString& title, const QString& path, QString* error,
                        qint64* rows) {
    TableRows source(table);
    return WriteTableWorkbook(source, title, path, error, rows);
}

bool WriteTableWorkbook(RowSource& table, const QString& title, const QString& path, QString* error, qint64* rows) {
    XlsxSheet sheet;
    const QList<CellAlign> align(table.columns().size(), CellAlign::General);
    if (!sheet.open(path, align, {title, title, QString(), QString()})) {
        *error = sheet.error();
        return false;
    }
    sheet.headingLine(title, true);
    sheet.header(table.columns());
    QVariantList row;
    while (table.next(row))
        sheet.row(row);
    if (!sheet.close()) {
        *error = sheet.error();
        return false;
    }
    if (rows)
        *rows = sheet.rowsWritten();
    return true;
}

} // namespace quilla::platform::report
