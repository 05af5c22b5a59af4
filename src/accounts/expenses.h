#pragma once

#include "platform/report/prepared_report.h"

#include <QDate>
#include <QString>

#include <optional>

// Expense heads and the expenses entered under them: what the expense window saves,
// lists and prints, without the window.
namespace quilla::accounts {

using platform::report::PreparedReport;
using platform::report::Statement;

struct Expense {
    QDate date;
    int head = 0;
    QString details;
    double amount = 0;
};

// "&Save". loaded is the number of the entry the user loaded into the boxes ("&Edit" or a
// double-click): it is overwritten. Otherwise (or when it went meanwhile) the entry is new
// and takes the next number as it is saved. The head's name is copied from ExpHead.
// Returns the number saved under, or nothing when the head does not exist.
std::optional<int> SaveExpense(const data::Database& db, std::optional<int> loaded, const Expense& expense,
                               const QString& user);
// "&Delete": whether there was such an entry.
bool DeleteExpense(const data::Database& db, int sno);
bool ExpenseExists(const data::Database& db, int sno);
// The number "SNO." shows before a new entry is saved.
int NextExpenseNumber(const data::Database& db);

// The list beside the entry boxes: the entries from a date on (SNO, Dated, HD, Name,
// Details, Amount), and their total.
Statement ExpensesFromStatement(const QDate& from);
double ExpensesFromTotal(const data::Database& db, const QDate& from);

// "Search and Report": an unticked criterion is left out.
struct ExpenseCriteria {
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<int> head;
    QString headText; // the head list's entry, for the heading
};
// SNO, Dated, HD, Name, Details, Amount, USR, in number order.
Statement ExpenseSearchStatement(const ExpenseCriteria& c);
double ExpenseSearchTotal(const data::Database& db, const ExpenseCriteria& c);
// rptExp with its three heading lines.
PreparedReport ExpenseReport(const ExpenseCriteria& c);

// The items of the head lists: "code      name".
QString HeadItemsSql();
// The heads as the "Expense Head" grid edits them: EHead, HName.
QString HeadsSql();

inline constexpr int kHighestHeadCode = 999; // a head code has at most three digits

enum class HeadChange { Saved, CodeTaken, BadCode, NoName, Gone };
// A head added (original empty) or renamed in the "Expense Head" grid. The code of a head
// is its key and is not changed; a new head's code is a whole number from 1 to 999 that
// no head has.
HeadChange SaveHead(const data::Database& db, std::optional<int> original, int code, const QString& name);
enum class HeadDeletion { Deleted, HasExpenses, Gone };
// A head with expenses stays: its entries would lose their head.
HeadDeletion DeleteHead(const data::Database& db, int code);
// Whether expenses are saved under the head: it cannot be deleted (asked before the user
// is asked to confirm; DeleteHead checks again as it deletes).
bool HeadHasExpenses(const data::Database& db, int code);

} // namespace quilla::accounts
