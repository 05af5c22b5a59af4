/*
 * Saves, deletes, lists and prints expense entries (Exp) and manages their heads (ExpHead). Writes
 * run in db.transaction after HoldTable. SaveExpense looks up the head inside the transaction and
 * copies its name into the entry, so a later rename leaves saved HName values unchanged. The
 * search list, its total and the report all use searchConditions, so they filter the same way.
 * DeleteHead refuses a head while any expense uses it.
 */
#include "accounts/expenses.h"

#include "accounts/numbering.h"
#include "data/lookups.h"
#include "platform/formatting.h"
#include "platform/report/page_report.h"

#include <QSqlQuery>

namespace quilla::accounts {

namespace {

const QString kExp = QStringLiteral("Exp");
const QString kExpHead = QStringLiteral("ExpHead");

// The conditions of the search, appended in the order date, head.
QString searchConditions(const ExpenseCriteria& c, QVariantList& values) {
    QString where;
    // The date condition is used only when both ends are set; a lone From or To is ignored. Values
    // are appended in placeholder order.
    if (c.from && c.to) {
        where += QStringLiteral(" AND Dat >= ? AND Dat <= ?");
        values << *c.from << *c.to;
    }
    if (c.head) {
        where += QStringLiteral(" AND EHead = ?");
        values << *c.head;
    }
    return where;
}

} // namespace

std::optional<int> SaveExpense(const data::Database& db, std::optional<int> loaded, const Expense& e,
                               const QString& user) {
    std::optional<int> sno;
    db.transaction([&] {
        HoldTable(db, kExp);
        QSqlQuery head = db.run(QStringLiteral("SELECT HName FROM ExpHead WHERE EHead = ?"), {e.head});
        // If the head is unknown, sno stays empty and nothing is written.
        if (!head.next())
            return;
        const QString headName = head.value(0).toString();
        if (loaded) {
            QSqlQuery q = db.run(QStringLiteral("UPDATE Exp SET Dat = ?, EHead = ?, HName = ?, Details = ?, Amount = ?, "
                                                "USR = ? WHERE SNO = ?"),
                                 {e.date, e.head, headName, e.details, e.amount, user, *loaded});
            // If no row is affected because the entry is gone, control falls through and the entry
            // is saved as new under a fresh number.
            if (q.numRowsAffected() > 0) {
                sno = *loaded;
                return;
            }
        }
        sno = TakeNextNumber(db, kExp, QStringLiteral("SNO"));
        db.run(QStringLiteral("INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount, USR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
               {*sno, e.date, e.head, headName, e.details, e.amount, user});
    });
    return sno;
}

bool DeleteExpense(const data::Database& db, int sno) {
    bool deleted = false;
    // Unlike the saves, this takes no HoldTable. It returns true only when a row was actually
    // removed.
    db.transaction([&] { deleted = db.run(QStringLiteral("DELETE FROM Exp WHERE SNO = ?"), {sno}).numRowsAffected() > 0; });
    return deleted;
}

bool ExpenseExists(const data::Database& db, int sno) {
    return db.run(QStringLiteral("SELECT 1 FROM Exp WHERE SNO = ?"), {sno}).next();
}

// Only reads the number; SaveExpense takes its own when it inserts.
int NextExpenseNumber(const data::Database& db) { return data::NextNumber(db, kExp, QStringLiteral("SNO")); }

Statement ExpensesFromStatement(const QDate& from) {
    return {QStringLiteral("SELECT SNO AS \"SNO\", Dat AS \"Dated\", EHead AS \"HD\", HName AS \"Name\", "
                           "Details AS \"Details\", Amount AS \"Amount\" FROM Exp WHERE Dat >= ? ORDER BY SNO"),
            {from}};
}

double ExpensesFromTotal(const data::Database& db, const QDate& from) {
    return data::SumColumn(db, QStringLiteral("SELECT SUM(Amount) FROM Exp WHERE Dat >= ?"), {from});
}

Statement ExpenseSearchStatement(const ExpenseCriteria& c) {
    QVariantList values;
    const QString where = searchConditions(c, values);
    // WHERE 1 = 1 lets each condition start with AND. Empty criteria list every entry.
    return {QStringLiteral("SELECT SNO AS \"SNO\", Dat AS \"Dated\", EHead AS \"HD\", HName AS \"Name\", "
                           "Details AS \"Details\", Amount AS \"Amount\", USR AS \"USR\" FROM Exp WHERE 1 = 1%1 ORDER BY SNO")
                .arg(where),
            values};
}

double ExpenseSearchTotal(const data::Database& db, const ExpenseCriteria& c) {
    QVariantList values;
    const QString where = searchConditions(c, values);
    // This uses the same conditions and values as the search, so the total matches the listed
    // rows.
    return data::SumColumn(db, QStringLiteral("SELECT SUM(Amount) FROM Exp WHERE 1 = 1%1").arg(where), values);
}

PreparedReport ExpenseReport(const ExpenseCriteria& c) {
    const Statement st = ExpenseSearchStatement(c);
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptExp")), st.sql, st.values};
    // This shows "All" unless both dates are set, which matches searchConditions.
    const QString dates = c.from && c.to ? QStringLiteral("From : %1   To : %2")
                                               .arg(platform::FormatDate(*c.from, QStringLiteral("dd/MM/yyyy")),
                                                    platform::FormatDate(*c.to, QStringLiteral("dd/MM/yyyy")))
                                         : QStringLiteral("All");
    out.report->setCaption(QStringLiteral("LbDates"), QStringLiteral("Date  : ") + dates);
    out.report->setCaption(QStringLiteral("LbExpHead"), QStringLiteral("Exp. Head  : ") + (c.head ? c.headText : QStringLiteral("All")));
    out.report->setCaption(QStringLiteral("LbUser"), QStringLiteral("User Name : All"));
    return out;
}

QString HeadItemsSql() { return QStringLiteral("SELECT EHead, HName FROM ExpHead ORDER BY EHead"); }
QString HeadsSql() { return QStringLiteral("SELECT EHead AS \"EHead\", HName AS \"HName\" FROM ExpHead ORDER BY EHead"); }

HeadChange SaveHead(const data::Database& db, std::optional<int> original, int code, const QString& name) {
    // A name of only spaces counts as empty and is rejected before any transaction.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return HeadChange::NoName;
    HeadChange result = HeadChange::Saved;
    db.transaction([&] {
        HoldTable(db, kExpHead);
        // A rename is keyed on original, and code is ignored. Gone means no head had that code.
        if (original) {
            if (db.run(QStringLiteral("UPDATE ExpHead SET HName = ? WHERE EHead = ?"), {trimmed, *original}).numRowsAffected() == 0)
                result = HeadChange::Gone;
            return;
        }
        // Only new heads are range-checked: 0 or 1000 gives BadCode, and 999 passes.
        if (code < 1 || code > kHighestHeadCode) {
            result = HeadChange::BadCode;
            return;
        }
        if (db.run(QStringLiteral("SELECT 1 FROM ExpHead WHERE EHead = ?"), {code}).next()) {
            result = HeadChange::CodeTaken;
            return;
        }
        db.run(QStringLiteral("INSERT INTO ExpHead (EHead, HName) VALUES (?, ?)"), {code, trimmed});
    });
    return result;
}

bool HeadHasExpenses(const data::Database& db, int code) {
    return db.run(QStringLiteral("SELECT 1 FROM Exp WHERE EHead = ?"), {code}).next();
}

HeadDeletion DeleteHead(const data::Database& db, int code) {
    HeadDeletion result = HeadDeletion::Deleted;
    db.transaction([&] {
        // No expense may be saved under the head between the check and the deletion.
        HoldTable(db, kExp);
        if (HeadHasExpenses(db, code)) {
            result = HeadDeletion::HasExpenses;
            return;
        }
        // If the head was already deleted, 0 rows are affected and Gone is returned.
        if (db.run(QStringLiteral("DELETE FROM ExpHead WHERE EHead = ?"), {code}).numRowsAffected() == 0)
            result = HeadDeletion::Gone;
    });
    return result;
}

} // namespace quilla::accounts
