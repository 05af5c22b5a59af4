/*
 * Holds the cells behind a flex grid. setQuery runs a statement on a connection of its own and
 * reads rows forward in chunks of kChunk as the view asks through canFetchMore and fetchMore,
 * turning each value to text with GridText and numbering rows from 1 in column 0. setCells and
 * clear hold fixed cells with no statement. What a cell shows and how it aligns is worked out when
 * the view asks: money columns are formatted as amounts, and date-only texts as dd/MM/yy.
 * forEachRow and totalRows run the bound statement again to reach every row.
 */
#include "platform/grid/grid_model.h"

#include "platform/formatting.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QSet>

namespace quilla::platform {

QString GridText(const QVariant& v) {
    // Null and invalid values both show as 0.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Amounts and pack fractions to the cent, as the reports print them.
        return FormatValue(v, QStringLiteral("0.##"));
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

namespace {

// A number as a cell may hold it: plain ("1246.6") or as the amounts are shown, with
// thousands separators ("1,246.60", "-86,545,993.58").
bool ReadsAsNumber(const QString& text) {
    double ignored = 0;
    // Plain numbers are tried first. The pattern then takes grouped ones such as "1,246.60" or
    // "-86,545,993.58", but not "12,34", whose group has only two digits.
    if (ParseNumber(text, &ignored))
        return true;
    static const QRegularExpression grouped(QStringLiteral("^\\s*-?\\d{1,3}(,\\d{3})+(\\.\\d+)?\\s*$"));
    return grouped.match(text).hasMatch();
}

} // namespace

bool IsMoneyHeading(const QString& heading) {
    static const QSet<QString> money{
        QStringLiteral("net"),        QStringLiteral("netamt"),     QStringLiteral("amount"),
        QStringLiteral("amt"),        QStringLiteral("bal"),        QStringLiteral("balance"),
        QStringLiteral("deposite"),   QStringLiteral("deposit"),    QStringLiteral("withdrawal"),
        QStringLiteral("debit"),      QStringLiteral("credit"),     QStringLiteral("purch"),
        QStringLiteral("profit"),     QStringLiteral("salary"),     QStringLiteral("assetts"),
        QStringLiteral("liabilitie"), QStringLiteral("tp"),         QStringLiteral("stp"),
        QStringLiteral("retail"),     QStringLiteral("cost"),       QStringLiteral("rate"),
        QStringLiteral("price"),      QStringLiteral("stax"),       QStringLiteral("value"),
        QStringLiteral("advance"),    QStringLiteral("netsale"),    QStringLiteral("sales"),
    };
    // Case and outer spaces do not matter. The length checks leave the bare words "val", "amount"
    // and "value" to the set, while headings such as "StockVal" or "NetAmount" count by their
    // ending.
    const QString h = heading.trimmed().toLower();
    // "Sale Price", "Trade Price": a price of any kind is an amount.
    return money.contains(h) || h.endsWith(QLatin1String(" price")) ||
           (h.size() > 3 && (h.endsWith(QLatin1String("val")) || h.endsWith(QLatin1String("amt")))) ||
           (h.size() > 6 && (h.endsWith(QLatin1String("amount")) || h.endsWith(QLatin1String("value"))));
}

QString GridDateText(const QString& text) {
    static const QRegularExpression isoDate(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ]00:00:00(?:\\.0+)?)?$"));
    // A cheap test before the expression: a text shorter than 10 characters, or without '-' at
    // index 4, cannot be an ISO date.
    if (text.size() < 10 || text.at(4) != QLatin1Char('-'))
        return text; // most cells: no need to match
    const QRegularExpressionMatch m = isoDate.match(text);
    if (!m.hasMatch())
        return text;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A text that matches the pattern but names no real day stays as it is. A time other than
    // midnight never matches at all.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : text;
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}
GridModel::~GridModel() = default;

void GridModel::clear() {
    beginResetModel();
    db_ = nullptr;
    query_.reset();
    reader_.reset();
    // With atEnd_ true and no query, canFetchMore is false, so the view stops asking for rows.
    atEnd_ = true;
    headers_.clear();
    rows_.clear();
    endResetModel();
}

void GridModel::setQuery(const data::Database& db, const QString& sql, const QVariantList& values) {
    // Rows are read as the view scrolls, through a connection of the grid's own.
    query_.reset();
    // The statement runs before beginResetModel. If it throws, the reset never starts and the old
    // headers and rows stay, but query_ is already gone, so no more rows come; FillGrid then
    // clears the model.
    reader_ = db.openAnother();
    auto q = std::make_unique<QSqlQuery>(reader_->run(sql, values));
    beginResetModel();
    db_ = &db;
    sql_ = sql;
    values_ = values;
    // Column 0 is the running number, and column c holds the statement's field c - 1.
    headers_ = QStringList{QStringLiteral("S.NO")};
    const QSqlRecord r = q->record();
    for (int i = 0; i < r.count(); ++i)
        headers_ << r.fieldName(i);
    rows_.clear();
    query_ = std::move(q);
    atEnd_ = false;
    endResetModel();
    // The first chunk loads at once, so the view opens showing up to kChunk rows.
    if (canFetchMore({}))
        fetchMore({});
}

void GridModel::setCells(const QStringList& headers, const QList<QStringList>& rows) {
    beginResetModel();
    db_ = nullptr;
    query_.reset();
    reader_.reset();
    atEnd_ = true;
    headers_ = headers;
    rows_ = rows;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return shownText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // A column without an alignment of its own is "general": numbers stand right, so
        // that amounts line up by their units, and texts left.
        Qt::Alignment a = columnAlignment(index.column());
        // General and money columns choose by the raw cell: numbers right, text left. A money
        // column overrides any alignment it was given.
        if (!alignments_.contains(index.column()) || isMoneyColumn(index.column()))
            a = ReadsAsNumber(cell(index.row(), index.column())) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(a | Qt::AlignVCenter);
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return headers_.value(section);
    return section + 1;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && query_ && !atEnd_; }

QStringList GridModel::rowTexts(const QSqlQuery& q, qint64 number) const {
    QStringList row{QString::number(number)};
    for (int c = 1; c < headers_.size(); ++c)
        row << GridText(q.value(c - 1));
    return row;
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    QList<QStringList> chunk;
    // Numbering continues from the loaded rows, so the first row of the second chunk is 1001.
    while (chunk.size() < kChunk && query_->next())
        chunk << rowTexts(*query_, rows_.size() + chunk.size() + 1);
    // A short chunk means the statement has run out. With exactly kChunk rows, the next call reads
    // none, sets atEnd_ and inserts nothing.
    if (chunk.size() < kChunk) {
        atEnd_ = true;
        query_.reset(); // the statement is done with, and so is its connection
        reader_.reset();
    }
    if (chunk.isEmpty())
        return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + chunk.size() - 1));
    rows_ << chunk;
    endInsertRows();
}

