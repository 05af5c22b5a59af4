/*
 * Builds the batch-expiry register's SQL and reads and writes its rows. Every listing starts from
 * one join of BatchExpiry, Stock and Company ending in WHERE 1 = 1, so each filter just appends an
 * AND clause with a bound value. ExpiryStatement serves the expiry report and RegisterStatement
 * the entry tab's grid. FormattedRows turns any statement's result into numbered text rows.
 * LoadBatchEntry, SaveBatch and ItemExists back the entry row, and SaveBatch updates a code's
 * batch or adds it within one transaction.
 */
#include "reports/batch_expiry.h"

#include "data/lookups.h"
#include "platform/kit/list_search.h"
#include "platform/formatting.h"
#include "platform/grid/grid_model.h"
#include "platform/report/report_engine.h"

namespace quilla::reports {

using platform::report::PageReport;

namespace {

// The quoted aliases set the headings the grid shows and the names FormattedRows matches formats
// against, such as "Expiry".
const char* kBatchColumns =
    "SELECT s.Code AS \"Code\", s.Name AS \"Name\", c.Name AS \"Company\", b.Batch AS \"Batch\", "
    "b.Qty AS \"Qty\", b.ExpDate AS \"Expiry\" FROM BatchExpiry b JOIN Stock s ON s.Code = b.Code "
    "JOIN Company c ON c.ID = s.cmp WHERE 1 = 1";

// A LIKE pattern for texts that hold the given one anywhere, in any case.
QString containsPattern(const QString& text) { return QLatin1Char('%') + platform::kit::StartsWithPattern(text); }

} // namespace

std::pair<QDate, QDate> MonthRange(const QDate& anyDay) {
    // Any day gives the first day of its month and the first day of the next month, which the
    // ExpDate test uses as a half-open range. December rolls into January of the next year.
    const QDate first(anyDay.year(), anyDay.month(), 1);
    return {first, first.addMonths(1)};
}

Statement ExpiryStatement(const ExpiryCriteria& c) {
    Statement st{QLatin1String(kBatchColumns), {}};
    // Values are appended in the same order as their placeholders, which positional binding
    // depends on.
    if (c.month) {
        const auto [first, next] = MonthRange(*c.month);
        st.sql += QStringLiteral(" AND b.ExpDate >= ? AND b.ExpDate < ?");
        st.values << first << next;
    }
    if (c.batch) {
        st.sql += QStringLiteral(" AND b.Batch = ?");
        st.values << *c.batch;
    }
    if (c.company) {
        st.sql += QStringLiteral(" AND c.ID = ?");
        st.values << c.company->id;
    }
    if (c.item) {
        st.sql += QStringLiteral(" AND s.Code = ?");
        st.values << *c.item;
    }
    st.sql += QStringLiteral(" ORDER BY b.ExpDate, s.Name, b.Batch");
    return st;
}

PreparedReport ExpiryReport(const ExpiryCriteria& c) {
    const Statement st = ExpiryStatement(c);
    PreparedReport out{std::make_unique<PageReport>(QStringLiteral("rptExpiry")), st.sql, st.values};
    // The company caption gets the chosen company's text, or All when no company filter is set.
    out.report->setCaption(QStringLiteral("LbCompany"), c.company ? QStringLiteral("Company :") + c.company->text
                                                                  : QStringLiteral("Company :  All"));
    return out;
}

GridRows FormattedRows(const data::Database& db, const Statement& st, const QHash<QString, QString>& formats) {
    const platform::report::ReportTable table = platform::report::LoadTable(db, st.sql, st.values);
    QHash<int, QString> patterns;
    // Formats are keyed by column name here and become column indexes of the loaded table.
    for (auto it = formats.begin(); it != formats.end(); ++it)
        patterns.insert(table.column(it.key()), it.value());
    GridRows out{QStringList{QStringLiteral("S.NO")} + table.columns, {}};
    for (const QVariantList& row : table.rows) {
        // The serial number counts the rows already added, so the first row is 1.
        QStringList texts{QString::number(out.rows.size() + 1)};
        for (int col = 0; col < row.size(); ++col)
            texts << (patterns.contains(col) && !row[col].isNull() ? platform::FormatValue(row[col], patterns[col])
                                                                    : platform::GridText(row[col]));
        out.rows << texts;
    }
    return out;
}

Statement RegisterStatement(const QString& code, const QString& batch) {
    Statement st{QLatin1String(kBatchColumns), {}};
    // A blank code or batch adds no filter, so empty boxes list the whole register.
    if (!code.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" AND lower(b.Code) LIKE ? ESCAPE '!'");
        st.values << containsPattern(code);
    }
    if (!batch.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" AND lower(b.Batch) LIKE ? ESCAPE '!'");
        st.values << containsPattern(batch);
    }
    st.sql += QStringLiteral(" ORDER BY b.Batch, s.Name");
    return st;
}

