#pragma once

#include "data/database.h"
#include "platform/report/prepared_report.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quilla::reports {

// Whose account: a customer's (CustAcc) or a supplier's (SuppAcc).
enum class Party { Customer, Supplier };

struct AccountMatch {
    int id = 0;
    QString name;
    QString address;
};

// The accounts an account box's text names: the one whose number is the text's leading
// number, and those whose name starts with the text (in any case), by name.
QList<AccountMatch> FindAccounts(const data::Database& db, Party party, const QString& text);

// The whole-number value of an account box ("12abc" is 12); -1 when it starts with no digit.
int AccountNumberOf(const QString& text);

struct AccountStatement {
    Party party = Party::Customer;
    int id = 0;
    QString name;
    QDate from, to;
    double opening = 0; // the balance after the last row before From, in the ledger's order
    double closing = 0; // the balance after the last row up to To, in the ledger's order
};

// Recomputes the party's running balances (CustomerBalance / SupplierBalance), then takes
// the opening and closing balances and the party's name. A number without a party gives
// an empty name and balances of 0.
AccountStatement ComputeAccountStatement(const data::Database& db, Party party, int id, const QDate& from,
                                         const QDate& to);

// AccDetail or PartyDetail with their heading lines, over the period's ledger rows in the
// ledger's order.
platform::report::PreparedReport AccountStatementReport(const data::Dialect& dialect, const AccountStatement& s,
                                                    const QDate& today);

} // namespace quilla::reports
