/*
 * Builds the recovery slip, the general recovery report, the debtor list and a salesman's
 * cash-received list from a set of areas and an invoice number range. One statement, selection,
 * numbers every invoice of the range whose customer lives in a chosen area. RecoveryInvoices reads
 * that statement for the dot-matrix text, while WriteRecoverySummary copies its open invoices and
 * the remaining indebted customers into this workstation's SaleSummary rows, which the page
 * reports read by CompN. Debtors follows the same two paths, through DebtorListText or the General
 * table. Each writer deletes the workstation's old rows first, so a page report is prepared after
 * its write.
 */
#include "distribution/recovery.h"

#include "data/batch_insert.h"
#include "platform/line_printer.h"

#include <QLocale>

namespace quilla::distribution {

namespace {

using platform::text_forms::LinePrinter;
using platform::text_forms::PrinterSafe;
namespace escp = platform::text_forms::escp;

// Joins n question marks for an IN list: 3 gives "?, ?, ?" and 0 gives an empty string. Every
// caller stops on an empty area list before it gets here.
QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QVariantList areaValues(const DebtorCriteria& c) {
    QVariantList v;
    for (int a : c.areas)
        v << a;
    return v;
}

// The invoices of the range whose customer lives in one of the areas, numbered in
// invoice order, each with its own ledger row when it has one. The ledger row is found
// by its reference (the unary plus keeps SQLite from walking the customer's whole
// ledger through the customer index instead: eight times slower on a year's data).
Statement selection(const DebtorCriteria& c) {
    // Own is the lowest SNO among the customer's ledger rows that reference the invoice with a
    // positive BillTot. The LEFT JOIN keeps invoices without such a row, with LedgerSno and the
    // ledger figures NULL. n counts every selected invoice, open or not, so serials can skip once
    // the closed ones are dropped.
    Statement s;
    s.sql = QStringLiteral(
                "SELECT ROW_NUMBER() OVER (ORDER BY s.InvNo) AS n, s.InvNo, s.AID, s.CID, s.Name, s.Address, "
                "s.CustBalance, ca.SNO AS LedgerSno, ca.BillTot, ca.Credit, ca.Debit, ca.Balance "
                "FROM (SELECT m.InvNo, c.AID, c.CID, c.Name, c.Address, c.Balance AS CustBalance, "
                "(SELECT MIN(x.SNO) FROM CustAcc x WHERE x.RefNo = m.InvNo AND +x.CID = m.CID AND x.BillTot > 0) AS Own "
                "FROM InvM m JOIN Customer c ON c.CID = m.CID "
                "WHERE m.InvNo >= ? AND m.InvNo <= ? AND c.AID IN (%1)) s "
                "LEFT JOIN CustAcc ca ON ca.CID = s.CID AND ca.SNO = s.Own")
                .arg(placeholders(int(c.areas.size())));
    // Bound in the order the marks appear: the two range ends, then one value per area. The
    // statement has no outer ORDER BY, so callers append one or wrap it.
    s.values = QVariantList{c.invoiceFrom, c.invoiceTo} + areaValues(c);
    return s;
}

const QString kRule = QString(135, QLatin1Char('-'));

// The five lines of the business heading, then two empty ones.
void heading(LinePrinter& p, const TextFormHeading& h) {
    // QStringList::value gives an empty string for a missing Info row, so a short list prints
    // blank lines instead of failing.
    auto info = [&h](int i) { return PrinterSafe(h.info.value(i)); };
    p.text(QString(QChar(escp::SI)) + QChar(escp::SO) + info(0)).endLine();
    p.endLine();
    p.text(QString(QChar(escp::DC2)) + info(1)).endLine();
    p.text(QString(QChar(escp::SI)) + info(2)).endLine();
    p.text(QString(QChar(escp::SI)) + info(3)).endLine();
    p.endLine().endLine();
}

void title(LinePrinter& p, const QString& text) {
    p.text(QString(QChar(escp::SI)) + QChar(escp::SO) + text + QChar(escp::SI)).endLine();
}

QString dated(const QDate& d) { return QStringLiteral("Dated : ") + d.toString(QStringLiteral("dd/MM/yyyy")); }

// A text whose last character falls in column end; a value too wide for its column keeps
// one blank after the one before, rather than breaking the line.
void endingAt(LinePrinter& p, int end, const QString& text) {
    // Right-aligns by starting at end + 1 - width, but never before one past the current column
    // (or at it, at the start of a line). Example: end 67 and "1250.00" (7 wide) start at 61; if
    // currentColumn() is already 63, the value starts at 64 and ends at 70.
    const int start = std::max(end + 1 - int(text.size()), p.currentColumn() + (p.currentColumn() > 1 ? 1 : 0));
    p.column(start).text(text);
}

void blankLines(LinePrinter& p, int n) {
    for (int i = 0; i < n; ++i)
        p.endLine();
}

} // namespace

// Empty areas return an empty list without a query, since the IN list would have no marks.
QList<RecoveryInvoice> RecoveryInvoices(const data::Database& db, const DebtorCriteria& c) {
    QList<RecoveryInvoice> out;
    if (c.areas.isEmpty())
        return out;
    const Statement s = selection(c);
    // The appended ORDER BY n gives invoice order. Address and CustBalance (columns 5 and 6) are
    // not read here; only the summary uses them.
    QSqlQuery q = db.run(s.sql + QStringLiteral(" ORDER BY n"), s.values);
    while (q.next()) {
        RecoveryInvoice r;
        r.serial = q.value(0).toInt();
        r.invoice = q.value(1).toInt();
        r.area = q.value(2).toInt();
        r.customer = q.value(3).toInt();
        r.name = q.value(4).toString();
        // A NULL LedgerSno means the LEFT JOIN found no own ledger row; ledger is then false and
        // the NULL figures read as 0.
        r.ledger = !q.value(7).isNull();
        r.billTot = q.value(8).toDouble();
        r.credit = q.value(9).toDouble();
        r.debit = q.value(10).toDouble();
        r.balance = q.value(11).toDouble();
        out << r;
    }
    return out;
}

bool AnyRecoveryInvoice(const data::Database& db, const DebtorCriteria& c) {
    if (c.areas.isEmpty())
        return false;
    const Statement s = selection(c);
    // Wrapping the selection in SELECT 1 ... LIMIT 1 lets the database stop at the first row
    // instead of numbering the whole range. The answer is whether db.value returns a valid
    // variant.
    return db.value(QStringLiteral("SELECT 1 FROM (%1) x LIMIT 1").arg(s.sql), s.values).isValid();
}

QByteArray RecoverySlipText(const TextFormHeading& h, const DebtorCriteria& c, const QList<RecoveryInvoice>& invoices) {
    LinePrinter p;
    heading(p, h);
    title(p, QStringLiteral("R E C O V E R Y   S L I P"));
    p.line(QStringLiteral("From Inv No: %1      To Inv No : %2").arg(c.invoiceFrom).arg(c.invoiceTo));
    p.line(dated(h.today));
    p.wrapped(QStringLiteral("AREAS SELECTED : "), PrinterSafe(c.areaText()), platform::text_forms::kPrinterColumns);
    p.line(kRule);
    p.column(1).text(QStringLiteral("S#")).column(5).text(QStringLiteral("AREA")).column(11).text(QStringLiteral("CODE"))
        .column(18).text(QStringLiteral("CUSTOMER NAME")).column(53).text(QStringLiteral("INV"))
        .column(60).text(QStringLiteral("CURR.AMT")).column(70).text(QStringLiteral("BALANCE"))
        .column(80).text(QStringLiteral("RECOVERY")).column(92).text(QStringLiteral("TOT.BAL"))
        .column(105).text(QStringLiteral("RECOVERY & RETURN")).endLine();
    p.line(kRule);
    double credit = 0, balance = 0;
    for (const RecoveryInvoice& r : invoices) {
        // Only open invoices print (an own ledger row and a balance above 0). Skipped invoices
        // still used up their serial, so the S# column can jump, e.g. 1, 2, 5.
        if (!r.open())
            continue;
        // The name fills the column between the two rules, never past them.
        p.column(1).text(QString::number(r.serial)).column(5).text(QString::number(r.area)).column(10)
            .text(QString::number(r.customer)).column(16).text(QStringLiteral("|")).column(18)
            .text(PrinterSafe(r.name).toUpper().left(33)).column(51).text(QStringLiteral("|")).column(52)
            .text(QString::number(r.invoice));
        // The four figures end at columns 67, 77, 86 and 98: BillTot, Credit, their difference
        // (BillTot 1000 and Credit 400 give 600.00) and the ledger row's Balance.
        endingAt(p, 67, platform::text_forms::Fixed2(r.billTot));
        endingAt(p, 77, platform::text_forms::Fixed2(r.credit));
        endingAt(p, 86, platform::text_forms::Fixed2(r.billTot - r.credit));
        endingAt(p, 98, platform::text_forms::Fixed2(r.balance));
        // The closing bar goes at column 100, or one blank after a figure that ran past it.
        p.column(std::max(100, p.currentColumn() + 1)).text(QStringLiteral("|")).endLine();
        p.line(kRule);
        // The totals add only the printed rows, so skipped invoices never reach the Total line.
        credit += r.credit;
        balance += r.balance;
    }
    p.text(QStringLiteral("Total:"));
    endingAt(p, 77, platform::text_forms::Fixed2(credit));
    endingAt(p, 98, platform::text_forms::Fixed2(balance));
    p.endLine();
    blankLines(p, h.blankLines);
    return p.bytes();
}

int WriteRecoverySummary(const data::Database& db, const QString& ws, const DebtorCriteria& c, bool general) {
    int rows = 0;
    db.transaction([&] {
        db.run(QStringLiteral("DELETE FROM SaleSummary WHERE CompN = ?"), {ws});
        // With no areas the old rows are still deleted and 0 is returned.
        if (c.areas.isEmpty())
            return;
        // The CompN mark sits in the SELECT list ahead of the selection's own marks, so ws binds
        // first and s.values follow. Profit holds the area id and Rec the ledger Debit. The filter
        // (LedgerSno set, Balance > 0) matches RecoveryInvoice::open. latest is 1 on each
        // customer's highest-numbered open invoice: Balance 1500, Debit 200 and BillTot 700 give
        // PrevB 1000.
        const Statement s = selection(c);
        // Previous and total balance only on each customer's latest open invoice.
        rows += db.run(QStringLiteral("INSERT INTO SaleSummary (SNO, Profit, CID, Name, Address, Invno, BillTot, Rec, "
                                      "PrevB, TotB, CompN) "
                                      "SELECT n, AID, CID, Name, Address, InvNo, BillTot, Debit, "
                                      "CASE WHEN latest = 1 THEN Balance + Debit - BillTot ELSE 0 END, "
                                      "CASE WHEN latest = 1 THEN CustBalance ELSE 0 END, ? "
                                      "FROM (SELECT s.*, ROW_NUMBER() OVER (PARTITION BY s.CID ORDER BY s.n DESC) AS latest "
                                      "FROM (%1) s WHERE s.LedgerSno IS NOT NULL AND s.Balance > 0) t")
                           .arg(s.sql),
                       QVariantList{ws} + s.values)
                    .numRowsAffected();
        // The count runs on over every selected invoice, listed or not. The customers
        // already listed are an anti-join the servers hash: NOT IN over a set larger than
        // PostgreSQL's work memory became a scan of the set per customer.
        const int selected = db.value(QStringLiteral("SELECT count(*) FROM (%1) s").arg(s.sql), s.values).toInt();
        // Customer rows take SNO after the count of all selected invoices: with 120 selected, the
        // lowest CID gets 121. The values bind in mark order: selected, ws, the area ids, then ws
        // again for NOT EXISTS. NOT EXISTS skips customers the first insert already wrote. Only
        // the slip requires a balance above 5. Invno, BillTot, Rec and PrevB are 0, and TotB is
        // the customer's balance.
        rows += db.run(QStringLiteral("INSERT INTO SaleSummary (SNO, Profit, CID, Name, Address, Invno, BillTot, Rec, "
                                      "PrevB, TotB, CompN) "
                                      "SELECT ? + ROW_NUMBER() OVER (ORDER BY c.CID), c.AID, c.CID, c.Name, c.Address, "
                                      "0, 0, 0, 0, c.Balance, ? FROM Customer c "
                                      "WHERE c.AID IN (%1) AND c.Typ <> 0 %2 AND NOT EXISTS "
                                      "(SELECT 1 FROM SaleSummary x WHERE x.CompN = ? AND x.CID = c.CID)")
                           .arg(placeholders(int(c.areas.size())),
                                general ? QString() : QStringLiteral("AND c.Balance > 5")),
                       QVariantList{selected, ws} + areaValues(c) + QVariantList{ws})
                    .numRowsAffected();
    });
    return rows;
}

PreparedReport RecoverySlipReport(const QString& ws, const DebtorCriteria& c, const QDate& today) {
    // Profit carries the area id, so rows group by area and then by SNO. The LEFT JOIN leaves
    // ArName NULL for an id without an Area row.
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptRecovery")),
                       QStringLiteral("SELECT s.Profit AS \"Profit\", a.Name AS \"ArName\", s.SNO AS \"SNO\", "
                                      "s.CID AS \"CID\", s.Name AS \"Name\", s.Invno AS \"Invno\", s.BillTot AS \"BillTot\", "
                                      "s.Rec AS \"Rec\", s.PrevB AS \"PrevB\", s.TotB AS \"TotB\" "
                                      "FROM SaleSummary s LEFT JOIN Area a ON a.AID = s.Profit "
                                      "WHERE s.CompN = ? ORDER BY s.Profit, s.SNO"),
                       {ws}};
    out.report->setCaption(QStringLiteral("LbRange"),
                           QStringLiteral("From Inv No: %1      To Inv No : %2").arg(c.invoiceFrom).arg(c.invoiceTo));
    // QLocale::c() keeps the month abbreviation in English, whatever the system locale.
    out.report->setCaption(QStringLiteral("LbDate"), QStringLiteral("Reporting Date : ") +
                                                         QLocale::c().toString(today, QStringLiteral("dd-MMM-yyyy")));
    return out;
}

