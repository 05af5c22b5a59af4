#pragma once

#include "data/database.h"
#include "platform/report/report_layout.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace quilla::platform::report {

// The rows a report is bound to.
struct ReportTable {
    QStringList columns;
    QList<QVariantList> rows;
    int column(const QString& name) const; // -1 when there is none (names match in any case)
};

// Runs a statement (values bound in order) and keeps its rows. Errors reach the caller.
ReportTable LoadTable(const data::Database& db, const QString& sql, const QVariantList& values = {});

// One positioned thing on a laid-out page; rectangles are in twips from the paper's
// top-left corner.
struct PageElement {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRect rect;
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    int lineWidth = 10;
    QImage image;
    QString item;    // the layout item it came from
    QString section; // and its section
};

struct RenderedPage {
    QList<PageElement> elements;
};

struct RenderedReport {
    QString title;
    int pageWidth = 0, pageHeight = 0; // twips
    QList<RenderedPage> pages;

    // Every text of a page, in the order laid out (for tests and checks).
    QStringList texts(int page) const;
    // The elements of an item on a page.
    QList<const PageElement*> elementsOf(int page, const QString& item) const;
};

// A layout wider than its paper: the message is the description the caller shows.
class ReportTooWide : public LayoutError {
public:
    using LayoutError::LayoutError;
};

// The layout pass: sections placed page by page with the table's rows, groups with their
// headers and footers, sums and counts, and %D, %p, %P filled in. Throws ReportTooWide
// when the report does not fit the paper, LayoutError for a field the rows lack.
RenderedReport LayOut(const Layout& layout, const ReportTable& table, const QDate& today);

} // namespace quilla::platform::report
