#pragma once

#include "accounts/bank_ledger.h"
#include "platform/report/prepared_report.h"

#include <QDate>
#include <QString>

// The bank statement: the statement query, its opening balance and rptBankStat. The bank
// window's "Reports" tab and the report centre's "Bank" tab print the same statement.
namespace quilla::accounts {

using platform::report::PreparedReport;

enum class EntryFilter { All, Deposits, Withdrawals };

struct BankStatementCriteria {
    std::optional<int> bank; // nothing chosen: the statement is empty
    QString bankText;        // the bank list's entry, for the heading
    QDate from;
    QDate to;
    EntryFilter type = EntryFilter::All;
};

// "List": SNO, Dated, Detail, Deposite, withdrawal, Balance, USR of the bank's entries in
// the period, in date order (number within a day; BankEntryOrder).
Statement BankStatementStatement(const BankStatementCriteria& c);

// The bank's balance before the period by date (every entry dated before From, whatever
// its number), or nothing when there is none.
std::optional<double> OpeningBalance(const data::Database& db, const BankStatementCriteria& c);

// The heading lines of the statement.
QString BankLine(const BankStatementCriteria& c);
QString PeriodLine(const BankStatementCriteria& c);
QString OpeningLine(std::optional<double> opening);

// rptBankStat, filled for the criteria.
PreparedReport BankStatementReport(const data::Database& db, const BankStatementCriteria& c);

// rptBank: the accounts with their balances and the sum of the balances.
PreparedReport BankListReport();

} // namespace quilla::accounts