PreparedReport RecoveryGeneralReport(const QString& ws, const DebtorCriteria& c) {
    // Only rows with TotB above 5 appear. TotB is 0 on all but a customer's latest open invoice,
    // and customers with invoices get no no-invoice row. So each customer gives at most one row
    // here.
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptAreaDebitGen")),
                       QStringLiteral("SELECT CID AS \"CID\", Name AS \"Name\", Address AS \"address\", BillTot AS \"BillTot\", "
                                      "Rec AS \"Rec\", PrevB AS \"PrevB\", TotB AS \"TotB\" FROM SaleSummary "
                                      "WHERE CompN = ? AND TotB > 5 ORDER BY Address, SNO"),
                       {ws}};
    out.report->setCaption(QStringLiteral("LbAreas"), QStringLiteral("SELECTED AREAS : ") + c.areaText());
    return out;
}

QList<Debtor> Debtors(const data::Database& db, const DebtorCriteria& c) {
    QList<Debtor> out;
    if (c.areas.isEmpty())
        return out;
    // The areas bind before the range because the IN list comes first in the SQL. Rows sort by CID
    // first, so AID and Name order only within equal CIDs.
    QSqlQuery q = db.run(QStringLiteral("SELECT c.CID, c.Name, c.Address, c.Balance FROM Customer c "
                                        "WHERE c.Balance > 0 AND c.AID IN (%1) AND NOT EXISTS (SELECT 1 FROM InvM m "
                                        "WHERE m.CID = c.CID AND m.InvNo >= ? AND m.InvNo <= ?) "
                                        "ORDER BY c.CID, c.AID, c.Name")
                             .arg(placeholders(int(c.areas.size()))),
                         areaValues(c) + QVariantList{c.invoiceFrom, c.invoiceTo});
    while (q.next())
        out << Debtor{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()};
    return out;
}

