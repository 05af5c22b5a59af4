#include "platform/report/report_engine.h"

#include "platform/formatting.h"

#include <QSqlRecord>

#include <functional>

namespace quilla::platform::report {

int ReportTable::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

ReportTable LoadTable(const data::Database& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.run(sql, values);
    ReportTable t;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        t.columns << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        t.rows << row;
    }
    return t;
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

// Sums and counts of one scope (a group or the whole report).
struct Totals {
    QHash<int, double> sums;
    int count = 0;
    void add(const QVariantList& row) {
        ++count;
        for (int i = 0; i < row.size(); ++i) {
            bool ok = false;
            const double d = row[i].toDouble(&ok);
            if (ok)
                sums[i] += d;
        }
    }
};

class Pass {
public:
    Pass(const Layout& l, const ReportTable& t, const QDate& today) : l_(l), t_(t), today_(today) {}

    RenderedReport run() {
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
        startPage(true, t_.rows.isEmpty() ? none : t_.rows.first());
        Totals group;
        for (int r = 0; r < t_.rows.size(); ++r) {
            const QVariantList& row = t_.rows[r];
            const bool newGroup = groupColumn >= 0 &&
                                  (r == 0 || t_.rows[r - 1].value(groupColumn) != row.value(groupColumn));
            if (newGroup && r > 0 && groupFooter)
                place(*groupFooter, t_.rows[r - 1], &group);
            if (newGroup) {
                group = Totals{};
                if (groupHeader)
                    place(*groupHeader, row, &group);
            }
            group.add(row);
            report_.add(row);
            place(*detail, row, &group);
        }
        if (groupColumn >= 0 && !t_.rows.isEmpty() && groupFooter)
            place(*groupFooter, t_.rows.last(), &group);
        if (const Section* footer = l_.section(SectionKind::ReportFooter))
            place(*footer, t_.rows.isEmpty() ? none : t_.rows.last(), &group);
        finishPage();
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
        }
    }

    int fieldOf(const Item& it) {
        if (auto b = bound_.find(&it); b != bound_.end())
            return b.value();
        const int c = !it.field.isEmpty() ? column(it.field, it.name) : it.fieldIndex;
        bound_[&it] = c;
        return c;
    }

    int footerHeight() const {
        const Section* f = l_.section(SectionKind::PageFooter);
        return f && f->visible ? f->height : 0;
    }

    void startPage(bool first, const QVariantList& row) {
        out_.pages.append(RenderedPage{});
        y_ = l_.marginTop;
        if (first)
            if (const Section* h = l_.section(SectionKind::ReportHeader))
                draw(*h, row, nullptr);
        if (const Section* h = l_.section(SectionKind::PageHeader))
            draw(*h, row, nullptr);
        lastRow_ = row;
    }

    void finishPage() {
        const Section* f = l_.section(SectionKind::PageFooter);
        if (f && f->visible) {
            y_ = l_.paperHeight - l_.marginBottom - f->height;
            draw(*f, lastRow_, nullptr);
        }
    }

    void place(const Section& s, const QVariantList& row, const Totals* group) {
        if (!s.visible || s.height <= 0)
            return;
        if (y_ + s.height > l_.paperHeight - l_.marginBottom - footerHeight()) {
            finishPage();
            startPage(false, row);
        }
        draw(s, row, group);
        lastRow_ = row;
    }

    QString valueText(const Item& it, const QVariantList& row, const Totals* group) {
        const int c = fieldOf(it);
        if (it.aggregate == Aggregate::Count) {
            const Totals& t = it.groupScope && group ? *group : report_;
            return FormatValue(t.count, it.format);
        }
        if (it.aggregate == Aggregate::Sum) {
            const Totals& t = it.groupScope && group ? *group : report_;
            return FormatValue(t.sums.value(c, 0.0), it.format.isEmpty() ? QStringLiteral("0.00") : it.format);
        }
        if (c < 0 || c >= row.size())
            return QString();
        return FormatValue(row[c], it.format);
    }

    void draw(const Section& s, const QVariantList& row, const Totals* group) {
        RenderedPage& page = out_.pages.last();
        for (const Item& it : s.items) {
            if (!it.visible)
                continue;
            PageElement e;
            e.item = it.name;
            e.section = s.name;
            e.rect = QRect(l_.marginLeft + it.left, y_ + it.top, it.width, it.height);
            e.font = it.font;
            e.align = it.align;
            e.color = it.color;
            e.lineWidth = it.lineWidth;
            switch (it.kind) {
            case ItemKind::Label:
                e.text = it.text;
                e.text.replace(QLatin1String("%D"), FormatDate(today_, QStringLiteral("dd-MMM-yyyy")));
                break;
            case ItemKind::Field:
                e.text = valueText(it, row, group);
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
            page.elements << e;
        }
        y_ += s.height;
    }

    void fillPageNumbers() {
        const QString total = QString::number(out_.pages.size());
        for (int p = 0; p < out_.pages.size(); ++p)
            for (PageElement& e : out_.pages[p].elements)
                if (e.kind == PageElement::Kind::Text && e.text.contains(QLatin1Char('%'))) {
                    e.text.replace(QLatin1String("%p"), QString::number(p + 1));
                    e.text.replace(QLatin1String("%P"), total);
                }
    }

    const Layout& l_;
    const ReportTable& t_;
    QDate today_;
    RenderedReport out_;
    QHash<const Item*, int> bound_;
    Totals report_;
    QVariantList lastRow_;
    int y_ = 0;
};

} // namespace

RenderedReport LayOut(const Layout& layout, const ReportTable& table, const QDate& today) {
    return Pass(layout, table, today).run();
}

} // namespace quilla::platform::report
