/*
 * Builds the SQL and the page layout for each report of the "General" tab from a GeneralCriteria.
 * GeneralStatement picks a query builder by type: cashLedger, saleStatement, the shared
 * CompanySaleStatement or dailyList. Each returns a Statement whose values follow the order of its
 * placeholders. GeneralReport opens the layout that layoutOf names and fills the heading captions.
 * Every layout gets the period and the printing date; a daily list then gets its own titles and
 * column visibility, and the other types get the subject line from subject. GeneralFrames tells
 * the tab which criteria frames each type needs, so the ids read here are the ones the tab asked
 * for.
 */
#include "distribution/general_reports.h"

#include "data/lookups.h"
#include "data/schema.h"
#include "platform/formatting.h"

namespace quilla::distribution {

namespace {

using Type = GeneralReportType;

// The name part of a list item "id      name".
QString itemName(const Choice& choice) {
    // Finds the separator between id and name. With none, the whole text is taken as the name;
    // otherwise the text from the separator on is trimmed of surrounding whitespace.
    const int at = choice.text.indexOf(QLatin1String(data::kListSeparator));
    return at < 0 ? choice.text.trimmed() : choice.text.mid(at).trimmed();
}

// One query serves all three ledgers: only the extra join, the filter and one extra column change
// with the type. Values are bound in placeholder order, the period first and then the one id the
// filter names. The join text has no placeholder, so placing it before WHERE does not shift the
// binding.
Statement cashLedger(const GeneralCriteria& c) {
    Statement st;
    st.values << c.from << c.to;
    QString joins, condition, extra;
    switch (c.type) {
    case Type::AreaCashLedger:
        // Everything booked to the area's customers that is not a return.
        joins = QStringLiteral("JOIN Area ar ON ar.AID = cu.AID");
        condition = QStringLiteral("ar.AID = ? AND a.Loc = 0");
        st.values << c.area.id;
        break;
    case Type::CustomerCashLedger:
        // The customer and salesman ledgers keep only rows with a debit above zero. The area
        // ledger filters on Loc instead, so it also keeps rows without a debit.
        condition = QStringLiteral("a.CID = ? AND a.Debit > 0");
        st.values << c.customer.id;
        break;
    // GeneralStatement sends only the three ledger types here, so the default is reached by
    // SalesmanCashLedger.
    default:
        joins = QStringLiteral("JOIN Salesman sm ON sm.SMID = a.SMID");
        condition = QStringLiteral("sm.SMID = ? AND a.Debit > 0");
        // Only the salesman ledger adds the customer id column, because its rows can belong to
        // different customers.
        extra = QStringLiteral(", a.CID AS \"CID\"");
        st.values << c.salesman.id;
        break;
    }
    // By date, then entry number (the order within a day); a row without an entry number
    // sorts first in its day on both servers.
    st.sql = QStringLiteral("SELECT a.Entry AS \"Entry\", a.Dat AS \"Dat\", a.Details AS \"Details\", a.Debit AS \"Debit\"%1 "
                            "FROM Customer cu JOIN CustAcc a ON a.CID = cu.CID %2 "
                            "WHERE a.Dat >= ? AND a.Dat <= ? AND %3 ORDER BY a.Dat, COALESCE(a.Entry, 0), a.CID, a.SNO")
                 .arg(extra, joins, condition);
    return st;
}

// Sums the QSandRSummary view's quantities per item and price for one subject over the period.
// Grouping by Code, Name and TP puts an item sold at two prices on two rows. Example: Qty 10 and
// Ret 3 at TP 5 give SalVal 50, RetVal 15, NetQty 7 and NetSV 35.
Statement saleStatement(const GeneralCriteria& c) {
    Statement st;
    st.values << c.from << c.to;
    QString condition;
    switch (c.type) {
    case Type::AreaCompanyStatement:
        // The area/company statement binds two ids after the period, area then company, matching
        // the order of the placeholders in its filter.
        condition = QStringLiteral("AID = ? AND cmp = ?");
        st.values << c.area.id << c.company.id;
        break;
    case Type::CustomerStatement:
        condition = QStringLiteral("CID = ?");
        st.values << c.customer.id;
        break;
    // GeneralStatement sends only the three statement types here, so the default is reached by
    // SalesmanStatement.
    default:
        condition = QStringLiteral("SMID = ?");
        st.values << c.salesman.id;
        break;
    }
    // Returned quantities are positive in the view, so the net sale is sale less return.
    st.sql = QStringLiteral("SELECT Name AS \"Name\", TP AS \"TP\", SUM(Qty) AS \"Qt\", SUM(Bon) AS \"Bn\", "
                            "SUM(Qty) * TP AS \"SalVal\", SUM(Ret) AS \"RT\", SUM(BRet) AS \"Brt\", "
                            "SUM(Ret) * TP AS \"RetVal\", SUM(Qty) - SUM(Ret) AS \"NetQty\", "
                            "(SUM(Qty) - SUM(Ret)) * TP AS \"NetSV\" FROM QSandRSummary "
                            "WHERE dat >= ? AND dat <= ? AND %1 GROUP BY Code, Name, TP ORDER BY Name, Code")
                 .arg(condition);
    return st;
}

// Builds the document list that DailyKind asks for. All three kinds share the column names Dat,
// Doc, Party, Details, Gross, Disc and Net, so the one rptDailySales layout prints any of them.
Statement dailyList(const GeneralCriteria& c) {
    Statement st;
    st.values << c.from << c.to;
    switch (c.daily) {
    // The documents of QInvSaleRetSum read straight from their tables: the view also works
    // out every document's profit, which this list does not print.
    case DailyKind::Sale:
        // A sale's discount column comes from the shared InvoiceDiscountSql expression. Through
        // the LEFT JOIN, an invoice whose customer is missing from Customer is still listed, with
        // an empty party.
        st.sql = QStringLiteral("SELECT m.Dat AS \"Dat\", m.InvNo AS \"Doc\", c.Name AS \"Party\", m.USR AS \"Details\", "
                                "m.Total AS \"Gross\", %1 AS \"Disc\", m.Net AS \"Net\" FROM InvM m "
                                "LEFT JOIN Customer c ON c.CID = m.CID WHERE m.Dat >= ? AND m.Dat <= ? ORDER BY m.Dat, m.InvNo")
                     .arg(data::InvoiceDiscountSql());
        break;
    case DailyKind::Return:
        // A return's amount is its lines' net; only the period's returns are summed.
        st.values << c.from << c.to;
        st.sql = QStringLiteral("SELECT r.Dat AS \"Dat\", r.InvNo AS \"Doc\", c.Name AS \"Party\", r.USR AS \"Details\", "
                                "COALESCE(t.Net, 0) AS \"Gross\", 0 AS \"Disc\", COALESCE(t.Net, 0) AS \"Net\" FROM InvR r "
                                "LEFT JOIN (SELECT l.InvNo, SUM(l.Net) AS Net FROM InvoiceR l JOIN InvR h ON h.InvNo = l.InvNo "
                                "WHERE h.Dat >= ? AND h.Dat <= ? GROUP BY l.InvNo) t ON t.InvNo = r.InvNo "
                                "LEFT JOIN Customer c ON c.CID = r.CID WHERE r.Dat >= ? AND r.Dat <= ? ORDER BY r.Dat, r.InvNo");
        break;
    case DailyKind::Expenses:
        // The party is the head's name from ExpHead. When the head is not found, it falls back to
        // the name kept on the expense row.
        st.sql = QStringLiteral("SELECT e.Dat AS \"Dat\", e.SNO AS \"Doc\", COALESCE(h.HName, e.HName) AS \"Party\", "
                                "e.Details AS \"Details\", e.Amount AS \"Gross\", 0 AS \"Disc\", e.Amount AS \"Net\" "
                                "FROM Exp e LEFT JOIN ExpHead h ON h.EHead = e.EHead "
                                "WHERE e.Dat >= ? AND e.Dat <= ? ORDER BY e.Dat, e.SNO");
        break;
    }
    return st;
}

// Maps each type to its layout name. DailySales, and any value outside the listed ones, falls
// through to rptDailySales.
QString layoutOf(Type type) {
    switch (type) {
    case Type::AreaCashLedger:
    case Type::CustomerCashLedger:
    case Type::SalesmanCashLedger:
        return QStringLiteral("rptLedger");
    case Type::AreaCompanyStatement:
    case Type::CustomerStatement:
    case Type::SalesmanStatement:
        return QStringLiteral("rptSaleStatement");
    case Type::CompanyStatement:
        return QStringLiteral("rptCompSaleState");
    case Type::DailySales:
        break;
    }
    return QStringLiteral("rptDailySales");
}

// The caption and value of the heading's first line.
std::pair<QString, QString> subject(const GeneralCriteria& c) {
    // Customer headings show the whole list text, id included, while area, salesman and company
    // headings show only the name through itemName. DailySales gets an empty pair, but
    // GeneralReport returns before asking for it.
    switch (c.type) {
    case Type::AreaCashLedger:
    case Type::AreaCompanyStatement:
        return {QStringLiteral("Area          :"), itemName(c.area)};
    case Type::CustomerCashLedger:
        return {QStringLiteral("Customer : "), c.customer.text};
    case Type::CustomerStatement:
        return {QStringLiteral("Customer  :"), c.customer.text};
    case Type::SalesmanCashLedger:
        return {QStringLiteral("Salesman : "), itemName(c.salesman)};
    case Type::SalesmanStatement:
        return {QStringLiteral("Salesman  :"), itemName(c.salesman)};
    case Type::CompanyStatement:
        return {QStringLiteral("Company          :"), itemName(c.company)};
    case Type::DailySales:
        break;
    }
    return {};
}

void dailyHeadings(platform::report::PageReport& report, DailyKind kind) {
    const bool sale = kind == DailyKind::Sale;
    const bool expenses = kind == DailyKind::Expenses;
    // For example, a Return list gets the title DAILY SALE RETURNS, Return # over the document
    // column, Customer as the party caption and User over details.
    report.setCaption(QStringLiteral("LbTitle"), sale ? QStringLiteral("DAILY SALES")
                                                 : expenses ? QStringLiteral("DAILY EXPENSES")
                                                            : QStringLiteral("DAILY SALE RETURNS"));
    report.setCaption(QStringLiteral("CapDoc"), expenses ? QStringLiteral("No.") : sale ? QStringLiteral("Inv #")
                                                                                       : QStringLiteral("Return #"));
    report.setCaption(QStringLiteral("CapParty"), expenses ? QStringLiteral("Expense Head") : QStringLiteral("Customer"));
    report.setCaption(QStringLiteral("CapDetails"), expenses ? QStringLiteral("Details") : QStringLiteral("User"));
    report.setCaption(QStringLiteral("CapNet"), expenses ? QStringLiteral("Amount") : QStringLiteral("Net Amount"));
    // Only a sale has a gross amount and a discount apart from its net.
    for (const char* item : {"CapGross", "CapDisc", "TxtGross", "TxtDisc", "SumDayGross", "SumDayDisc", "SumGross", "SumDisc"})
        report.setVisible(QLatin1String(item), sale);
}

} // namespace

// Gives the frames in the order the tab lays them out. AreaCompanyStatement is the only type
// needing two, and DailySales needs none, so the tab shows no frame for it.
QList<GeneralFrame> GeneralFrames(GeneralReportType type) {
    switch (type) {
    case Type::AreaCashLedger:
        return {GeneralFrame::Area};
    case Type::AreaCompanyStatement:
        return {GeneralFrame::Area, GeneralFrame::Company};
    case Type::CompanyStatement:
        return {GeneralFrame::Company};
    case Type::CustomerCashLedger:
    case Type::CustomerStatement:
        return {GeneralFrame::Customer};
    case Type::SalesmanCashLedger:
    case Type::SalesmanStatement:
        return {GeneralFrame::Salesman};
    case Type::DailySales:
        break;
    }
    return {};
}

Statement GeneralStatement(const GeneralCriteria& c) {
    switch (c.type) {
    case Type::AreaCashLedger:
    case Type::CustomerCashLedger:
    case Type::SalesmanCashLedger:
        return cashLedger(c);
    case Type::AreaCompanyStatement:
    case Type::CustomerStatement:
    case Type::SalesmanStatement:
        return saleStatement(c);
    case Type::CompanyStatement:
        // The company statement reuses CompanySaleStatement with just the period and the company
        // id, so its SQL is shared rather than built here.
        return CompanySaleStatement(c.from, c.to, c.company.id);
    case Type::DailySales:
        break;
    }
    // DailySales, and any value not listed, goes to dailyList, which reads c.daily to choose the
    // kind of document.
    return dailyList(c);
}

PreparedReport GeneralReport(const GeneralCriteria& c, const QDate& today) {
    const Statement st = GeneralStatement(c);
    // The PreparedReport owns the page report and carries the statement's SQL and values alongside
    // it, ready for the query to be run.
    PreparedReport out{std::make_unique<platform::report::PageReport>(layoutOf(c.type)), st.sql, st.values};
    platform::report::PageReport& r = *out.report;
    const QString pattern = QStringLiteral("dd-MMM-yyyy");
    r.setCaption(QStringLiteral("LbFromValue"), platform::FormatDate(c.from, pattern));
    r.setCaption(QStringLiteral("LbToValue"), platform::FormatDate(c.to, pattern));
    r.setCaption(QStringLiteral("LbPrintDate"), platform::FormatDate(today, pattern));
    if (c.type == Type::DailySales) {
        dailyHeadings(r, c.daily);
        // The daily layouts have no subject line, so they return before the subject and company
        // captions are set.
        return out;
    }
    const auto [caption, value] = subject(c);
    r.setCaption(QStringLiteral("LbCaption"), caption);
    r.setCaption(QStringLiteral("LbValue"), value);
    // Customer and salesman statements blank both company labels of rptSaleStatement, which they
    // share with the area/company statement. The ledgers and the company statement leave those
    // labels as their layouts have them.
    if (c.type == Type::CustomerStatement || c.type == Type::SalesmanStatement) {
        r.setCaption(QStringLiteral("LbCompanyCaption"), QString());
        r.setCaption(QStringLiteral("LbCompany"), QString());
    } else if (c.type == Type::AreaCompanyStatement) {
        r.setCaption(QStringLiteral("LbCompany"), itemName(c.company));
    }
    return out;
}

} // namespace quilla::distribution