QByteArray DebtorListText(const TextFormHeading& h, const DebtorCriteria& c, const QList<Debtor>& debtors) {
    LinePrinter p;
    heading(p, h);
    title(p, QStringLiteral("D E B I T E R 'S  L I S T"));
    p.line(dated(h.today));
    p.wrapped(QStringLiteral("AREAS SELECTED : "), PrinterSafe(c.areaText()), platform::text_forms::kPrinterColumns);
    p.line(kRule);
    p.column(1).text(QStringLiteral("S#")).column(8).text(QStringLiteral("C.CODE")).column(16)
        .text(QStringLiteral("CUSTOMER NAME")).column(40).text(QStringLiteral("ADDRESS")).column(90)
        .text(QStringLiteral("BALANCE")).column(101).text(QStringLiteral("RECOVERY")).column(114)
        .text(QStringLiteral("REMARKS")).endLine();
    p.line(kRule);
    double total = 0;
    int serial = 0;
    for (const Debtor& d : debtors) {
        // Serials count from 1 in list order. Names are cut to 24 characters and addresses to 33,
        // keeping them within columns 16 to 72, clear of the balance that ends at 95.
        p.column(1).text(QString::number(++serial)).column(8).text(QString::number(d.customer)).column(16)
            .text(PrinterSafe(d.name).toUpper().left(24)).column(40).text(PrinterSafe(d.address).left(33));
        endingAt(p, 95, platform::text_forms::Fixed2(d.balance));
        // Two bars frame the empty RECOVERY and REMARKS space. The first moves right of 97 only
        // when a wide balance reaches it.
        p.column(std::max(97, p.currentColumn() + 1)).text(QStringLiteral("|")).column(110).text(QStringLiteral("|")).endLine();
        p.line(kRule);
        total += d.balance;
    }
    p.text(QStringLiteral("Total Balance :"));
    endingAt(p, 95, platform::text_forms::Fixed2(total));
    p.endLine();
    blankLines(p, h.blankLines);
    return p.bytes();
}

