#include "platform/report/report_engine.h"

#include "data/number_format.h"

#include "platform/formatting.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <vector>

namespace quilla::platform::report {

namespace {

int columnNamed(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

int ReportTable::column(const QString& name) const { return columnNamed(columns, name); }

ReportTable LoadTable(const data::Database& db, const QString& sql, const QVariantList& values) {
    QueryRows source(db, sql, values);
    ReportTable t;
    t.columns = source.columns();
    QVariantList row;
    while (source.next(row))
        t.rows << row;
    return t;
}

int RowSource::column(const QString& name) const { return columnNamed(columns(), name); }

bool TableRows::next(QVariantList& row) {
    if (at_ >= table_.rows.size())
        return false;
    row = table_.rows[at_++];
    return true;
}

QueryRows::QueryRows(const data::Database& db, const QString& sql, const QVariantList& values)
    : query_(db.run(sql, values)), sql_(sql) {
    const QSqlRecord record = query_.record();
    for (int i = 0; i < record.count(); ++i)
        columns_ << record.fieldName(i);
}

bool QueryRows::next(QVariantList& row) {
    if (!query_.next()) {
        // The end, or a row the server could not send: said, never taken for the end.
        if (query_.lastError().isValid())
            throw data::DatabaseError(query_.lastError().text(), sql_.simplified(), query_.lastError().nativeErrorCode());
        return false;
    }
    row.clear();
    row.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i)
        row << query_.value(i);
    return true;
}

QStringList RenderedReport::texts(int page) const {
    QStringList out;
    for (const PageElement& e : pages.value(page).elements)
        if (e.kind == PageElement::Kind::Text)
            out << e.text;
    return out;
}

QList<const PageElement*> RenderedReport::elementsOf(int page, const QString& item) const {
    QList<const PageElement*> out;
    if (page < 0 || page >= pages.size())
        return out;
    for (const PageElement& e : pages[page].elements)
        if (e.item.compare(item, Qt::CaseInsensitive) == 0)
            out << &e;
    return out;
}

namespace {

// A figure wider than its box even at the smallest size takes the room it needs, on the
// side away from the edge it is aligned to (the layout check finds where that room is
// taken by something else).
void WidenForFigure(QRect& rect, int width, Qt::Alignment align) {
    const int more = width - rect.width();
    if (more <= 0)
        return;
    if (align & Qt::AlignRight)
        rect.setLeft(rect.left() - more);
    else if (align & Qt::AlignHCenter)
        rect.adjust(-more / 2, 0, more - more / 2, 0);
    else
        rect.setWidth(width);
}

// Sums and counts of one scope (a group or the whole report).
// A column the detail rows print rounded is summed as printed (decimals: column -> the
// decimals its detail text box shows), so that a total is the sum of the rows above it.
// Whether a text may read as a number: it starts with a digit, a sign or a point.
bool mayBeNumber(const QString& text) {
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }
    return false;
}

struct Totals {
    QHash<int, double> sums;
    int count = 0;
    void add(const QVariantList& row, const QHash<int, int>& decimals) {
        ++count;
        for (int i = 0; i < row.size(); ++i) {
            // A name or other text is no number: it is not parsed to find out.
            if (row[i].typeId() == QMetaType::QString && !mayBeNumber(row[i].toString()))
                continue;
            bool ok = false;
            double d = row[i].toDouble(&ok);
            if (!ok)
                continue;
            if (const auto k = decimals.find(i); k != decimals.end())
                d = data::roundHalfAway(d, k.value());
            sums[i] += d;
        }
    }
};

class Pass : private SectionValues {
public:
    Pass(const Layout& l, RowSource& t, const QDate& today, const SectionVisit* visit = nullptr,
         const PageSink* sink = nullptr, int knownPages = -1, const LayoutProgress* progress = nullptr)
        : l_(l), t_(t), today_(today), visit_(visit), sink_(sink), knownPages_(knownPages), progress_(progress) {}

