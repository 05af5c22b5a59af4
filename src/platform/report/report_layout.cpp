/*
 * Turns a JSON report layout into a Layout of sections and items. Keys the JSON leaves out get
 * defaults, while an unknown section kind, item type or magnitude raises a LayoutError that names
 * the origin. LoadLayout resolves a bare name to a compiled-in resource path, reads it and hands
 * the bytes to ParseLayout. ParseLayout sets the paper, margins and report font first, then builds
 * each section in document order with its items. Each item's font starts from the report font, so
 * an item's font object only overrides the keys it names.
 */
#include "platform/report/report_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quilla::platform::report {

namespace {

// Starts from base and overrides only the keys present, so an empty object (what toObject gives
// for a missing "font") returns base unchanged; e.g. {"bold": true} over the 9-point report font
// gives a bold 9-point font of the same family.
FontSpec fontOf(const QJsonObject& o, const FontSpec& base) {
    FontSpec f = base;
    if (o.contains(QLatin1String("family")))
        f.family = o.value(QLatin1String("family")).toString();
    if (o.contains(QLatin1String("size")))
        f.size = o.value(QLatin1String("size")).toDouble();
    f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
    f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
    f.underline = o.value(QLatin1String("underline")).toBool(f.underline);
    return f;
}

// Matching is exact and case-sensitive; a missing "kind" arrives as an empty string and throws
// too, so every section must declare one.
SectionKind sectionKind(const QString& k, const QString& origin) {
    static const QList<QPair<QString, SectionKind>> kinds{
        {QStringLiteral("reportHeader"), SectionKind::ReportHeader},
        {QStringLiteral("pageHeader"), SectionKind::PageHeader},
        {QStringLiteral("groupHeader"), SectionKind::GroupHeader},
        {QStringLiteral("detail"), SectionKind::Detail},
        {QStringLiteral("groupFooter"), SectionKind::GroupFooter},
        {QStringLiteral("pageFooter"), SectionKind::PageFooter},
        {QStringLiteral("reportFooter"), SectionKind::ReportFooter}};
    for (const auto& [name, kind] : kinds)
        if (name == k)
            return kind;
    throw LayoutError(QStringLiteral("%1: unknown section kind \"%2\".").arg(origin, k));
}

// "type" defaults to a label; position and width default to 0, height to 0 for a line and 240 for
// any other kind.
Item itemOf(const QJsonObject& o, const FontSpec& font, const QString& origin) {
    Item it;
    it.name = o.value(QLatin1String("name")).toString();
    const QString type = o.value(QLatin1String("type")).toString(QStringLiteral("label"));
    if (type == QLatin1String("label"))
        it.kind = ItemKind::Label;
    else if (type == QLatin1String("field"))
        it.kind = ItemKind::Field;
    else if (type == QLatin1String("line"))
        it.kind = ItemKind::Line;
    else if (type == QLatin1String("box"))
        it.kind = ItemKind::Box;
    else if (type == QLatin1String("picture"))
        it.kind = ItemKind::Picture;
    else
        throw LayoutError(QStringLiteral("%1: item \"%2\" has an unknown type \"%3\".").arg(origin, it.name, type));
    it.left = o.value(QLatin1String("left")).toInt();
    it.top = o.value(QLatin1String("top")).toInt();
    it.width = o.value(QLatin1String("width")).toInt();
    it.height = o.value(QLatin1String("height")).toInt(it.kind == ItemKind::Line ? 0 : 240);
    it.text = o.value(QLatin1String("text")).toString();
    it.field = o.value(QLatin1String("field")).toString();
    // -1 with no "field" name means the next field in order, as the header describes.
    it.fieldIndex = o.value(QLatin1String("index")).toInt(-1);
    it.format = o.value(QLatin1String("format")).toString();
    it.magnitude = o.value(QLatin1String("magnitude")).toString();
    static const QStringList magnitudes{QString(), QStringLiteral("amount"), QStringLiteral("quantity"),
                                        QStringLiteral("rate"), QStringLiteral("percent"), QStringLiteral("count"),
                                        QStringLiteral("none")};
    // The empty entry lets an item without "magnitude" pass; any other spelling, including a
    // different case such as "Amount", throws.
    if (!magnitudes.contains(it.magnitude))
        throw LayoutError(QStringLiteral("%1: item \"%2\" has an unknown magnitude \"%3\".").arg(origin, it.name, it.magnitude));
    const QString aggregate = o.value(QLatin1String("aggregate")).toString();
    // Unlike type and magnitude, an unknown aggregate falls back to None without an error.
    it.aggregate = aggregate == QLatin1String("sum")     ? Aggregate::Sum
                   : aggregate == QLatin1String("count") ? Aggregate::Count
                                                         : Aggregate::None;
    // Only the exact string "group" makes the aggregate per group; any other scope, or none, means
    // per report.
    it.groupScope = o.value(QLatin1String("scope")).toString() == QLatin1String("group");
    const QString align = o.value(QLatin1String("align")).toString(QStringLiteral("left"));
    it.align = align == QLatin1String("right")    ? Qt::AlignRight
               : align == QLatin1String("center") ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
    it.font = fontOf(o.value(QLatin1String("font")).toObject(), font);
    // The color changes only when given; a name QColor cannot parse yields an invalid color rather
    // than an error.
    if (o.contains(QLatin1String("color")))
        it.color = QColor(o.value(QLatin1String("color")).toString());
    it.lineWidth = o.value(QLatin1String("lineWidth")).toInt(10);
    it.visible = o.value(QLatin1String("visible")).toBool(true);
    it.picturePath = o.value(QLatin1String("picture")).toString();
    it.canGrow = o.value(QLatin1String("canGrow")).toBool(false);
    // canGrow forces wrap, so a growing box always breaks its text into lines; only the picture's
    // path is kept here, the image itself is not loaded.
    it.wrap = it.canGrow || o.value(QLatin1String("wrap")).toBool(false);
    for (const QJsonValue& other : o.value(QLatin1String("overlaps")).toArray())
        it.overlaps << other.toString();
    return it;
}

} // namespace