QString GridModel::cell(int row, int column) const {
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].value(column);
}

bool GridModel::isMoneyColumn(int column) const {
    const QString heading = headers_.value(column);
    // Headings given by setMoneyColumns must match exactly and may name any column. The common
    // list is never applied to column 0.
    return money_.contains(heading) || (column > 0 && IsMoneyHeading(heading));
}

QString GridModel::shownText(int row, int column) const {
    const QString text = cell(row, column);
    double amount = 0;
    // For example, "2298250" in a money column shows as "2,298,250.00". A text that does not parse
    // falls through to the date check and shows as held.
    if (isMoneyColumn(column) && ParseNumber(text, &amount))
        return FormatAmount(amount);
    return GridDateText(text);
}

void GridModel::setMoneyColumns(const QStringList& headings) {
    // A reset makes the view ask for every text and alignment again. FlexGrid's reset handler also
    // forgets the widths the window gave.
    beginResetModel();
    money_ = headings;
    endResetModel();
}

void GridModel::setColumnAlignment(int column, std::optional<Qt::Alignment> alignment) {
    if (alignment)
        alignments_[column] = *alignment;
    else
        alignments_.remove(column);
    // Only the alignment role changes; FlexGrid answers dataChanged by refitting its columns.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0, column), index(int(rows_.size()) - 1, column), {Qt::TextAlignmentRole});
}

Qt::Alignment GridModel::columnAlignment(int column) const {
    return alignments_.value(column, Qt::AlignLeft);
}

bool GridModel::forEachRow(const std::function<bool(const QVariantList&)>& visit) const {
    QVariantList values;
    // Cells from setCells, or none after clear, are visited as the QString texts held.
    if (!db_) {
        for (const QStringList& row : rows_) {
            values.clear();
            for (const QString& text : row)
                values << text;
            if (!visit(values))
                return false;
        }
        return true;
    }
    // Runs on db_, not on the grid's reader connection, which may already be released.
    QSqlQuery q = db_->run(sql_, values_);
    const int columns = int(headers_.size());
    values.resize(columns);
    qint64 number = 0;
    while (q.next()) {
        // One list for every row: its values are replaced in place.
        values[0] = ++number;
        for (int c = 1; c < columns; ++c)
            values[c] = q.value(c - 1);
        if (!visit(values))
            return false;
    }
    return true;
}

qint64 GridModel::totalRows() const {
    if (!db_ || atEnd_)
        return rows_.size();
    try {
        // The statement is wrapped as a derived table and given the same bound values.
        QSqlQuery q = db_->run(QStringLiteral("SELECT COUNT(*) FROM (%1) counted").arg(sql_), values_);
        return q.next() ? q.value(0).toLongLong() : -1;
    } catch (const data::DatabaseError&) {
        return -1; // a statement that will not nest: the export goes on without a total
    }
}

} // namespace quilla::platform
