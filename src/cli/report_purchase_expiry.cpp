/*
 * Defines three command-line reports (purchase, batch expiry and near-expiry), each pairing a
 * name, a description and its accepted --set keys with a builder function. Each builder reads the
 * string map of settings, fills a criteria object or argument list, and passes the prepared report
 * to fromPrepared to get a ReportRun. A bad kind or month value throws CriterionError with the
 * offending text.
 */
#include "cli/report_command_parts.h"

#include "reports/batch_expiry.h"
#include "reports/near_expiry.h"
#include "reports/purchase_report.h"

namespace quilla::cli::report_parts {

namespace {

// The purchase report window's criteria; summary 1 totals each item.
ReportRun purchaseReport(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::PurchaseCriteria c;
    // Kind defaults to "all" and is lower-cased first, so "Return" matches; "all" leaves c.kind
    // untouched, and any other word throws.
    const QString kind = sets.value(QStringLiteral("kind"), QStringLiteral("all")).toLower();
    if (kind == QLatin1String("purchase"))
        c.kind = reports::PurchaseKind::Purchase;
    else if (kind == QLatin1String("return"))
        c.kind = reports::PurchaseKind::Return;
    else if (kind != QLatin1String("all"))
        throw CriterionError(QStringLiteral("--set kind takes purchase, return or all, not \"%1\".").arg(kind));
    std::tie(c.from, c.to) = period(sets);
    // The card range is resolved against the largest CRD in PurchM, so an open end can fall back
    // on the highest card number.
    std::tie(c.cardFrom, c.cardTo) = numberRange(db, sets, QStringLiteral("card"), QStringLiteral("SELECT MAX(CRD) FROM PurchM"));
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    c.supplier = choice(db, sets, QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("SID"));
    // Only when an item is given are both its code and name stored; otherwise c.item stays unset.
    if (const auto item = itemOf(db, sets))
        std::tie(c.item, c.itemName) = *item;
    c.summarized = flag(sets, QStringLiteral("summary"), false);
    // The report is dated with today's date at the moment it is built.
    return fromPrepared(reports::PurchaseReport(db, c, QDate::currentDate()));
}

// "Expiry Report": month YYYY-MM (omitted: every month), company, batch, item.
ReportRun expiryReport(const data::Database& db, const QMap<QString, QString>& sets) {
    reports::ExpiryCriteria c;
    if (sets.contains(QStringLiteral("month"))) {
        // Appending "-01" turns YYYY-MM into an ISO date of the month's first day; a month of 13
        // or a malformed value gives an invalid date.
        const QDate first = QDate::fromString(sets.value(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
        if (!first.isValid())
            throw CriterionError(QStringLiteral("--set month takes a month as YYYY-MM, not \"%1\".")
                                     .arg(sets.value(QStringLiteral("month"))));
        // When month is absent, c.month is left unset, which selects every month.
        c.month = first;
    }
    c.company = choice(db, sets, QStringLiteral("company"), QStringLiteral("Company"), QStringLiteral("ID"));
    if (sets.contains(QStringLiteral("batch")))
        c.batch = sets.value(QStringLiteral("batch"));
    // Unlike the purchase report, expiry keeps only the item's first part, not its name.
    if (const auto item = itemOf(db, sets))
        c.item = item->first;
    return fromPrepared(reports::ExpiryReport(c));
}

// Near-expiry stock: days 1 to 366 (default 90) from today.
ReportRun nearExpiry(const data::Database& db, const QMap<QString, QString>& sets) {
    // The 1–366 bounds apply only when days is given; otherwise 90 is used.
    const int days = sets.contains(QStringLiteral("days")) ? wholeNumber(sets, QStringLiteral("days"), 1, 366) : 90;
    return fromPrepared(reports::NearExpiryReport(db, QDate::currentDate(), days));
}

} // namespace

// The purchase report and the expiry windows.
Definitions PurchaseAndExpiryReports() {
    return {
        {QStringLiteral("purchase"), QStringLiteral("Purchase report: purchase and return lines, or per item (rptPurchRep, rptPurchRep2)"),
         {QStringLiteral("kind"), QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("card-from"),
          QStringLiteral("card-to"), QStringLiteral("company"), QStringLiteral("supplier"), QStringLiteral("item"),
          QStringLiteral("summary")},
         purchaseReport},
        {QStringLiteral("expiry"), QStringLiteral("Batches expiring in a month (rptExpiry)"),
         {QStringLiteral("month"), QStringLiteral("company"), QStringLiteral("batch"), QStringLiteral("item")},
         expiryReport},
        {QStringLiteral("near-expiry"), QStringLiteral("Batches of items in stock expiring within some days, valued at T.P. (rptNearExpiry)"),
         {QStringLiteral("days")},
         nearExpiry},
    };
}

} // namespace quilla::cli::report_parts