void WriteDebtorList(const data::Database& db, const QString& ws, const QList<Debtor>& debtors) {
    db.transaction([&] {
        // The workstation's old General rows go first, so afterwards the table holds only this
        // list for it; an empty list leaves none.
        db.run(QStringLiteral("DELETE FROM General WHERE CompN = ?"), {ws});
        data::BatchInserter rows(db, QStringLiteral("General"),
                                 {QStringLiteral("SNO"), QStringLiteral("Des"), QStringLiteral("Detail"),
                                  QStringLiteral("A1"), QStringLiteral("CompN")});
        for (const Debtor& d : debtors)
            rows.add({d.customer, d.name, d.address, d.balance, ws});
        // flush runs inside the transaction, so whatever it writes shares the transaction with the
        // delete.
        rows.flush();
    });
}

PreparedReport DebtorListReport(const QString& ws, const DebtorCriteria& c) {
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptAreaDebit")),
                       QStringLiteral("SELECT SNO AS \"SNO\", Des AS \"Des\", Detail AS \"Detail\", A1 AS \"Balance\" "
                                      "FROM General WHERE CompN = ? ORDER BY Detail, SNO"),
                       {ws}};
    out.report->setCaption(QStringLiteral("LbAreas"), QStringLiteral("SELECTED AREAS : ") + c.areaText());
    return out;
}

