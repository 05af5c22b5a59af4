/*
 * Declares the tables the program reads and writes as TableDef values. A compact column spec
 * string is parsed into ColumnDefs, and comma lists are split into key column lists. buildTables
 * assembles each table's columns, primary key, unique keys and plain indexes, which EnsureSchema
 * turns into CREATE TABLE, ALTER TABLE and CREATE INDEX statements. SchemaTables keeps the list in
 * a function-local static, so it is built on first use and shared by every later call.
 */
#include "data/schema.h"

#include <QHash>

namespace quilla::data {

namespace {

// "Name K, Name K, ..." with K one of I (integer), A (amount or quantity), T (text),
// D (date), F (flag), P (picture).
std::vector<ColumnDef> columns(const char* spec) {
    // Only the first character of a kind is looked up, so each spec letter maps one to one onto a
    // ColumnKind.
    static const QHash<QChar, ColumnKind> kinds{
        {QLatin1Char('I'), ColumnKind::Integer}, {QLatin1Char('A'), ColumnKind::Amount},
        {QLatin1Char('T'), ColumnKind::Text},    {QLatin1Char('D'), ColumnKind::Date},
        {QLatin1Char('F'), ColumnKind::Flag},    {QLatin1Char('P'), ColumnKind::Picture}};
    std::vector<ColumnDef> out;
    // For example, "InvNo I, Dat D" splits into "InvNo I" and " Dat D"; simplified() strips the
    // leading space before the name and kind are split apart.
    const QStringList parts = QString::fromLatin1(spec).split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QStringList nameKind = part.simplified().split(QLatin1Char(' '));
        // Q_ASSERT checks the spec only in debug builds; release builds take each entry as
        // written.
        Q_ASSERT(nameKind.size() == 2 && kinds.contains(nameKind[1].at(0)));
        out.push_back({nameKind[0], kinds.value(nameKind[1].at(0))});
    }
    return out;
}

// Unlike columns(), nothing is trimmed, so key lists are written without spaces: "CID,Dat,InvNo"
// gives three names, and an empty string gives no columns.
QStringList cols(const char* list) {
    return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Arsale's grid has five item columns, then A1 to A60 and B1 to B60 (one pair per area number, see
// RT's AreaNo), then six totals and CompN: 132 columns in all.
std::vector<ColumnDef> areaSaleGrid() {
    std::vector<ColumnDef> out = columns("Code T, Name T, TP A, STP A, Cost A");
    for (int i = 1; i <= 60; ++i)
        out.push_back({QStringLiteral("A%1").arg(i), ColumnKind::Amount});
    for (int i = 1; i <= 60; ++i)
        out.push_back({QStringLiteral("B%1").arg(i), ColumnKind::Amount});
    for (const ColumnDef& c : columns("TPTotal A, TPTotalP A, STPTotal A, STPTotalP A, "
                                      "costTotal A, costTotalP A, CompN T"))
        out.push_back(c);
    return out;
}

// Each TableDef lists, in order, the name, its columns, the primary key, further unique keys and
// plain indexes; {} leaves one empty. Tables are created and checked in this vector's order.
std::vector<TableDef> buildTables() {
    std::vector<TableDef> t;
    // Sale documents, written by the point-of-sale program.
    t.push_back({"InvM",
                 columns("InvNo I, Dat D, INVTIME T, CID I, SMID I, SRID I, TAr I, Total A, "
                         "Disc A, DiscType I, Net A, Rec A, Returned A, txt T, RefNo T, USR T, "
                         "CompN T"),
                 // A customer's invoices by date: statements and the search for the sale a
                 // return undoes walk them from a date back.
                 cols("InvNo"), {}, {cols("Dat"), cols("CID,Dat,InvNo"), cols("SMID"), cols("TAr")}});
    t.push_back({"Invoice",
                 columns("InvNo I, SNO I, Code T, Name T, Batch T, STP A, Cost A, Qty A, Unt A, "
                         "Pack A, Bon A, Disc A, Stax A, Net A, Profit A, SaleType T"),
                 // An item's lines with their invoice: whether an invoice has the item is
                 // one probe (the search for the sale a return undoes asks it often).
                 cols("InvNo,SNO"), {}, {cols("Code,InvNo")}});
    t.push_back({"InvR", columns("InvNo I, Dat D, CID I, SMID I, SRID I, TAr I, USR T, CompN T"),
                 cols("InvNo"), {}, {cols("Dat"), cols("CID")}});
    t.push_back({"InvoiceR",
                 columns("InvNo I, SNO I, Code T, Name T, Batch T, STP A, TP A, Cost A, Qty A, "
                         "Unt A, Bon A, Disc A, Stax A, Net A, Profit A"),
                 cols("InvNo,SNO"), {}, {cols("Code")}});
    // Purchase documents.
    t.push_back({"PurchM", columns("CRD I, Dat D, SID I, RefNo T, Builty T, Transport T"),
                 cols("CRD"), {}, {cols("Dat"), cols("SID")}});
    t.push_back({"Purchase",
                 columns("CRD I, SNO I, Code T, Name T, Retail A, CDisc A, TP A, STP A, Cost A, "
                         "Qty A, UNT A, Bon A, Disc A, Stax A, Net A"),
                 cols("CRD,SNO"), {}, {cols("Code")}});
    t.push_back({"PRetM", columns("CRD I, Dat D, SID I"), cols("CRD"), {},
                 {cols("Dat"), cols("SID")}});
    t.push_back({"PReturn",
                 columns("CRD I, SNO I, Code T, Name T, TP A, STP A, Cost A, Qty A, Bon A, "
                         "Disc A, Stax A, Net A"),
                 cols("CRD,SNO"), {}, {cols("Code")}});
    // Other stock movements.
    t.push_back({"TransIn", columns("RefNo I, Dat D, ORG T, Code T, Name T, Qty A, Bon A"), {}, {},
                 {cols("RefNo"), cols("Code"), cols("Dat")}});
    // Neither transfer table has a key: RefNo is only indexed, so several rows may share a
    // reference.
    t.push_back({"TransOut", columns("RefNo I, Dat D, Typ T, Code T, Name T, Qty A, Bon A"), {},
                 {}, {cols("RefNo"), cols("Code"), cols("Dat")}});
    t.push_back({"CrossSale", columns("InvNo I, Dat D, Code T, Qty A, LUnit A"), {}, {},
                 {cols("InvNo"), cols("Code")}});
    t.push_back({"CrossPurch", columns("Crd I, Dat D, Code T, Qty A, LUnit A"), {}, {},
                 {cols("Crd"), cols("Code")}});
    // The register has no key, so nothing stops a batch from appearing more than once; the ExpDate
    // index serves the date range the near-expiry statement filters on.
    t.push_back({"BatchExpiry",
                 columns("SNO I, Code T, Batch T, ExpDate D, Qty A, Bon A, TP A, STP A, Retail A"),
                 {}, {}, {cols("Code,Batch"), cols("ExpDate")}});
    // Parties and their ledgers.
    t.push_back({"Customer",
                 columns("CID I, Name T, Address T, Contact T, AID I, RID I, Balance A, Typ I, "
                         "RegNo T"),
                 cols("CID"), {}, {cols("AID"), cols("Name")}});
    // There is no primary key, but CID with SNO is unique, so an SNO may repeat across customers
    // but not within one customer's ledger.
    t.push_back({"CustAcc",
                 columns("SNO I, CID I, Dat D, Entry I, Details T, RefNo I, BillTot A, Credit A, "
                         "Debit A, Ret A, Balance A, Loc I, SMID I, USR T, CompN T, RNDT T"),
                 {}, {cols("CID,SNO")}, {cols("RefNo"), cols("Dat")}});
    t.push_back({"Supplier", columns("SID I, Name T, Address T, Contact T, Balance A"),
                 cols("SID"), {}, {}});
    // Same shape for suppliers: SID with SNO is unique.
    t.push_back({"SuppAcc",
                 columns("SNO I, SID I, Dat D, Entry I, Details T, RefNo I, BillTot A, Credit A, "
                         "Debit A, Ret A, Balance A, Loc I, USR T"),
                 {}, {cols("SID,SNO")}, {cols("RefNo"), cols("Dat")}});
    t.push_back({"Area", columns("AID I, RID I, Name T, Seq I, ShortName T"), cols("AID"), {}, {}});
    t.push_back({"Regn", columns("RID I, Name T, Details T"), cols("RID"), {}, {}});
    t.push_back({"Company", columns("ID I, Name T, Address T"), cols("ID"), {}, {}});
    t.push_back({"Salesman", columns("SMID I, Name T, Contact T"), cols("SMID"), {}, {}});
    // Code: the representative's short code, which the representative search matches.
    t.push_back({"SRep", columns("SRID I, Name T, Contact T, Code T"), cols("SRID"), {}, {}});
    // Stock.
    t.push_back({"Stock",
                 columns("SNO I, Code T, Name T, cmp I, Grp T, Pack A, Qty A, Bonus A, OpQty A, "
                         "OpBonus A, OpUnit A, Batch T, Cost A, TP A, STP A, Retail A, Stax A, "
                         "Location T, ISNA F"),
                 cols("Code"), {}, {cols("cmp"), cols("Name")}});
    // System tables.
    t.push_back({"usr", columns("UID I, Name T, Details T, PW T"), cols("UID"), {}, {}});
    // The composite key allows one row of rights per user and section.
    t.push_back({"UsrRight", columns("UID I, Sect I, Edt F, Dlt F, Rpt F, SV F"),
                 cols("UID,Sect"), {}, {}});
    t.push_back({"Info",
                 columns("Nbr I, Des T, Valu T, Valu2 T, Details T, Picture P, FileLength I"),
                 cols("Nbr"), {}, {}});
    t.push_back({"warranty", columns("sno I, txt T"), cols("sno"), {}, {}});
    t.push_back({"DefaultPrinter", columns("SNO I, PrinterName T, Def F"), cols("SNO"), {}, {}});
    // ClaimBy and ClaimAt (seconds since 1970 by the server's clock) name the print server
    // that took the rows, so that a crashed one's claim can be taken over.
    t.push_back({"RemPrint", columns("sno I, LC I, NBR I, USR T, ClaimBy T, ClaimAt A"), cols("sno"), {}, {}});
    // Accounts.
    t.push_back({"Bank", columns("BSNO I, Name T, AccNo T, Contact T"), cols("BSNO"), {}, {}});
    // The index leads with BSNO, so one bank's rows are found by date without reading the other
    // banks'.
    t.push_back({"BStat",
                 columns("Nbr I, BSNO I, DAT D, Detail T, Deposite A, Withdrawal A, Bal A, USR T"),
                 cols("Nbr"), {}, {cols("BSNO,DAT")}});
    t.push_back({"ExpHead", columns("EHead I, HName T"), cols("EHead"), {}, {}});
    t.push_back({"Exp", columns("SNO I, Dat D, EHead I, HName T, Details T, Amount A, USR T"),
                 cols("SNO"), {}, {cols("Dat"), cols("EHead")}});
    t.push_back({"FixAss", columns("SNO I, Dat D, Name T, Qty A, Total A"), cols("SNO"), {}, {}});
    t.push_back({"Cash", columns("SnO I, Dat D, Details T, code I, AmtIn A, AMTOut A, USR T"),
                 cols("SnO"), {}, {cols("Dat")}});
    t.push_back({"CashTransaction",
                 columns("SNO I, Dat D, Details T, Kind T, AmtIn A, AMTOut A, Balance A, USR T"),
                 {}, {}, {cols("Dat")}});
    // Staff.
    t.push_back({"Emp",
                 columns("EID I, Name T, FName T, Desg T, Address T, PhNo T, DOA D, DOB D, "
                         "Gender T, NIC T, BPS T, Act F"),
                 cols("EID"), {}, {}});
    t.push_back({"EmpPic", columns("EID I, Picture P, FileLength I"), cols("EID"), {}, {}});
    t.push_back({"MonthCrt", columns("SNO I, Mont T, Clos F"), cols("SNO"), {}, {}});
    t.push_back({"MonthSalary",
                 columns("sno I, MCNo I, clos F, EID I, Name T, Mont T, Pay A, PrevC A, POther A, "
                         "DW A, OT A, DAdv A, DOP A, DOther A, DSec A, Total A, Dys A, GPay A, "
                         "PrevT A, Paid A, Bal A"),
                 cols("sno"), {}, {cols("MCNo,EID"), cols("EID")}});
    t.push_back({"Advance",
                 columns("SNO I, Eid I, Name T, Dat D, Mont T, Credit A, Debit A, Bal A, USR T"),
                 cols("SNO"), {}, {cols("Eid")}});
    t.push_back({"BalSheet", columns("EID I, Pay A, PrevC A, POther A, DAdv A, DOP A, DOther A"),
                 cols("EID"), {}, {}});
    // Work tables. Rows that one workstation's report owns carry its name in CompN.
    t.push_back({"General",
                 columns("SNO I, Dat D, Des T, Detail T, RefNo I, Typ T, A1 A, B1 A, C1 A, D1 A, "
                         "E1 A, F1 A, H1 A, J1 A, K1 A, CompN T"),
                 {}, {}, {cols("CompN,SNO")}});
    t.push_back({"AreaSale1",
                 columns("SNO I, Area T, Code T, Name T, Qty A, Bon A, Ret A, BRet A, Cost A, TP A, "
                         "STP A, CompN T"),
                 // No index: a generation writes every selected line here and reads them
                 // back once, grouped; an index would only slow the writing.
                 {}, {}, {}});
    // Rows are looked up by workstation and item code, hence the CompN, Code index.
    t.push_back({"Arsale", areaSaleGrid(), {}, {}, {cols("CompN,Code")}});
    t.push_back({"RT",
                 // AreaNo: the area's column number in Arsale (A1/B1 …), fixed once per generation.
                 columns("SNO I, Area T, ICode T, IName T, NetQty A, NetBon A, Cost A, TP A, "
                         "STP A, CrtA T, CompN T, AreaNo I"),
                 {}, {}, {cols("CompN,ICode")}});
    // Like General, its index leads with CompN, so one workstation's rows are found without
    // reading the others'.
    t.push_back({"SaleSummary",
                 columns("SNO I, Profit A, CID I, Name T, Address T, Invno I, BillTot A, Rec A, "
                         "PrevB A, TotB A, CompN T"),
                 {}, {}, {cols("CompN,SNO")}});
    t.push_back({"StockSummary",
                 columns("SNO I, Code T, Name T, CMP I, Qty A, Bonus A, Cost A, PQty A, Pcost A, "
                         "PNet A, PRQty A, PRcost A, PRNet A, Sqty A, Scost A, SSTP A, SNet A, "
                         "SRQty A, SRcost A, SRSTP A, SRNet A, TRQty A, TRcost A, TRNet A, "
                         "TROQty A, TRocost A, TRONet A, FQty A, StkQty A"),
                 {}, {}, {cols("Code")}});
    // Three separate work tables share one layout, each with its own CompN index.
    for (const char* temp : {"TempInv", "TempSR", "TempPurch"})
        t.push_back({temp, columns("CompN T, SNO I, Code T, Name T, Qty A, Net A"), {}, {},
                     {cols("CompN")}});
    // Ours: the schema version of this database.
    t.push_back({"SchemaVersion", columns("Version I"), {}, {}, {}});
    // SchemaVersion sits last and has no key; EnsureSchema inserts its only row on a version-0
    // database and updates that row afterwards.
    return t;
}

} // namespace

// Built on the first call and kept; C++ runs the static's first initialisation once, even if
// several threads call at the same time.
const std::vector<TableDef>& SchemaTables() {
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

} // namespace quilla::data