// Case-insensitive, first match in section order; a later section with the same name is never
// found.
Section* Layout::section(const QString& n) {
    for (Section& s : sections)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Returns the first section of that kind, so of several group headers only the earliest is found.
const Section* Layout::section(SectionKind kind) const {
    for (const Section& s : sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// Item names need not be unique across sections; the first in section order wins. The pointer
// points into sections and is valid only while that list is not changed.
Item* Layout::item(const QString& n) {
    for (Section& s : sections)
        for (Item& it : s.items)
            if (it.name.compare(n, Qt::CaseInsensitive) == 0)
                return &it;
    return nullptr;
}

Layout ParseLayout(const QByteArray& json, const QString& origin) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Malformed bytes and valid JSON whose top level is not an object both end here.
    if (!doc.isObject())
        throw LayoutError(QStringLiteral("%1 is not a report layout: %2.").arg(origin, error.errorString()));
    const QJsonObject o = doc.object();
    Layout l;
    l.name = o.value(QLatin1String("name")).toString();
    l.title = o.value(QLatin1String("title")).toString(l.name);
    const QJsonObject paper = o.value(QLatin1String("paper")).toObject();
    // Orientation only swaps the default size; an explicit width or height wins. Landscape with no
    // size gives 16838 by 11906 twips, A4 turned.
    const bool landscape = paper.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    l.paperWidth = paper.value(QLatin1String("width")).toInt(landscape ? 16838 : 11906);
    l.paperHeight = paper.value(QLatin1String("height")).toInt(landscape ? 11906 : 16838);
    l.fitHeight = paper.value(QLatin1String("fit")).toBool(false);
    const QJsonObject margins = paper.value(QLatin1String("margins")).toObject();
    // Each margin defaults to 1440 twips, one inch.
    l.marginLeft = margins.value(QLatin1String("left")).toInt(1440);
    l.marginRight = margins.value(QLatin1String("right")).toInt(1440);
    l.marginTop = margins.value(QLatin1String("top")).toInt(1440);
    l.marginBottom = margins.value(QLatin1String("bottom")).toInt(1440);
    l.reportWidth = o.value(QLatin1String("width")).toInt(0);
    // Parsed before the sections because every item's font builds on it.
    l.font = fontOf(o.value(QLatin1String("font")).toObject(), l.font);
    for (const QJsonValue& sv : o.value(QLatin1String("sections")).toArray()) {
        const QJsonObject so = sv.toObject();
        Section s;
        s.name = so.value(QLatin1String("name")).toString();
        s.kind = sectionKind(so.value(QLatin1String("kind")).toString(), origin);
        s.height = so.value(QLatin1String("height")).toInt();
        s.visible = so.value(QLatin1String("visible")).toBool(true);
        s.groupColumn = so.value(QLatin1String("group")).toString();
        // A group section must name the column whose change starts its group.
        if ((s.kind == SectionKind::GroupHeader || s.kind == SectionKind::GroupFooter) && s.groupColumn.isEmpty())
            throw LayoutError(QStringLiteral("%1: group section \"%2\" names no column.").arg(origin, s.name));
        for (const QJsonValue& iv : so.value(QLatin1String("items")).toArray())
            s.items << itemOf(iv.toObject(), l.font, origin);
        l.sections << s;
    }
    // Checked after all sections, so the detail may stand anywhere in the list; further details
    // are accepted.
    if (!l.section(SectionKind::Detail))
        throw LayoutError(QStringLiteral("%1 has no detail section.").arg(origin));
    return l;
}

// A value containing a slash or ending in ".json" is used as a path as it stands; anything else,
// e.g. "invoice", becomes ":/layouts/invoice.json". The resolved path is the origin named in every
// error.
Layout LoadLayout(const QString& nameOrPath) {
    const QString path = nameOrPath.contains(QLatin1Char('/')) || nameOrPath.endsWith(QLatin1String(".json"))
                             ? nameOrPath
                             : QStringLiteral(":/layouts/%1.json").arg(nameOrPath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutError(QStringLiteral("Cannot read the report layout %1: %2.").arg(path, file.errorString()));
    return ParseLayout(file.readAll(), path);
}

} // namespace quilla::platform::report