Statement DebtorListStatement(const QString& ws) {
    return {QStringLiteral("SELECT SNO AS \"SNO\", Des AS \"Des\", Detail AS \"Detail\", A1 AS \"Balance\" "
                           "FROM General WHERE CompN = ? ORDER BY SNO"),
            {ws}};
}

// With withInvoices, a ledger row counts when its Debit is nonzero and its BillTot is 0 or more;
// without it, only rows with BillTot 0 count. Rows sort by date, customer, then SNO. The values
// bind salesman, from, to in mark order.
Statement CashReceivedStatement(const CashReceivedCriteria& c) {
    // The area is the customer's own (left joined, so a customer without one still counts).
    return {QStringLiteral("SELECT ca.Dat AS \"Dat\", c.CID AS \"CID\", c.Name AS \"Name\", a.Name AS \"ArName\", "
                           "ca.Details AS \"Details\", ca.USR AS \"USR\", ca.Debit AS \"Net\" "
                           "FROM CustAcc ca JOIN Customer c ON c.CID = ca.CID LEFT JOIN Area a ON a.AID = c.AID "
                           "WHERE ca.SMID = ? AND ca.Dat >= ? AND ca.Dat <= ? AND %1 ORDER BY ca.Dat, ca.CID, ca.SNO")
                .arg(c.withInvoices ? QStringLiteral("((ca.BillTot > 0 AND ca.Debit <> 0) OR (ca.BillTot = 0 AND ca.Debit <> 0))")
                                    : QStringLiteral("(ca.BillTot = 0 AND ca.Debit <> 0)")),
            {c.salesman, c.from, c.to}};
}

PreparedReport CashReceivedReport(const CashReceivedCriteria& c) {
    const Statement s = CashReceivedStatement(c);
    PreparedReport out{std::make_unique<platform::report::PageReport>(QStringLiteral("rptSMCash")), s.sql, s.values};
    out.report->setCaption(QStringLiteral("LbSalesman"), QStringLiteral("Salman : ") + c.salesmanText);
    out.report->setCaption(QStringLiteral("LbDates"), QStringLiteral("From : %1  To : %2")
                                                          .arg(c.from.toString(QStringLiteral("dd/MM/yyyy")),
                                                               c.to.toString(QStringLiteral("dd/MM/yyyy"))));
    return out;
}

} // namespace quilla::distribution
