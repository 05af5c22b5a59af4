#pragma once

#include "data/database.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

namespace quilla::platform {

// The rows of a flex grid: a hidden running number in column 0 ("S.NO"), then every
// column of a statement's result, nulls shown as 0. Rows are read forward-only in
// chunks as the view scrolls to them, so a million-row result opens as fast as a
// short one. A grid may also hold cells set directly.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kChunk = 1000;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // Binds the grid to a statement; throws data::DatabaseError when it fails.
    void setQuery(const data::Database& db, const QString& sql, const QVariantList& values);
    void setCells(const QStringList& headers, const QList<QStringList>& rows);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QStringList headers() const { return headers_; } // "S.NO" and the result's names
    QString cell(int row, int column) const;          // a loaded data row
    // A column's alignment; none makes it "general" (numbers right, texts left), as
    // every column is until it is given one.
    void setColumnAlignment(int column, std::optional<Qt::Alignment> alignment);
    Qt::Alignment columnAlignment(int column) const; // left for a general column
    // Columns, by their heading, that hold amounts besides those every grid knows by
    // their heading (IsMoneyHeading): shown with separators and two decimals
    // ("2,298,250.00"), standing right, whatever statement fills the grid later. cell()
    // and the rows an export visits keep the value as it came.
    void setMoneyColumns(const QStringList& headings);
    bool isMoneyColumn(int column) const;
    // What a cell shows: an amount as above, a date as dd/mm/yy, anything else as held.
    QString shownText(int row, int column) const;

    // Every row of the grid, loaded or not, in order: a grid bound to a statement reads it
    // again from the start without keeping the rows, and visits the values as the
    // statement gives them (column 0 the running number; GridText() is what they show);
    // cells set directly are visited as their texts. The visit returns false to stop
    // there; forEachRow then returns false.
    bool forEachRow(const std::function<bool(const QVariantList&)>& visit) const;
    // How many rows forEachRow would visit: counted by the server when the statement has
    // rows not loaded yet; -1 when it cannot tell.
    qint64 totalRows() const;

private:
    QStringList rowTexts(const QSqlQuery& q, qint64 number) const;

    const data::Database* db_ = nullptr;
    std::unique_ptr<data::Database> reader_; // the grid's own connection while rows remain
    QString sql_;
    QVariantList values_;
    std::unique_ptr<QSqlQuery> query_;
    bool atEnd_ = true;
    QStringList headers_;
    QList<QStringList> rows_;
    QHash<int, Qt::Alignment> alignments_;
    QStringList money_;
};

// Whether a column heading names an amount in every grid: the prices ("TP", "Rate"),
// the money of a document ("Net", "NetAmt", "Amount", "Profit"), of an account
// ("Balance", "Deposite", "Debit") and every "...Val"/"...Value"/"...Amt" column. Counts
// ("Qty", "Bon", "Total" of pieces) are not amounts.
bool IsMoneyHeading(const QString& heading);

// A cell text holding a date alone ("2026-12-13", "2026-12-13T00:00:00", "2026-12-13
// 00:00:00"), shown in every grid as dd/mm/yy ("13/12/26"); any other text as it is.
QString GridDateText(const QString& text);

// The text a grid shows for a value: nulls as 0, fractional numbers to the cent (no
// binary noise, no more decimals than money has).
QString GridText(const QVariant& value);

} // namespace quilla::platform
