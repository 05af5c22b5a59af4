#pragma once

#include "distribution/area_sale.h"
#include "platform/report/prepared_report.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quilla::distribution {

// The distribution reports are prepared once for the window and the report command.
using platform::report::PreparedReport;

// rptUnitWise, or rptUnitWiseBonus: the three heading lines and the price caption.
PreparedReport UnitWiseReport(const AreaSaleCriteria& criteria, bool withBonus);

// Groupsale over the main connection, with the company and period lines.
PreparedReport GroupSaleReport(const data::Dialect& dialect, const AreaSaleCriteria& criteria);

// One list (1 to 6) of this workstation's generated area-wise result: its number, the
// criteria line, the ten area captions and their totals at trade price. Writes the
// list's own totals into Arsale (PrepareAreaSaleList).
PreparedReport AreaSaleListReport(const data::Database& db, const QString& workstation, int list, ValueBasis basis);

// Tells an optional listener that step `done` of `total` is over (long work drives the
// main window's progress strip with it).
struct StepListener {
    const std::function<void(int done, int total)>& listener;
    int total;
    void done(int step) const {
        if (listener)
            listener(step, total);
    }
};

// What the user is told when more areas sold than the lists can show.
QString AreasLeftOutText(const AreaSaleGeneration& generation);

} // namespace quilla::distribution