std::optional<BatchEntry> LoadBatchEntry(const data::Database& db, const QString& code, const QString& batch) {
    const QString key = code.trimmed();
    if (key.isEmpty()) // no item: not the first batch of the whole register
        return std::nullopt;
    // The batch itself first: "Add" writes over the batch typed, so the row shows what
    // that batch holds, not another batch's prices and expiry.
    QSqlQuery q = db.run(QStringLiteral("SELECT b.Retail, b.TP, b.STP, b.ExpDate, s.Name FROM BatchExpiry b "
                                        "LEFT JOIN Stock s ON s.Code = b.Code WHERE b.Code = ? "
                                        "ORDER BY CASE WHEN b.Batch = ? THEN 0 ELSE 1 END, b.SNO LIMIT 1"),
                         {key, batch.trimmed()});
    if (!q.next())
        return std::nullopt;
    BatchEntry e;
    e.retail = q.value(0).toDouble();
    e.tp = q.value(1).toDouble();
    e.stp = q.value(2).toDouble();
    e.expiry = q.value(3).toDate();
    e.name = q.value(4).toString();
    return e;
}

BatchSaved SaveBatch(const data::Database& db, const BatchRecord& r) {
    const QString code = r.code.trimmed(), batch = r.batch.trimmed();
    // The expiry is stored as the first of its month, matching the month-only picker.
    const QDate expiry = MonthRange(r.expiry).first;
    BatchSaved saved = BatchSaved::Updated;
    db.transaction([&] {
        // SQLite's writing transaction already holds the database's write lock; on
        // PostgreSQL the register's own lock keeps a second adder waiting until this one
        // has committed, so it finds the row instead of adding it again.
        if (!db.dialect().isSQLite())
            db.run(QStringLiteral("LOCK TABLE BatchExpiry IN SHARE ROW EXCLUSIVE MODE"));
        const QSqlQuery updated = db.run(QStringLiteral("UPDATE BatchExpiry SET Retail = ?, TP = ?, STP = ?, ExpDate = ? "
                                                        "WHERE Code = ? AND Batch = ?"),
                                         {r.retail, r.tp, r.stp, expiry, code, batch});
        // An existing code and batch pair is updated in place and reported as Updated. A new row
        // is added only when no row changed.
        if (updated.numRowsAffected() > 0)
            return;
        // The new SNO is the next number among that code's rows, and the added batch starts with
        // Qty and Bon of 0.
        const int sno = data::NextNumberWhere(db, QStringLiteral("BatchExpiry"), QStringLiteral("SNO"),
                                              QStringLiteral("Code = ?"), {code});
        db.run(QStringLiteral("INSERT INTO BatchExpiry (SNO, Code, Batch, Qty, Bon, Retail, TP, STP, ExpDate) "
                              "VALUES (?, ?, ?, 0, 0, ?, ?, ?, ?)"),
               {sno, code, batch, r.retail, r.tp, r.stp, expiry});
        saved = BatchSaved::Added;
    });
    return saved;
}

bool ItemExists(const data::Database& db, const QString& code) {
    // The code is trimmed as SaveBatch trims it, so a code with spaces around it still finds its
    // item.
    return db.value(QStringLiteral("SELECT count(*) FROM Stock WHERE Code = ?"), {code.trimmed()}).toInt() > 0;
}

QString ItemNameOf(const data::Database& db, const QString& code) {
    return platform::FormatValue(
        data::ScalarLookup(db, QStringLiteral("Stock"), QStringLiteral("Name"), QStringLiteral("Code = ?"), {code}),
        QString());
}

double PriceOf(const QString& text) {
    bool ok = false;
    // The whole trimmed text must parse: " 5 " gives 5, while "12abc" or a blank gives 0.
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace quilla::reports