    RenderedReport run() {
        if (!visit_)
            checkWidth();
        bindDetail();
        const Section* detail = l_.section(SectionKind::Detail);
        const Section* groupHeader = l_.section(SectionKind::GroupHeader);
        const Section* groupFooter = l_.section(SectionKind::GroupFooter);
        const int groupColumn = groupHeader ? column(groupHeader->groupColumn, groupHeader->name)
                                : groupFooter ? column(groupFooter->groupColumn, groupFooter->name)
                                              : -1;
        out_.title = l_.title;
        out_.pageWidth = l_.paperWidth;
        out_.pageHeight = l_.paperHeight;

        const QVariantList none;
        // Rows are read one ahead: the first is needed for the first page's headers.
        QVariantList row, previous;
        bool more = t_.next(row);
        startPage(true, more ? row : none);
        Totals group;
        for (int r = 0; more; ++r) {
            rowsPlaced_ = r;
            const bool newGroup = groupColumn >= 0 &&
                                  (r == 0 || previous.value(groupColumn) != row.value(groupColumn));
            if (newGroup && r > 0 && groupFooter)
                place(*groupFooter, previous, &group);
            if (newGroup) {
                group = Totals{};
                groupHeader_ = nullptr;
                if (groupHeader)
                    place(*groupHeader, row, &group);
                // A group that goes on over a page break repeats its header (its name and
                // its column captions) at the top of the next page.
                groupHeader_ = groupHeader && groupHeader->visible ? groupHeader : nullptr;
                groupRow_ = row;
            }
            group.add(row, printedDecimals_);
            report_.add(row, printedDecimals_);
            place(*detail, row, &group);
            previous.swap(row);
            more = t_.next(row);
            rowsRead_ = r + 1;
        }
        rowsPlaced_ = rowsRead_;
        const bool anyRow = rowsRead_ > 0;
        if (groupColumn >= 0 && anyRow && groupFooter)
            place(*groupFooter, previous, &group);
        groupHeader_ = nullptr;
        if (const Section* footer = l_.section(SectionKind::ReportFooter))
            place(*footer, anyRow ? previous : none, &group);
        if (visit_)
            return out_;
        finishPage();
        if (sink_)
            return out_; // every page went to the sink, numbered as it went
        fillPageNumbers();
        if (l_.fitHeight && out_.pages.size() == 1) {
            int bottom = 0;
            for (const PageElement& e : out_.pages.first().elements)
                bottom = std::max(bottom, e.rect.bottom());
            out_.pageHeight = std::min(out_.pageHeight, bottom + l_.marginBottom + 1);
        }
        return out_;
    }

private:
    void checkWidth() {
        int width = l_.reportWidth;
        if (width == 0)
            for (const Section& s : l_.sections)
                for (const Item& it : s.items)
                    width = std::max(width, it.left + it.width);
        if (width > l_.contentWidth())
            throw ReportTooWide(QStringLiteral("The report width (%1 twips) is larger than the paper "
                                               "width less its margins (%2 twips).")
                                    .arg(width)
                                    .arg(l_.contentWidth()));
        for (const Section& s : l_.sections)
            if (s.visible && s.height > l_.contentHeight())
                throw ReportTooWide(QStringLiteral("The section %1 is taller than the page.").arg(s.name));
    }

    int column(const QString& name, const QString& where) const {
        const int c = t_.column(name);
        if (c < 0)
            throw LayoutError(QStringLiteral("The report %1 binds %2 to the column %3, which the "
                                             "statement does not return.")
                                  .arg(l_.name, where, name));
        return c;
    }

    // Text boxes of the detail section without a field of their own take the next
    // column in the order they stand in the section.
    void bindDetail() {
        int next = 0;
        const Section* detail = l_.section(SectionKind::Detail);
        for (const Item& it : detail->items) {
            if (it.kind != ItemKind::Field)
                continue;
            if (!it.field.isEmpty())
                bound_[&it] = column(it.field, it.name);
            else if (it.fieldIndex >= 0)
                bound_[&it] = it.fieldIndex;
            else
                bound_[&it] = next;
            next = bound_[&it] + 1;
            const int decimals = PatternDecimals(it.format);
            if (decimals >= 0 && !printedDecimals_.contains(bound_[&it]))
                printedDecimals_.insert(bound_[&it], decimals);
        }
    }

    int fieldOf(const Item& it) {
        if (auto b = bound_.find(&it); b != bound_.end())
            return b.value();
        const int c = !it.field.isEmpty() ? column(it.field, it.name) : it.fieldIndex;
        bound_[&it] = c;
        return c;
    }

    // The room the page footer takes, as laid out for the page's first row (its texts may
    // grow); worked out once a page.
    int footerHeight() const { return footerHeight_; }

