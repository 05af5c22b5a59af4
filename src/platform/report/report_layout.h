#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace quilla::platform::report {

// Positions and sizes are in twips (1/1440 inch), as the layouts were designed.

enum class ItemKind { Label, Field, Line, Box, Picture };
enum class Aggregate { None, Sum, Count };
enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct FontSpec {
    QString family;
    double size = 0; // points; 0 = the report's
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct Item {
    QString name;
    ItemKind kind = ItemKind::Label;
    int left = 0, top = 0, width = 0, height = 0;
    QString text;           // label caption (may hold %D, %p, %P)
    QString field;          // field by name
    int fieldIndex = -1;    // field by position (0-based); -1 with no name: the next field in order
    QString format;         // number or date pattern
    // How large the figure the field prints can be: "amount" (the default for a number
    // pattern or a sum), "quantity", "rate", "percent", "count" (the default for a count),
    // or "none" for a number pattern that prints no figure to be checked (a code). A
    // caption the code fills with a figure declares it too (with the figure's format).
    QString magnitude;
    Aggregate aggregate = Aggregate::None;
    bool groupScope = false; // the aggregate is per group, not per report
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
    QColor color = Qt::black;
    int lineWidth = 10; // twips, for lines and boxes
    bool visible = true;
    QImage picture;
    QString picturePath; // loaded when it exists; a missing file leaves the picture out
    // A text that is wider than its box breaks into lines at word boundaries ("wrap");
    // lines that still do not fit the box's height end in an ellipsis, unless the box
    // may grow ("canGrow", which implies wrapping): then it is as tall as its lines, its
    // section grows with it and whatever stands below it in the section moves down.
    // A text without either is shortened to what fits its width.
    bool wrap = false;
    bool canGrow = false;
    // Items of the same section this one is designed to overlap; the layout check
    // accepts those pairs and no others.
    QStringList overlaps;
};

struct Section {
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0;
    bool visible = true;
    QString groupColumn; // group header / footer: the column whose change starts a group
    QList<Item> items;
};

struct Layout {
    QString name;
    QString title; // the preview window's caption
    int paperWidth = 11906, paperHeight = 16838; // A4 portrait
    int marginLeft = 1440, marginRight = 1440, marginTop = 1440, marginBottom = 1440;
    int reportWidth = 0; // the designed width; 0 = the widest item
    bool fitHeight = false; // a roll (receipt) paper: a one-page report ends where its content ends
    FontSpec font{QStringLiteral("DejaVu Sans"), 9, false, false, false};
    QList<Section> sections;

    Section* section(const QString& name);
    const Section* section(SectionKind kind) const;
    Item* item(const QString& name);
    int contentWidth() const { return paperWidth - marginLeft - marginRight; }
    int contentHeight() const { return paperHeight - marginTop - marginBottom; }
};

class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Reads a layout: from a file, or from the layouts compiled into the program by name
// (":/layouts/NAME.json"). Throws LayoutError naming the file and the fault.
Layout LoadLayout(const QString& nameOrPath);
Layout ParseLayout(const QByteArray& json, const QString& origin);

} // namespace quilla::platform::report
