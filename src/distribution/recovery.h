#pragma once

#include "data/database.h"
#include "distribution/distribution_reports.h"
#include "distribution/stock_statements.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QStringList>

namespace quilla::distribution {

// What the collectors take out, area by area: the recovery slip (the open invoices of a
// number range per customer), the general recovery report and the debtor list (customers
// of the areas with a balance who got no invoice in the range), each as printer text for
// the dot-matrix printer or as a page report; and the cash a salesman brought back.

struct DebtorCriteria {
    int invoiceFrom = 0, invoiceTo = 0;
    QList<int> areas;      // the ticked areas' ids, in list order
    QStringList areaItems; // their list texts, for the headings
    QString areaText() const { return areaItems.join(QStringLiteral(",  ")); }
};

// One invoice of the selection: every invoice of the range whose customer lives in one of
// the areas, in number order. ledger is false when the invoice has no ledger row of its
// own (BillTot > 0; the lowest SNO when there are several).
struct RecoveryInvoice {
    int serial = 0; // its position in the selection, from 1; skipped invoices count
    int area = 0, customer = 0, invoice = 0;
    QString name;
    bool ledger = false;
    double billTot = 0, credit = 0, debit = 0, balance = 0;
    bool open() const { return ledger && balance > 0; }
};

// The selection, read with one statement (held whole: for the text form, which prints
// it; a page report reads the work rows instead).
QList<RecoveryInvoice> RecoveryInvoices(const data::Database& db, const DebtorCriteria& criteria);

// Whether the selection holds any invoice, without reading it (a year of a large
// business is most of a million invoices).
bool AnyRecoveryInvoice(const data::Database& db, const DebtorCriteria& criteria);

// The business heading and the print settings the text forms use.
struct TextFormHeading {
    QStringList info; // Info rows 1 to 4
    QDate today;
    int blankLines = 7; // "Blank line space after invoice"
};

// The dot-matrix recovery slip (the general report prints the same), exact bytes for
// the port: the open invoices of the selection with their position in it.
QByteArray RecoverySlipText(const TextFormHeading& heading, const DebtorCriteria& criteria,
                            const QList<RecoveryInvoice>& invoices);

// The installed-printer forms: this workstation's SaleSummary rows, in one transaction:
// the open invoices (previous and total balance only on each customer's latest one),
// then the customers of the areas who have no open invoice and a balance above 5 (the
// slip) or whatever their balance (the general report). Returns the rows written.
int WriteRecoverySummary(const data::Database& db, const QString& workstation, const DebtorCriteria& criteria,
                         bool general);
// rptRecovery over those rows, grouped by area, with the range and today's date.
PreparedReport RecoverySlipReport(const QString& workstation, const DebtorCriteria& criteria, const QDate& today);
// rptAreaDebitGen: the rows whose total balance is above 5, by address.
PreparedReport RecoveryGeneralReport(const QString& workstation, const DebtorCriteria& criteria);

struct Debtor {
    int customer = 0;
    QString name, address;
    double balance = 0;
};
// The customers of the areas with a balance who got no invoice in the range (paid or
// not), by id.
QList<Debtor> Debtors(const data::Database& db, const DebtorCriteria& criteria);
QByteArray DebtorListText(const TextFormHeading& heading, const DebtorCriteria& criteria, const QList<Debtor>& debtors);
// This workstation's General rows: SNO = customer, Des = name, Detail = address, A1 = balance.
void WriteDebtorList(const data::Database& db, const QString& workstation, const QList<Debtor>& debtors);
// rptAreaDebit over them, by address; the list window's statement, by customer.
PreparedReport DebtorListReport(const QString& workstation, const DebtorCriteria& criteria);
Statement DebtorListStatement(const QString& workstation);

// "Cash Received Criteria": the salesman's ledger receipts apart from invoices, or with
// the recovery on invoices too.
struct CashReceivedCriteria {
    int salesman = 0;
    QString salesmanText;
    QDate from, to;
    bool withInvoices = false;
};
Statement CashReceivedStatement(const CashReceivedCriteria& criteria);
PreparedReport CashReceivedReport(const CashReceivedCriteria& criteria);

} // namespace quilla::distribution