    void startPage(bool first, const QVariantList& row) {
        if (visit_) {
            if (const Section* h = l_.section(SectionKind::ReportHeader))
                place(*h, row, nullptr);
            if (const Section* h = l_.section(SectionKind::PageHeader))
                place(*h, row, nullptr);
            return;
        }
        if (progress_ && *progress_ &&
            !(*progress_)(pagesDone_ + int(out_.pages.size()) + 1, rowsPlaced_, t_.size()))
            throw LayoutStopped();
        handOnFinishedPage();
        out_.pages.append(RenderedPage{});
        y_ = l_.marginTop;
        lastRow_ = row;
        const Section* f = l_.section(SectionKind::PageFooter);
        footerHeight_ = f && f->visible ? arrange(*f, row, nullptr).height : 0;
        if (first)
            if (const Section* h = l_.section(SectionKind::ReportHeader))
                put(arrange(*h, row, nullptr));
        if (const Section* h = l_.section(SectionKind::PageHeader))
            put(arrange(*h, row, nullptr));
    }

    void finishPage() {
        const Section* f = l_.section(SectionKind::PageFooter);
        if (f && f->visible) {
            const Arranged a = arrange(*f, lastRow_, nullptr);
            y_ = l_.paperHeight - l_.marginBottom - a.height;
            put(a);
        }
    }

    void place(const Section& s, const QVariantList& row, const Totals* group) {
        if (!s.visible || s.height <= 0)
            return;
        if (visit_) {
            row_ = &row;
            group_ = group;
            (*visit_)(s, row, *this);
            return;
        }
        const Arranged a = arrange(s, row, group);
        if (y_ + a.height > l_.paperHeight - l_.marginBottom - footerHeight()) {
            finishPage();
            startPage(false, row);
            if (groupHeader_ && (s.kind == SectionKind::Detail || s.kind == SectionKind::GroupFooter))
                put(arrange(*groupHeader_, groupRow_, group));
        }
        put(a);
        lastRow_ = row;
    }

    QVariant fieldValue(const Item& it, const QVariantList& row, const Totals* group) {
        const int c = fieldOf(it);
        const Totals& t = it.groupScope && group ? *group : report_;
        if (it.aggregate == Aggregate::Count)
            return t.count;
        if (it.aggregate == Aggregate::Sum)
            return t.sums.value(c, 0.0);
        if (c < 0 || c >= row.size())
            return QVariant();
        return row[c];
    }

    QString valueText(const Item& it, const QVariantList& row, const Totals* group) {
        return FormatValue(fieldValue(it, row, group), it.aggregate == Aggregate::Sum && it.format.isEmpty()
                                                           ? QStringLiteral("0.00")
                                                           : it.format);
    }

    QString labelText(const Item& it) const {
        QString text = it.text;
        text.replace(QLatin1String("%D"), FormatDate(today_, QStringLiteral("dd-MMM-yyyy")));
        text.replace(QLatin1String("%L"), FormatDate(today_, QStringLiteral("dddd, MMMM dd, yyyy")));
        return text;
    }

    // The section being visited, for a walk without pages.
    int column(const Item& it) override { return it.kind == ItemKind::Field ? fieldOf(it) : -1; }
    QVariant value(const Item& it) override {
        return it.kind == ItemKind::Label   ? QVariant(labelText(it))
               : it.kind == ItemKind::Field ? fieldValue(it, *row_, group_)
                                            : QVariant();
    }
    QString text(const Item& it) override {
        return it.kind == ItemKind::Label   ? labelText(it)
               : it.kind == ItemKind::Field ? valueText(it, *row_, group_)
                                            : QString();
    }

    // A section's elements, placed from the section's top (y 0), and the height it takes.
    struct Arranged {
        QList<PageElement> elements;
        int height = 0;
    };

