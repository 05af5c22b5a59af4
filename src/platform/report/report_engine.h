#pragma once

#include "data/database.h"
#include "platform/report/report_layout.h"

#include <QDate>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace quilla::platform::report {

// The rows a report is bound to.
struct ReportTable {
    QStringList columns;
    QList<QVariantList> rows;
    int column(const QString& name) const; // -1 when there is none (names match in any case)
};

// Runs a statement (values bound in order) and keeps its rows. Errors reach the caller.
ReportTable LoadTable(const data::Database& db, const QString& sql, const QVariantList& values = {});

// Rows handed to a layout or a writer one at a time: a table held in memory, or a
// statement read as it goes, so that a report of a million lines never holds them all.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual const QStringList& columns() const = 0;
    // The next row into row; false after the last.
    virtual bool next(QVariantList& row) = 0;
    // How many rows there are, when known before they are read (else -1).
    virtual int size() const { return -1; }
    int column(const QString& name) const; // -1 when there is none (names match in any case)
};

class TableRows : public RowSource {
public:
    explicit TableRows(const ReportTable& table) : table_(table) {}
    const QStringList& columns() const override { return table_.columns; }
    bool next(QVariantList& row) override;
    int size() const override { return int(table_.rows.size()); }

private:
    const ReportTable& table_;
    int at_ = 0;
};

// A statement's rows as the server sends them. Errors (of the statement or of a row
// read later) reach the caller as data::DatabaseError.
class QueryRows : public RowSource {
public:
    QueryRows(const data::Database& db, const QString& sql, const QVariantList& values);
    const QStringList& columns() const override { return columns_; }
    bool next(QVariantList& row) override;

private:
    QSqlQuery query_;
    QStringList columns_;
    QString sql_;
};

// One positioned thing on a laid-out page; rectangles are in twips from the paper's
// top-left corner.
struct PageElement {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRect rect;
    QString text;       // the final lines as they are printed, "\n" between them
    int lineHeight = 0; // twips from one line of the text to the next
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

// Told as the layout pass begins each page: the page begun (1 for the first), the rows
// placed before it and the rows in all. Returning false stops the pass (LayoutStopped).
using LayoutProgress = std::function<bool(int page, int rowsPlaced, int rows)>;

// A layout pass stopped half way by its LayoutProgress: there is no report.
class LayoutStopped : public std::runtime_error {
public:
    LayoutStopped() : std::runtime_error("the layout was stopped") {}
};

// The layout pass: sections placed page by page with the table's rows, groups with their
// headers and footers, sums and counts, and %D (today, "dd-MMM-yyyy"), %L (today in the
// long form, "Thursday, March 05, 2026"), %p, %P (page, pages) filled in. Throws ReportTooWide
// when the report does not fit the paper, LayoutError for a field the rows lack.
// It measures texts with fonts only (no widget, no screen), so it may run on a thread of
// its own while the window thread shows its progress.
RenderedReport LayOut(const Layout& layout, const ReportTable& table, const QDate& today,
                      const LayoutProgress& progress = {});

// The same pass handing each page on as soon as it is finished, its page numbers filled
// in: nothing of the report is held but the page under way, however long it is (where
// the layout prints the number of pages, the rows are laid out twice, the first time
// only to count the pages; rows of up to keptValues values in all are kept from the
// first pass for the second, more come from makeRows a second time). Returns the
// report's title and paper with no pages, and sets *pages.
using PageSink = std::function<void(RenderedPage&& page)>;
using MakeRows = std::function<std::unique_ptr<RowSource>()>;
constexpr qsizetype kKeptLayoutValues = 200000; // about 12 MB
RenderedReport LayOutPages(const Layout& layout, const MakeRows& makeRows, const QDate& today, const PageSink& sink,
                           int* pages, qsizetype keptValues = kKeptLayoutValues);

// What the items of one section show where it is printed, for an output that is not
// made of pages (the workbook).
class SectionValues {
public:
    virtual ~SectionValues() = default;
    // The column of the rows a field item shows; -1 for anything else.
    virtual int column(const Item& item) = 0;
    // A text item's value here: a field's value, sum or count, a label's caption.
    virtual QVariant value(const Item& item) = 0;
    // And the text the printout shows for it (not shortened to its box).
    virtual QString text(const Item& item) = 0;
};
using SectionVisit = std::function<void(const Section& section, const QVariantList& row, SectionValues& values)>;

// The layout pass without pages: each visible section in the order it is printed, the
// report and page headers once (the page header as on the first page), the detail once
// per row, group headers and footers where a group starts and ends, the report footer
// last; page footers are left out. Throws LayoutError for a field the rows lack.
void WalkReport(const Layout& layout, const ReportTable& table, const QDate& today, const SectionVisit& visit);
void WalkReport(const Layout& layout, RowSource& rows, const QDate& today, const SectionVisit& visit);

// The font an item is measured and painted with, at one pixel per twip: the layout pass
// fits texts with it and the paint routine draws with it (unhinted, so a text is as wide
// on every device as it was when it was fitted).
QFont ReportFont(const FontSpec& spec);

// A text fitted into a box of the given width and height in twips: wrapped or shortened
// as the item says (see Item::wrap and Item::canGrow).
struct FittedText {
    QStringList lines;
    int lineHeight = 0;
    int height() const { return int(lines.size()) * lineHeight; }
};
FittedText FitText(const QString& text, const FontSpec& font, int width, int height, bool wrap, bool canGrow);

// Whether the fitted lines hold the whole text (nothing was shortened).
bool HoldsWholeText(const FittedText& fitted, const QString& text);

// A figure is never shortened. One wider than its box is printed smaller, down to this
// size; one that does not fit even then widens its box.
inline constexpr double kSmallestFigurePoints = 6.0;

// The room a figure leaves on the side away from the edge it is aligned to (twips), so
// that two figures side by side never run together.
inline constexpr int kFigureRoom = 40;

// A figure fitted to a box's width: the font it is printed in (the item's, or smaller
// down to kSmallestFigurePoints) and the width it takes in that font with kFigureRoom;
// fits is false when even the smallest size is wider than the box.
struct FittedFigure {
    FontSpec font;
    int width = 0;
    bool fits = true;
};
FittedFigure FitFigure(const QString& text, const FontSpec& font, int width);

// Whether an item prints a figure: a field with a number pattern, a sum or a count, or
// a field or a caption (one the code fills) with a declared magnitude ("none" says it
// prints none).
bool PrintsFigure(const Item& item);

// The widest figure such an item prints for a business of ten years and a million
// invoices, as the item formats it: -9,999,999,999.99 for an amount or a total,
// -999,999.99 for a quantity or a rate, -999.99 for a percentage, 9,999,999 for a count.
// Empty for an item that prints no figure.
QString WidestFigure(const Item& item);

// The faults of a layout's design, one sentence each: an item outside the printable
// width or below its section, a text box lower than one line of its font, a caption
// that does not fit its box, a figure too wide for its box even at the smallest size
// (filled with WidestFigure) where the room it then takes beside its box is past the
// printable width or printed on by another text of its section, and two items of a section that overlap
// without the layout saying so ("overlaps"). A text inside a box drawn around it is not
// an overlap. Run it on a layout as the code has set it up, too: captions set at run
// time are checked as the fixed ones are.
QStringList CheckLayout(const Layout& layout);

} // namespace quilla::platform::report
