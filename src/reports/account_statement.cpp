/*
 * Builds account statements for customers or suppliers from one shape, with tablesOf choosing the
 * party table, key column, ledger, report layout and title. FindAccounts looks accounts up by
 * number or name. ComputeAccountStatement takes opening and closing balances from the ledger's
 * stored running Balance. AccountStatementReport turns that into a PageReport with its query and
 * captions. Both read the ledger in ledgerOrder, so the balance taken as last agrees with the
 * listed rows.
 */
#include "reports/account_statement.h"

#include "data/balances.h"
#include "data/number_format.h"
#include "platform/kit/list_search.h"
#include "platform/formatting.h"
#include "reports/report_texts.h"

namespace quilla::reports {

namespace {

struct Tables {
    QString parties, key, ledger, layout, title;
};

Tables tablesOf(Party p) {
    return p == Party::Customer
               ? Tables{QStringLiteral("Customer"), QStringLiteral("CID"), QStringLiteral("CustAcc"),
                        QStringLiteral("AccDetail"), QStringLiteral("Customer")}
               : Tables{QStringLiteral("Supplier"), QStringLiteral("SID"), QStringLiteral("SuppAcc"),
                        QStringLiteral("PartyDetail"), QStringLiteral("Supplier")};
}

// The ledger's own order, as the running balances are accumulated in (rows alike in all
// three keep the order they were written in).
QString ledgerOrder(const data::Dialect& d, bool descending) {
    const QString dir = descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
    // Ascending gives Dat, Entry and SNO each NULLS FIRST, then the dialect's row identity.
    // Descending reverses every key, NULLS LAST included, so LIMIT 1 returns the last row of the
    // ascending order.
    return QStringLiteral("Dat%1, Entry%1, SNO%1, %2%3")
        .arg(dir, d.rowIdentity(), descending ? QStringLiteral(" DESC") : QString());
}

double lastBalance(const data::Database& db, const Tables& t, int id, const QString& dateCondition, const QDate& date) {
    // Opening uses Dat < from and closing uses Dat <= to. With no earlier row the value is NULL
    // and converts to 0, and adding 0.0 turns a rounded negative zero into 0.
    const QVariant v = db.value(QStringLiteral("SELECT Balance FROM %1 WHERE %2 = ? AND Dat %3 ? ORDER BY %4 LIMIT 1")
                                    .arg(t.ledger, t.key, dateCondition, ledgerOrder(db.dialect(), true)),
                                {id, date});
    // The servers add the running balances in double precision: to the cent, so that
    // "342.94" never prints as "342.940000000001".
    return data::roundHalfAway(v.toDouble(), 2) + 0.0;
}

} // namespace

int AccountNumberOf(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    // At most nine leading ASCII digits, so the value fits an int: 12ab gives 12, 1234567890 gives
    // 123456789, and no leading digit gives -1.
    while (n < t.size() && n < 9 && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    return n == 0 ? -1 : t.left(n).toInt();
}

QList<AccountMatch> FindAccounts(const data::Database& db, Party party, const QString& text) {
    const Tables t = tablesOf(party);
    // Matches the key against the parsed number, or the lower-cased name against StartsWithPattern
    // of the trimmed text, with ! as the LIKE escape. Results are sorted by name, then key.
    QSqlQuery q = db.run(QStringLiteral("SELECT %1, Name, Address FROM %2 WHERE %1 = ? OR lower(Name) LIKE ? ESCAPE '!' "
                                        "ORDER BY Name, %1")
                             .arg(t.key, t.parties),
                         {AccountNumberOf(text), platform::kit::StartsWithPattern(text.trimmed())});
    QList<AccountMatch> out;
    while (q.next())
        out << AccountMatch{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

AccountStatement ComputeAccountStatement(const data::Database& db, Party party, int id, const QDate& from,
                                         const QDate& to) {
    const Tables t = tablesOf(party);
    // The party's balance routine runs before the ledger's Balance column is read.
    if (party == Party::Customer)
        data::CustomerBalance(db, id);
    else
        data::SupplierBalance(db, id);
    AccountStatement s;
    s.party = party;
    s.id = id;
    s.from = from;
    s.to = to;
    s.opening = lastBalance(db, t, id, QStringLiteral("<"), from);
    s.closing = lastBalance(db, t, id, QStringLiteral("<="), to);
    s.name = db.value(QStringLiteral("SELECT Name FROM %1 WHERE %2 = ?").arg(t.parties, t.key), {id}).toString();
    return s;
}

platform::report::PreparedReport AccountStatementReport(const data::Dialect& dialect, const AccountStatement& s,
                                                    const QDate& today) {
    const Tables t = tablesOf(s.party);
    // Ret is aliased ret for customers and Ret for suppliers. Rows are listed in ascending
    // ledgerOrder, and the three parameters bind id, from and to.
    const QString ret = s.party == Party::Customer ? QStringLiteral("ret") : QStringLiteral("Ret");
    const QString sql = QStringLiteral("SELECT Dat AS \"dat\", Details AS \"Details\", BillTot AS \"BillTot\", "
                                       "Credit AS \"Credit\", Balance AS \"Balance\", Debit AS \"Debit\", "
                                       "Entry AS \"Entry\", Ret AS \"%1\" FROM %2 WHERE %3 = ? AND Dat >= ? AND Dat <= ? "
                                       "ORDER BY %4")
                            .arg(ret, t.ledger, t.key, ledgerOrder(dialect, false));
    platform::report::PreparedReport out{std::make_unique<platform::report::PageReport>(t.layout), sql,
                                     {s.id, s.from, s.to}};
    platform::report::PageReport& r = *out.report;
    const QString pattern = QStringLiteral("dd - MMM - yyyy");
    r.setCaption(QStringLiteral("LbToday"), LongDate(today));
    r.setCaption(QStringLiteral("LbParty"), QStringLiteral("%1 : %2 / %3").arg(t.title).arg(s.id).arg(s.name));
    r.setCaption(QStringLiteral("LbPeriod"), QStringLiteral("From Date : %1      To : %2")
                                                 .arg(platform::FormatDate(s.from, pattern), platform::FormatDate(s.to, pattern)));
    r.setCaption(QStringLiteral("LbOpening"),
                 QStringLiteral("Opening Balance :  ") + platform::FormatValue(s.opening, QString()));
    r.setCaption(QStringLiteral("LbClosing"), platform::FormatValue(s.closing, QStringLiteral("0.00")));
    return out;
}

} // namespace quilla::reports