    Arranged arrange(const Section& s, const QVariantList& row, const Totals* group) {
        struct Placed {
            const Item* item;
            PageElement e;
            int grow = 0;  // how much taller than designed its text made it
            int shift = 0; // how far down the growth above it moves it
        };
        QList<Placed> placed;
        for (const Item& it : s.items) {
            if (!it.visible)
                continue;
            PageElement e;
            e.item = it.name;
            e.section = s.name;
            e.rect = QRect(l_.marginLeft + it.left, it.top, it.width, it.height);
            e.font = it.font;
            e.align = it.align;
            e.color = it.color;
            e.lineWidth = it.lineWidth;
            QString text;
            bool figure = false;
            switch (it.kind) {
            case ItemKind::Label: {
                text = labelText(it);
                double number = 0;
                // An amount the code put in a label, with or without its thousands separators.
                figure = PrintsFigure(it) || ParseNumber(QString(text).remove(QLatin1Char(',')).trimmed(), &number);
                break;
            }
            case ItemKind::Field:
                text = valueText(it, row, group);
                figure = PrintsFigure(it) || (!text.isEmpty() && isNumber(fieldValue(it, row, group)));
                break;
            case ItemKind::Line:
                e.kind = PageElement::Kind::Line;
                break;
            case ItemKind::Box:
                e.kind = PageElement::Kind::Box;
                break;
            case ItemKind::Picture:
                e.image = it.picture.isNull() && !it.picturePath.isEmpty() ? QImage(it.picturePath) : it.picture;
                if (e.image.isNull())
                    continue; // a missing picture is left out
                e.kind = PageElement::Kind::Image;
                break;
            }
            int grow = 0;
            if (e.kind == PageElement::Kind::Text && countOnly_ && !it.canGrow && it.kind != ItemKind::Label) {
                // Only counting pages: a box that cannot grow keeps its height whatever its
                // text is fitted to, so its text is not measured.
                e.text = text;
            } else if (e.kind == PageElement::Kind::Text && figure) {
                const FittedFigure f = FitFigure(text.trimmed(), it.font, it.width);
                e.text = text.trimmed();
                e.font = f.font;
                e.lineHeight = FitText(QString(), f.font, it.width, it.height, false, false).lineHeight;
                if (!f.fits)
                    WidenForFigure(e.rect, f.width, it.align);
            } else if (e.kind == PageElement::Kind::Text) {
                FittedText f = FitText(text, it.font, it.width, it.height, it.wrap, it.canGrow);
                // A caption (a heading, the criteria, a column's name) is never cut: what
                // does not fit its box wraps, and the box grows.
                const bool grows = it.canGrow || (it.kind == ItemKind::Label && !HoldsWholeText(f, text));
                if (grows && !it.canGrow)
                    f = FitText(text, it.font, it.width, it.height, true, true);
                e.text = f.lines.join(QLatin1Char('\n'));
                e.lineHeight = f.lineHeight;
                if (grows && f.height() > it.height) {
                    grow = f.height() - it.height;
                    e.rect.setHeight(f.height());
                }
            }
            placed << Placed{&it, e, grow, 0};
        }
        // What stands wholly below a growing text moves down by its growth (and by the
        // growth of what moved it); a box or a rule around it stretches with it.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.item->top < b.item->top; });
        for (int j = 0; j < placed.size(); ++j)
            for (int i = 0; i < j; ++i)
                if (placed[i].grow > 0 && placed[j].item->top >= placed[i].item->top + placed[i].item->height)
                    placed[j].shift = std::max(placed[j].shift, placed[i].shift + placed[i].grow);
        int growth = 0;
        for (Placed& p : placed) {
            const Item& it = *p.item;
            int stretch = 0;
            if (it.kind == ItemKind::Box || it.kind == ItemKind::Line)
                for (const Placed& q : placed)
                    if (q.grow > 0 && it.top <= q.item->top && it.top + it.height >= q.item->top + q.item->height)
                        stretch = std::max(stretch, q.shift + q.grow - p.shift);
            p.e.rect.translate(0, p.shift);
            p.e.rect.setHeight(p.e.rect.height() + stretch);
            growth = std::max(growth, p.shift + p.grow + stretch);
        }
        Arranged a;
        a.height = s.height + growth;
        // Painted in the order the layout lists them, as before the growth was worked out.
        for (const Item& it : s.items)
            for (const Placed& p : placed)
                if (p.item == &it)
                    a.elements << p.e;
        return a;
    }

    static bool isNumber(const QVariant& v) {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
        }
    }

    void put(const Arranged& a) {
        RenderedPage& page = out_.pages.last();
        for (PageElement e : a.elements) {
            e.rect.translate(0, y_);
            page.elements << e;
        }
        y_ += a.height;
    }

    void fillPageNumbers() {
        for (int p = 0; p < out_.pages.size(); ++p)
            numberPage(out_.pages[p], p + 1, int(out_.pages.size()));
    }

    // %p and %P of a page; pages < 0: the number of pages is not known (a pass that only
    // counts them).
    static void numberPage(RenderedPage& page, int number, int pages) {
        for (PageElement& e : page.elements)
            if (e.kind == PageElement::Kind::Text && e.text.contains(QLatin1Char('%'))) {
                e.text.replace(QLatin1String("%p"), QString::number(number));
                if (pages >= 0)
                    e.text.replace(QLatin1String("%P"), QString::number(pages));
            }
    }

