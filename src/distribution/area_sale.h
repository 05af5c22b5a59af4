#pragma once

#include "data/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quilla::distribution {

// The area-wise sale report: the sales and sale returns of a period as a cross-table of
// items (rows) against delivery areas (columns), net quantity and bonus per area, printed
// as lists of ten areas each. The work tables AreaSale1, RT and Arsale hold one result per
// workstation (CompN): generating on one never touches another's rows.

enum class ValueBasis { TradePrice, SalePrice, CostPrice };

struct AreaSaleCriteria {
    std::optional<QDate> from, to;  // "Date": both, or neither
    std::optional<int> company;     // "Company": its id
    QString companyText;            // the company list's text, for the criteria line
    std::optional<QString> groupFrom, groupTo; // "Group": both, or neither
    ValueBasis basis = ValueBasis::TradePrice;
    bool openArea = false;          // "Use Open Area": the document's area, not the customer's
};

inline constexpr int kAreasPerList = 10;
inline constexpr int kMaxAreas = 60; // the area columns of Arsale

struct AreaSaleGeneration {
    qint64 sums = 0;       // (area, code, name) sums of the lines selected (sale and return)
    int areas = 0;         // areas in the cross-table
    qint64 items = 0;      // rows of the cross-table
    QStringList areasLeftOut; // areas beyond the sixtieth, which no list can show
    int lists() const;
};

// The criteria line of the report heading.
QString AreaSaleCriteriaText(const AreaSaleCriteria& c);

// Lists needed for n areas: ten areas each, at most six.
int AreaSaleListCount(int areas);

// "&Generate  Data": the sale and return lines grouped at once into RT, one row per
// (area, code, name) with each area's column number (no line is written anywhere: the
// work is the one grouped read), then the cross-table into Arsale with its prices and
// totals, all set-based and in one transaction. When no line matches, nothing is
// replaced and sums is 0 (the previous result stays printable). progress, when given,
// hears after each of the steps (done, of steps).
using GenerationProgress = std::function<void(int done, int steps)>;
AreaSaleGeneration GenerateAreaSale(const data::Database& db, const QString& workstation,
                                    const AreaSaleCriteria& criteria, const GenerationProgress& progress = {});

// The number of areas of this workstation's stored result (0: none).
int StoredAreaCount(const data::Database& db, const QString& workstation);

// What one list prints: its statement and values, the ten area captions (empty beyond
// the last area), the ten per-area totals at trade price and the criteria line.
struct AreaSaleList {
    QString statement;
    QVariantList values;
    QStringList captions;
    QList<double> areaTotals;
    QString criteria;
};

// "&Print Report" for list (1 to 6): writes the list's own totals (TPTotalP, STPTotalP,
// costTotalP) and returns what the page report binds. The statement's columns are Code,
// Name, the ten A/B pairs of the list, TotalVal and TotalValP.
AreaSaleList PrepareAreaSaleList(const data::Database& db, const QString& workstation, int list, ValueBasis basis);

} // namespace quilla::distribution
