#pragma once

// The report command's own parts: what every report definition is made of and the
// readers of --set values they share. Only the report command's files include this.

#include "cli/command_line.h"
#include "data/database.h"
#include "distribution/distribution_reports.h"
#include "distribution/recovery.h"
#include "distribution/sale_report.h"
#include "platform/report/page_report.h"
#include "platform/report/report_engine.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QPrinter;

namespace quilla::cli::report_parts {

using platform::report::PageReport;

// What a report needs to be produced: its layout, filled, and the statement it binds.
struct ReportRun {
    std::unique_ptr<PageReport> report;
    QString sql;
    QVariantList values;
    bool heading = true;
    QStringList notes; // told on standard error, the report is produced all the same
    // The dot-matrix form of the report, for --text: the bytes the printer's port gets.
    std::function<QByteArray(const distribution::TextFormHeading&)> text;
    // A report its own code draws instead of a layout: its PDF and its print under the
    // shop's heading, and its figures as rows for --xlsx.
    struct Drawn {
        std::function<bool(const QString& path, const QStringList& shop, QString* error)> pdf;
        std::function<bool(QPrinter& printer, const QStringList& shop, QString* error)> print;
        platform::report::ReportTable figures;
    };
    std::optional<Drawn> drawn = {};
};

// A report's criterion that cannot be read, or names what does not exist: the command
// says which and why, as a mistake in its command line.
class CriterionError : public UsageError {
public:
    using UsageError::UsageError;
};

// Criteria that are sound but find nothing to report: said, and the command fails.
class NothingToReport : public std::runtime_error {
public:
    explicit NothingToReport(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct ReportDefinition {
    QString name;
    QString summary;
    QStringList settings; // the --set names it takes
    std::function<ReportRun(const data::Database&, const QMap<QString, QString>&)> prepare;
};

using Definitions = std::vector<ReportDefinition>;

// --set NAME=YYYY-MM-DD.
QDate isoDate(const QMap<QString, QString>& sets, const QString& name);
// --set NAME=N with low <= N <= high.
int wholeNumber(const QMap<QString, QString>& sets, const QString& name, int low, int high);
// The name of the row whose key is id, or nothing when there is no such row.
std::optional<QString> nameOf(const data::Database& db, const QString& table, const QString& key, int id);
// "from" and "to": both, or neither when neither is given (the whole period); one alone
// runs from the first day there is or to today.
std::pair<std::optional<QDate>, std::optional<QDate>> period(const QMap<QString, QString>& sets);
// "from" and "to", by default the month so far, as the windows' date pickers open.
std::pair<QDate, QDate> monthToDate(const QMap<QString, QString>& sets);
// --set NAME=0 or 1, otherwise when it is not given.
bool flag(const QMap<QString, QString>& sets, const QString& name, bool otherwise);
ReportRun fromPrepared(platform::report::PreparedReport prepared);
// One entry of a list by its id, with the list's text ("id      name") for the heading.
std::optional<platform::report::Choice> choice(const data::Database& db, const QMap<QString, QString>& sets,
                                           const QString& name, const QString& table, const QString& id);
// A range of document numbers, "NAME-from" and "NAME-to": both, or neither; one alone
// runs from number 1 or to the highest number there is (highest: its statement).
std::pair<std::optional<qint64>, std::optional<qint64>> numberRange(const data::Database& db,
                                                                    const QMap<QString, QString>& sets,
                                                                    const QString& name, const QString& highest);
// "item": an item code the stock knows, with the item's name.
std::optional<std::pair<QString, QString>> itemOf(const data::Database& db, const QMap<QString, QString>& sets);

// The reports of each part of the program, in the order --help and --list show them.
struct ReportPart {
    QString name; // as --help heads the part's reports
    Definitions reports;
};
Definitions DashboardReports();
Definitions DistributionReports();
Definitions CentreReports();
Definitions AccountsReports();
Definitions PurchaseAndExpiryReports();

} // namespace quilla::cli::report_parts