    // With a sink, the page held is finished: numbered and handed on, nothing of it kept.
    void handOnFinishedPage() {
        if (!sink_ || out_.pages.isEmpty())
            return;
        numberPage(out_.pages.last(), pagesDone_ + 1, knownPages_);
        (*sink_)(std::move(out_.pages.last()));
        out_.pages.clear();
        ++pagesDone_;
    }

public:
    // A pass that only counts the pages: the texts that cannot move anything are left
    // unmeasured (their pages are dropped).
    void countOnly() { countOnly_ = true; }

    // After a run with a sink: the pages handed on, the last one included.
    int pagesHandedOn() {
        handOnFinishedPage();
        return pagesDone_;
    }

private:

    const Layout& l_;
    RowSource& t_;
    QDate today_;
    const SectionVisit* visit_;
    const PageSink* sink_;
    int knownPages_;     // the number of pages when a sink is given (-1: not known yet)
    bool countOnly_ = false;
    int pagesDone_ = 0;  // pages already handed to the sink
    int rowsRead_ = 0;
    const LayoutProgress* progress_;
    int rowsPlaced_ = 0; // the rows placed before the one under way
    const QVariantList* row_ = nullptr;
    const Totals* group_ = nullptr;
    RenderedReport out_;
    QHash<const Item*, int> bound_;
    Totals report_;
    QHash<int, int> printedDecimals_; // column -> the decimals the detail rows print it with
    QVariantList lastRow_;
    const Section* groupHeader_ = nullptr; // the header of the group under way
    QVariantList groupRow_;                 // and the row it was printed for
    int y_ = 0;
    int footerHeight_ = 0;
};

} // namespace

RenderedReport LayOut(const Layout& layout, const ReportTable& table, const QDate& today,
                      const LayoutProgress& progress) {
    TableRows rows(table);
    return Pass(layout, rows, today, nullptr, nullptr, -1, &progress).run();
}

namespace {

// The rows of the counting pass, kept as they go by up to a limit, so that a report of
// a few thousand rows is read once (its statement may cost seconds) and only a long one
// is read again for drawing instead of being held.
class KeptRows : public RowSource {
public:
    KeptRows(RowSource& source, qsizetype valueLimit) : source_(source), limit_(valueLimit) {
        kept_.columns = source.columns();
    }
    const QStringList& columns() const override { return source_.columns(); }
    bool next(QVariantList& row) override {
        if (!source_.next(row))
            return false;
        if (whole_) {
            values_ += row.size();
            if (values_ > limit_) {
                whole_ = false;
                kept_.rows.clear();
                kept_.rows.squeeze();
            } else {
                kept_.rows << row;
            }
        }
        return true;
    }
    int size() const override { return source_.size(); }
    // The rows read, when every one was kept.
    const ReportTable* whole() const { return whole_ ? &kept_ : nullptr; }

private:
    RowSource& source_;
    qsizetype limit_;
    qsizetype values_ = 0;
    bool whole_ = true;
    ReportTable kept_;
};

} // namespace

RenderedReport LayOutPages(const Layout& layout, const MakeRows& makeRows, const QDate& today, const PageSink& sink,
                           int* pages, qsizetype keptValues) {
    bool countsPages = false;
    for (const Section& s : layout.sections)
        for (const Item& it : s.items)
            countsPages |= it.text.contains(QLatin1String("%P"));
    int known = -1;
    std::unique_ptr<RowSource> rows;
    std::unique_ptr<KeptRows> kept;
    std::unique_ptr<TableRows> again;
    if (countsPages) {
        const PageSink drop = [](RenderedPage&&) {};
        rows = makeRows();
        kept = std::make_unique<KeptRows>(*rows, keptValues);
        Pass counting(layout, *kept, today, nullptr, &drop);
        counting.countOnly();
        counting.run();
        known = counting.pagesHandedOn();
        if (const ReportTable* whole = kept->whole())
            again = std::make_unique<TableRows>(*whole);
    }
    if (!again) {
        // The first reading is closed before the second starts: a connection serves one
        // statement at a time, and a result still open would fail the second.
        kept.reset();
        rows.reset();
        rows = makeRows();
    }
    Pass pass(layout, again ? static_cast<RowSource&>(*again) : *rows, today, nullptr, &sink, known);
    RenderedReport out = pass.run();
    *pages = pass.pagesHandedOn();
    out.pages.clear();
    return out;
}

void WalkReport(const Layout& layout, const ReportTable& table, const QDate& today, const SectionVisit& visit) {
    TableRows rows(table);
    Pass(layout, rows, today, &visit).run();
}

void WalkReport(const Layout& layout, RowSource& rows, const QDate& today, const SectionVisit& visit) {
    Pass(layout, rows, today, &visit).run();
}

QFont ReportFont(const FontSpec& spec) {
    QFont f(spec.family.isEmpty() ? QStringLiteral("DejaVu Sans") : spec.family);
    f.setPixelSize(std::max(1, int(std::lround((spec.size > 0 ? spec.size : 9) * 20))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Plain letters, no ligature glyphs: a PDF's text must be searchable ("fl" in a drug
    // name drawn as one glyph is not found by a search for it).
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

namespace {

// Fonts can be measured only once the application has its font database; without one
// (a command without a screen that lays nothing out) texts are left as they are.
bool canMeasure() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

// Where each line of a word-wrapped text starts in it.
QList<int> lineStarts(const QString& text, const QFont& font, int width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

// A report fits the same few fonts thousands of times: their metrics are kept.
struct Measure {
    QFont font;
    QFontMetricsF metrics;
    int lineHeight;
    double ascii[128] = {}; // the advance of each printable ASCII character on its own
    explicit Measure(const QFont& f) : font(f), metrics(f), lineHeight(int(std::ceil(metrics.lineSpacing()))) {
        for (char16_t c = 32; c < 127; ++c)
            ascii[c] = metrics.horizontalAdvance(QChar(c));
    }
    // Whether a one-line text surely fits, without shaping it: the sum of its characters'
    // advances with room to spare for kerning. Most figures and names of a report do.
    bool surelyFits(const QString& text, int width) const {
        double sum = 0;
        for (const QChar c : text) {
            if (c.unicode() < 32 || c.unicode() > 126)
                return false;
            sum += ascii[c.unicode()];
        }
        return sum * 1.05 + 1 <= width;
    }
};

const Measure& measureOf(const FontSpec& spec) {
    thread_local std::vector<std::pair<FontSpec, std::unique_ptr<Measure>>> cache;
    for (const auto& [known, measure] : cache)
        if (known == spec)
            return *measure;
    cache.emplace_back(spec, std::make_unique<Measure>(ReportFont(spec)));
    return *cache.back().second;
}

} // namespace

FittedText FitText(const QString& text, const FontSpec& spec, int width, int height, bool wrap, bool canGrow) {
    FittedText out;
    if (!canMeasure()) {
        out.lines << oneLine(text);
        out.lineHeight = height;
        return out;
    }
    const Measure& measure = measureOf(spec);
    const QFont& font = measure.font;
    const QFontMetricsF& metrics = measure.metrics;
    out.lineHeight = measure.lineHeight;
    const auto elided = [&](const QString& t) { return metrics.elidedText(t.trimmed(), Qt::ElideRight, width); };
    if (!wrap) {
        const QString line = oneLine(text);
        out.lines << (measure.surelyFits(line, width) ? line.trimmed() : elided(line));
        return out;
    }
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QList<int> starts = lineStarts(t, font, width);
    const int room = canGrow ? int(starts.size()) : std::max(1, height / std::max(1, out.lineHeight));
    for (int i = 0; i < starts.size() && i < room; ++i) {
        const bool last = i + 1 == starts.size();
        if (i + 1 == room && !last) {
            // The text goes on past the box: its last line ends in an ellipsis.
            out.lines << elided(oneLine(t.mid(starts[i])));
            break;
        }
        const QString line = oneLine(t.mid(starts[i], last ? -1 : starts[i + 1] - starts[i])).trimmed();
        out.lines << elided(line); // a single glyph wider than the box
    }
    if (out.lines.isEmpty())
        out.lines << QString();
    return out;
}

bool HoldsWholeText(const FittedText& fitted, const QString& text) {
    return fitted.lines.join(QLatin1Char(' ')).simplified() == oneLine(text).simplified();
}

FittedFigure FitFigure(const QString& text, const FontSpec& spec, int width) {
    FittedFigure out;
    out.font = spec;
    if (!canMeasure())
        return out;
    // With a blank's room beside it, so that two figures side by side never touch.
    const auto needed = [&](const FontSpec& f) {
        return int(std::ceil(measureOf(f).metrics.horizontalAdvance(text))) + kFigureRoom;
    };
    out.width = needed(spec);
    if (out.width <= width)
        return out;
    // Half a point at a time, down to the smallest size.
    const double designed = spec.size > 0 ? spec.size : 9;
    for (double size = designed - 0.5; size >= kSmallestFigurePoints - 1e-9; size -= 0.5) {
        out.font.size = size;
        out.width = needed(out.font);
        if (out.width <= width)
            return out;
    }
    if (designed < kSmallestFigurePoints)
        out.font.size = designed;
    out.width = needed(out.font);
    out.fits = out.width <= width;
    return out;
}

bool PrintsFigure(const Item& it) {
    if (it.magnitude == QLatin1String("none"))
        return false;
    if (it.kind == ItemKind::Label) // a caption the code fills with a figure says so
        return !it.magnitude.isEmpty();
    if (it.kind != ItemKind::Field)
        return false;
    return !it.magnitude.isEmpty() || it.aggregate != Aggregate::None || PatternDecimals(it.format) >= 0;
}

QString WidestFigure(const Item& it) {
    if (!PrintsFigure(it))
        return {};
    const QString magnitude = !it.magnitude.isEmpty()             ? it.magnitude
                              : it.aggregate == Aggregate::Count ? QStringLiteral("count")
                                                                 : QStringLiteral("amount");
    // Whole digits of the largest figure, and whether it can be negative.
    const int digits = magnitude == QLatin1String("amount")    ? 10
                       : magnitude == QLatin1String("percent") ? 3
                       : magnitude == QLatin1String("count")   ? 7
                                                               : 6; // quantity, rate
    const bool negative = magnitude != QLatin1String("count");
    const int patternDecimals = PatternDecimals(it.format);
    const int decimals = magnitude == QLatin1String("count") ? 0 : patternDecimals >= 0 ? patternDecimals : 2;
    QString nines = QString(digits, QLatin1Char('9'));
    if (decimals > 0)
        nines += QLatin1Char('.') + QString(decimals, QLatin1Char('9'));
    const double value = (negative ? -1 : 1) * nines.toDouble();
    // An empty pattern prints the plain number; a count prints whole.
    return FormatValue(value, it.format.isEmpty() && decimals > 0 ? QStringLiteral("0.00") : it.format);
}

// The least room between the letters of two captions on one line (a blank at 8 pt).
constexpr int kCaptionGap = 45;

QStringList CheckLayout(const Layout& l) {
    QStringList faults;
    const int printable = l.contentWidth();
    const auto isText = [](const Item& it) { return it.kind == ItemKind::Label || it.kind == ItemKind::Field; };
    const auto isShape = [](const Item& it) { return it.kind == ItemKind::Line || it.kind == ItemKind::Box; };
    // A rule is as thick as it is drawn; a zero size still covers one twip.
    const auto area = [](const Item& it) { return QRect(it.left, it.top, std::max(1, it.width), std::max(1, it.height)); };
    // Where a text prints: a fixed caption on one line only as wide as its letters; a
    // field, or a caption the code sets, its whole box.
    const auto inkOf = [&](const Item& it) {
        QRect r = area(it);
        if (it.kind != ItemKind::Label || it.text.trimmed().isEmpty() || it.text.contains(QLatin1Char('%')))
            return r;
        const FittedText one = FitText(it.text, it.font, it.width, it.height, false, false);
        if (!HoldsWholeText(one, it.text))
            return r;
        const int ink = int(std::ceil(QFontMetricsF(ReportFont(it.font)).horizontalAdvance(it.text.trimmed())));
        if (it.align & Qt::AlignRight)
            r.setLeft(r.right() - ink);
        else if (it.align & Qt::AlignHCenter)
            r = QRect(r.center().x() - ink / 2, r.top(), ink, r.height());
        else
            r.setWidth(ink);
        return r;
    };
    for (const Section& s : l.sections) {
        for (const Item& it : s.items) {
            const QString where = QStringLiteral("%1: %2 (%3)").arg(l.name, it.name, s.name);
            if (it.left < 0 || it.left + it.width > printable)
                faults << QStringLiteral("%1 runs from %2 to %3 twips, outside the printable width %4.")
                              .arg(where).arg(it.left).arg(it.left + it.width).arg(printable);
            if (it.top < 0 || it.top + it.height > s.height)
                faults << QStringLiteral("%1 reaches %2 twips down, below its section's height %3.")
                              .arg(where).arg(it.top + it.height).arg(s.height);
            if (!isText(it))
                continue;
            const FittedText one = FitText(QStringLiteral("Xg"), it.font, it.width, it.height, false, false);
            if (one.lineHeight > it.height)
                faults << QStringLiteral("%1 is %2 twips high, lower than a line of its font (%3).")
                              .arg(where).arg(it.height).arg(one.lineHeight);
            if (const QString widest = WidestFigure(it); !widest.isEmpty()) {
                const FittedFigure f = FitFigure(widest, it.font, it.width);
                // Too wide even at the smallest size, it takes room beside its box: a fault
                // where that room is past the printable width or printed on by another text.
                QRect grown = area(it);
                WidenForFigure(grown, f.width, it.align);
                QString blocker;
                if (!f.fits && (grown.left() < 0 || grown.right() >= printable))
                    blocker = QStringLiteral("the edge of the printable width");
                for (const Item& other : s.items) {
                    if (f.fits || !blocker.isEmpty())
                        break;
                    if (&other != &it && isText(other) && !it.overlaps.contains(other.name, Qt::CaseInsensitive) &&
                        !other.overlaps.contains(it.name, Qt::CaseInsensitive) && inkOf(other).intersects(grown))
                        blocker = other.name;
                }
                if (!blocker.isEmpty())
                    faults << QStringLiteral("%1: the figure \"%2\" does not fit its box even at %3 pt "
                                             "(%4 twips wide, %5 needed), and widened it runs into %6.")
                                  .arg(where, widest)
                                  .arg(f.font.size)
                                  .arg(it.width)
                                  .arg(f.width)
                                  .arg(blocker);
            }
            if (it.kind == ItemKind::Label && !it.text.contains(QLatin1Char('%'))) {
                const FittedText f = FitText(it.text, it.font, it.width, it.height, it.wrap, it.canGrow);
                if (!HoldsWholeText(f, it.text))
                    faults << QStringLiteral("%1: its caption \"%2\" does not fit its box (%3 twips wide, "
                                             "%4 needed on one line).")
                                  .arg(where, it.text)
                                  .arg(it.width)
                                  .arg(std::ceil(QFontMetricsF(ReportFont(it.font)).horizontalAdvance(it.text)));
            }
        }
        for (int a = 0; a < s.items.size(); ++a)
            for (int b = a + 1; b < s.items.size(); ++b) {
                const Item& x = s.items[a];
                const Item& y = s.items[b];
                if ((isShape(x) && isShape(y)) || x.overlaps.contains(y.name, Qt::CaseInsensitive) ||
                    y.overlaps.contains(x.name, Qt::CaseInsensitive))
                    continue;
                const QRect rx = area(x), ry = area(y);
                if (!rx.intersects(ry))
                    continue;
                // A frame drawn around a text or picture: the thing stands inside its lines.
                const auto framed = [](const Item& box, const QRect& frame, const QRect& inner) {
                    return box.kind == ItemKind::Box && inner.left() > frame.left() && inner.top() > frame.top() &&
                           inner.right() < frame.right() && inner.bottom() < frame.bottom();
                };
                if (framed(x, rx, ry) || framed(y, ry, rx))
                    continue;
                faults << QStringLiteral("%1: %2 and %3 overlap in %4.").arg(l.name, x.name, y.name, s.name);
            }
        // Two fixed captions side by side read as one ("Ref. NoType") without a blank's
        // room between their letters.
        const auto fixedCaption = [](const Item& it) {
            return it.kind == ItemKind::Label && !it.text.trimmed().isEmpty() && !it.text.contains(QLatin1Char('%'));
        };
        for (const Item& x : s.items)
            for (const Item& y : s.items) {
                if (&x == &y || !fixedCaption(x) || !fixedCaption(y))
                    continue;
                const QRect ix = inkOf(x), iy = inkOf(y);
                const bool sameLine = ix.top() < iy.bottom() && iy.top() < ix.bottom();
                if (sameLine && ix.left() <= iy.left() && iy.left() - ix.right() < kCaptionGap)
                    faults << QStringLiteral("%1: the captions \"%2\" (%3) and \"%4\" (%5) run together in %6.")
                                  .arg(l.name, x.text, x.name, y.text, y.name, s.name);
            }
    }
    return faults;
}

} // namespace quilla::platform::report
