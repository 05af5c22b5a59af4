/*
 * Builds invoice reports for the page, half-page, thermal and company-wise layouts. A style number
 * selects a row of kStyles, which gives the layout name, the routine that fills the header and
 * footer, a code that switches captions inside fillPage, and the query for the invoice lines.
 * PreparePageInvoice first checks that the lines query returns a row. It then creates the
 * PageReport, lets the routine set captions, visibility and pictures from Invlog, InvoiceDet,
 * CustAcc, Info and the options, and runs ShowDecimalsCaptions. It stores the query, the invoice
 * number and the heading flag for RenderPageInvoice, which binds the lines to the prepared report
 * and must be called only after Prepare produced one.
 */
#include "printing/page_invoice.h"

#include "data/lookups.h"
#include "platform/formatting.h"

#include <QDir>
#include <QFile>

namespace quilla::printing {

namespace {

using platform::report::PageReport;

// Selects which fill function runs; HalfPage shares fillPage with Page but passes halfPage as
// true.
enum class Routine { Page, HalfPage, Thermal, CompanyWise };

// style is the number callers pass in; code changes captions inside fillPage (5, 1, or anything
// else) and is 0 for the thermal and company-wise rows, which never read it.
struct Style {
    int style;
    const char* layout;
    Routine routine;
    int code;
    const char* sql; // the lines query, the invoice number as its one value
};

// ExpDate is the earliest expiry recorded for the line's code and batch. The lines are ordered by
// cmp and then SNO, so they come out grouped by company.
const char* kCompanyLines =
    "SELECT d.InvNo, d.SNO, d.Code, d.Name, d.Batch, d.STP, d.Qty, d.Gross, d.Bon, d.Disc, d.DiscVal, d.Stax, "
    "d.NET, d.cmp, d.CompName, (SELECT MIN(b.ExpDate) FROM BatchExpiry b WHERE b.Code = d.Code AND "
    "b.Batch = d.Batch) AS ExpDate FROM InvoiceDet d WHERE d.InvNo = ? ORDER BY d.cmp, d.SNO";

// Looked up linearly by style; the loop does not stop at a match, so if a style number appeared
// twice the later row would win.
const Style kStyles[] = {
    {6, "rptInv1", Routine::Page, 1,
     "SELECT SNO, Code, Name, STP, Qty, Disc, Stax, Net, Batch, Unt FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {7, "rptInv2", Routine::Page, 5,
     "SELECT Invoice.SNO, Company.Name AS CompName, Invoice.Name, Invoice.STP, Invoice.Qty, Invoice.Disc, "
     "Invoice.Stax, Invoice.NET, Invoice.Unt FROM InvM INNER JOIN Invoice ON InvM.InvNo = Invoice.InvNo "
     "INNER JOIN Stock ON Invoice.Code = Stock.Code INNER JOIN Company ON Stock.cmp = Company.ID "
     "WHERE InvM.InvNo = ? ORDER BY Invoice.SNO"},
    {8, "rptInv3", Routine::Page, 5,
     "SELECT Invoice.Qty, Invoice.Name, Company.Name AS CompName, Invoice.STP, Invoice.NET, Invoice.Unt "
     "FROM InvM INNER JOIN Invoice ON InvM.InvNo = Invoice.InvNo INNER JOIN Stock ON Invoice.Code = Stock.Code "
     "INNER JOIN Company ON Stock.cmp = Company.ID WHERE InvM.InvNo = ? ORDER BY Invoice.SNO"},
    {9, "rptInvComp", Routine::CompanyWise, 0, kCompanyLines},
    {10, "rptInvCompAdj", Routine::CompanyWise, 0, kCompanyLines},
    {11, "rptInvTherm1", Routine::Thermal, 0,
     "SELECT Name, STP, Qty, Unt, Disc, Net FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {12, "rptInv6", Routine::HalfPage, 3,
     "SELECT Name, STP, Qty, Disc, Stax, Net, Unt FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {13, "rptInvThermGS15", Routine::Thermal, 0, "SELECT Name, STP, Qty, Net FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {14, "rptInvThermGS", Routine::Thermal, 0,
     "SELECT SNO, Name, STP, Qty, Disc, Net FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {15, "rptInv4inch", Routine::HalfPage, 3,
     "SELECT Name, STP, Qty, Disc, Stax, Net, Unt FROM Invoice WHERE InvNo = ? ORDER BY SNO"},
    {16, "rptInvThermShort", Routine::Thermal, 0,
     "SELECT Name, STP, Qty, UNT, Net, (STP * Disc / 100) * (Qty + UNT / (CASE WHEN Pack > 0 THEN Pack ELSE 1 END)) "
     "AS DiscVal FROM SaleAndReturn WHERE InvNo = ? AND SaleType = 'S' ORDER BY SNO"},
};

// Null and invalid values both become an empty string, so missing columns print blank instead of
// as a converted value.
QString text(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : v.toString(); }
// Amounts the layouts name no format for print with two decimals: a sum read back from
// the database is a binary fraction ("8053.28000000001").
QString fixed2(const QVariant& v) { return platform::FormatValue(v.toDouble(), QStringLiteral("0.00")); }

// One CustAcc row for the invoice; exists stays false when no row matched, leaving every amount at
// 0.
struct Account {
    bool exists = false;
    double balance = 0, debit = 0, billTot = 0;
    int type = 0;
    // Example: balance 500, debit 200 and billTot 300 give a previous balance of 400.
    double previous() const { return balance + debit - billTot; }
};

// When several rows match, the first row with Loc = 1 is used, otherwise the one with the lowest
// SNO. The customer's Typ is looked up even when no account row exists.
Account accountOf(const data::Database& db, int n, int cid, bool billsOnly) {
    Account a;
    QSqlQuery q = db.run(QStringLiteral("SELECT Balance, Debit, BillTot FROM CustAcc WHERE RefNo = ? AND CID = ?%1 "
                                        "ORDER BY CASE WHEN Loc = 1 THEN 0 ELSE 1 END, SNO")
                             .arg(billsOnly ? QStringLiteral(" AND BillTot > 0") : QString()),
                         {n, cid});
    if (q.next()) {
        a.exists = true;
        a.balance = q.value(0).toDouble();
        a.debit = q.value(1).toDouble();
        a.billTot = q.value(2).toDouble();
    }
    a.type = data::ScalarLookup(db, QStringLiteral("Customer"), QStringLiteral("Typ"), QStringLiteral("CID = ?"), {cid}).toInt();
    return a;
}

QString monoPath(const platform::Session& s, const char* file) {
    return QDir(s.DataFolder).filePath(QStringLiteral("Mono/") + QLatin1String(file));
}

// Info row 18 names the signature file; a relative path is relative to the data folder.
QImage signature(const platform::Session& s) {
    // A path from the Info table that is not found on disk gives a null image, so ImgSig shows no
    // picture.
    QString path = text(data::ScalarLookup(s.db(), QStringLiteral("Info"), QStringLiteral("Valu"), QStringLiteral("Nbr = 18")));
    if (QDir::isRelativePath(path))
        path = QDir(s.DataFolder).filePath(path);
    return QFile::exists(path) ? QImage(path) : QImage();
}

QString endNote(const platform::Session& s) {
    const QVariant v = data::ScalarLookup(s.db(), QStringLiteral("Info"), QStringLiteral("Valu2"), QStringLiteral("Nbr = 4"));
    // When the value is null or invalid, the note falls back to a single dot instead of an empty
    // string.
    return v.isNull() || !v.isValid() ? QStringLiteral(".") : v.toString();
}

QString warranty(const platform::Session& s, int which) {
    return text(data::ScalarLookup(s.db(), QStringLiteral("warranty"), QStringLiteral("txt"), QStringLiteral("sno = ?"), {which}));
}

void showAll(PageReport& r, const QStringList& items, bool visible) {
    for (const QString& i : items)
        r.setVisible(i, visible);
}

const QStringList kBalanceItems{QStringLiteral("Label28"), QStringLiteral("Label29"), QStringLiteral("Label31"),
                                QStringLiteral("Label32"), QStringLiteral("Label33"), QStringLiteral("Label34"),
                                QStringLiteral("Label35"), QStringLiteral("Label36"), QStringLiteral("Line2"),
                                QStringLiteral("Line3")};

// The warranty note, its heading ("Lbwh" on the page layouts; the receipts, whose "Lbwh"
// heads the end note, call theirs "LbwrH"), "For  " and the business, the signature.
void warrantyNote(const platform::Session& s, const platform::OptionModel& o, PageReport& r, bool withBox,
                  const QString& heading = QStringLiteral("Lbwh")) {
    // Option18 takes precedence over Option19; with neither set there is no warranty note, and
    // which is the warranty row to print.
    const int which = o.Option18 ? 1 : o.Option19 ? 2 : 0;
    const QStringList items{heading, QStringLiteral("Lbwr"), QStringLiteral("Lbwf"), QStringLiteral("ImgSig"),
                            QStringLiteral("Shape4"), QStringLiteral("Line1")};
    // The items are hidden or shown together first, so a layout without a note never keeps stale
    // captions.
    showAll(r, items, which != 0);
    if (which == 0)
        return;
    // The box items follow withBox on their own, after the group was shown.
    r.setVisible(QStringLiteral("Shape4"), withBox);
    r.setVisible(QStringLiteral("Line1"), withBox);
    r.setCaption(QStringLiteral("Lbwr"), warranty(s, which));
    r.setCaption(QStringLiteral("Lbwf"), QStringLiteral("For  ") + s.BusinessName);
    r.setPicture(QStringLiteral("ImgSig"), signature(s));
}

void fillPage(const platform::Session& s, const platform::OptionModel& o, PageReport& r, const Style& st, int n,
              bool halfPage) {
    const data::Database& db = s.db();
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, Name, Address, CustContact, AID, Area, Dat, SMID, SMName, RegNo, "
                                        "RefNO, DiscType, Disc, DiscAmount, Net, SRID, SRName FROM Invlog WHERE Invno = ?"),
                         {n});
    // The date is formatted only when a row was read; isValid on the next line then tests the same
    // row.
    const QString date = q.next() ? platform::FormatValue(q.value(6), QStringLiteral("dd-MMM-yyyy")) : QString();
    if (q.isValid()) {
        const QString cid = text(q.value(0));
        r.setCaption(QStringLiteral("Label14"), QString::number(n));
        r.setCaption(QStringLiteral("Label15"), date);
        // For code 5, Label29 and Label36 carry the invoice discount and net rather than the
        // balance figures. Label31 shows the percentage when DiscType is 2 (Disc 5 prints "(5%)"),
        // "(In Amount)" when a positive DiscAmount was given, and otherwise "..".
        if (st.code == 5) {
            r.setCaption(QStringLiteral("Label7"), cid + QLatin1Char('/') + text(q.value(1)));
            r.setCaption(QStringLiteral("Label25"), text(q.value(9)));
            r.setCaption(QStringLiteral("Label16"), text(q.value(10)));
            r.setCaption(QStringLiteral("Label31"), q.value(11).toInt() == 2 ? QStringLiteral("(") + text(q.value(12)) + QStringLiteral("%)")
                                                    : q.value(13).toDouble() > 0 ? QStringLiteral("(In Amount)")
                                                                                 : QStringLiteral(".."));
            r.setCaption(QStringLiteral("Label29"), fixed2(q.value(13)));
            r.setCaption(QStringLiteral("Label36"), fixed2(q.value(14)));
        } else {
            r.setCaption(QStringLiteral("Label7"), cid + QStringLiteral("--") + text(q.value(1)));
            // Half-page layouts print the address without the contact.
            r.setCaption(QStringLiteral("Label25"), halfPage ? text(q.value(2))
                                                             : text(q.value(2)) + QStringLiteral(" (") + text(q.value(3)) + QLatin1Char(')'));
            // Of the half-page styles, only style 12 gets the area, salesman and SR lines.
            if (!halfPage || st.style == 12) {
                r.setCaption(QStringLiteral("Label16"), text(q.value(4)) + QStringLiteral("--") + text(q.value(5)));
                r.setCaption(QStringLiteral("Label8"), text(q.value(7)) + QLatin1Char('/') + text(q.value(8)));
                r.setCaption(QStringLiteral("Label11"), text(q.value(15)) + QLatin1Char('/') + text(q.value(16)));
                r.setCaption(QStringLiteral("Label26"), QStringLiteral(" "));
            }
        }
        if (st.code != 5) {
            const Account a = accountOf(db, n, q.value(0).toInt(), false);
            // The summary labels appear only for code 1, and only for a customer with an account
            // row and a non-zero Typ.
            const bool summary = a.exists && a.type != 0 && st.code == 1;
            showAll(r, {QStringLiteral("label39"), QStringLiteral("label40"), QStringLiteral("label41"),
                        QStringLiteral("label42"), QStringLiteral("Label43")},
                    summary);
            if (summary) {
                // label41 totals the lines after their discount and label42 totals the discounts,
                // each line counting Qty plus Unt divided by Pack.
                r.setCaption(QStringLiteral("label41"),
                             data::SumColumnText(db, QStringLiteral("SELECT STP * (1 - Disc / 100) * (Qty + Unt / (CASE WHEN Pack > 0 "
                                                                    "THEN Pack ELSE 1 END)) FROM Invoice WHERE InvNo = ?"),
                                                 {n}));
                r.setCaption(QStringLiteral("label42"),
                             data::SumColumnText(db, QStringLiteral("SELECT STP * (Disc / 100) * (Qty + Unt / (CASE WHEN Pack > 0 "
                                                                    "THEN Pack ELSE 1 END)) FROM Invoice WHERE InvNo = ?"),
                                                 {n}));
            }
            const bool balance = a.exists && a.type != 0 && o.Check8;
            showAll(r, kBalanceItems, balance);
            if (balance) {
                // Half pages group thousands: a previous balance of 1234.5 prints "1,234.50" there
                // and "1234.50" on full pages.
                r.setCaption(QStringLiteral("Label29"), platform::FormatValue(a.previous(), halfPage ? QStringLiteral("#,##0.00")
                                                                                                     : QStringLiteral("0.00")));
                r.setCaption(QStringLiteral("Label32"), fixed2(a.balance + a.debit));
                r.setCaption(QStringLiteral("Label34"), fixed2(a.debit));
                r.setCaption(QStringLiteral("Label36"), fixed2(a.balance));
            }
        }
    } else if (st.code != 5) {
        showAll(r, kBalanceItems, false);
        showAll(r, {QStringLiteral("label39"), QStringLiteral("label40"), QStringLiteral("label41"), QStringLiteral("label42"),
                    QStringLiteral("Label43")},
                false);
    }
    // The end note is set only for code 1 styles and half pages.
    if (o.Check18 && (st.code == 1 || halfPage))
        r.setCaption(QStringLiteral("LblNote"), endNote(s));
    // Style 12 prints the warranty note without its box and line.
    warrantyNote(s, o, r, st.style != 12);
}

void fillThermal(const platform::Session& s, const platform::OptionModel& o, PageReport& r, int n) {
    const data::Database& db = s.db();
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, Name, Address, Dat, INVTIME, CompN, DiscAmount, Net, Rec, Returned, Typ "
                                        "FROM Invlog WHERE Invno = ?"),
                         {n});
    // type and cid stay 0 when Invlog has no row, which leaves Label24 empty.
    int type = 0, cid = 0;
    if (q.next()) {
        cid = q.value(0).toInt();
        type = q.value(10).toInt();
        r.setCaption(QStringLiteral("Label7"), text(q.value(0)) + QStringLiteral("--") + text(q.value(1)));
        r.setCaption(QStringLiteral("Label25"), text(q.value(2)));
        r.setCaption(QStringLiteral("Label14"), QString::number(n));
        r.setCaption(QStringLiteral("Label15"), platform::FormatValue(q.value(3), QStringLiteral("dd-MMM-yy")) + QLatin1Char('/') + text(q.value(4)));
        r.setCaption(QStringLiteral("Label8"), text(q.value(5)));
        r.setCaption(QStringLiteral("Label16"), s.CurrentUser + QStringLiteral(" / ") + QString::number(s.CurrentUserId));
        r.setCaption(QStringLiteral("Label18"), fixed2(q.value(6)));
        r.setCaption(QStringLiteral("Label36"), fixed2(q.value(7)));
        r.setCaption(QStringLiteral("lblRecA"), fixed2(q.value(8)));
        r.setCaption(QStringLiteral("lblRetA"), fixed2(q.value(9)));
    }
    r.setCaption(QStringLiteral("Label24"),
                 type != 0 ? QStringLiteral("Net Balanace : ") +
                                 platform::FormatValue(data::ScalarLookup(db, QStringLiteral("QcBal"), QStringLiteral("Bal"),
                                                                          QStringLiteral("CID = ?"), {cid}),
                                                       QStringLiteral("0.00"))
                           : QString());
    const QVariant note = data::ScalarLookup(db, QStringLiteral("Info"), QStringLiteral("Valu2"), QStringLiteral("Nbr = 4"));
    // The note's heading and text show only when the option is on and the Info value is present; a
    // null value hides them instead of printing the "." fallback of endNote.
    const bool show = o.Check18 && !note.isNull() && note.isValid();
    r.setVisible(QStringLiteral("Lbwh"), show);
    r.setVisible(QStringLiteral("LblNote"), show);
    r.setCaption(QStringLiteral("LblNote"), show ? note.toString() : QString());
    // Only receipt layouts that contain an LbwrH item get the warranty note.
    if (r.layout().item(QStringLiteral("LbwrH")))
        warrantyNote(s, o, r, false, QStringLiteral("LbwrH"));
}

bool fillCompanyWise(const platform::Session& s, const platform::OptionModel& o, PageReport& r, int n) {
    const data::Database& db = s.db();
    QSqlQuery q = db.run(QStringLiteral("SELECT CID, CstName, Address, Contact, InvNo, Dat, SMName FROM InvoiceDet WHERE InvNo = ? "
                                        "ORDER BY SNO"),
                         {n});
    // The header comes from the invoice's first line; with no lines the routine reports failure
    // and PreparePageInvoice returns no report.
    if (!q.next())
        return false;
    r.setCaption(QStringLiteral("Label17"), text(q.value(0)));
    r.setCaption(QStringLiteral("Label18"), text(q.value(1)));
    r.setCaption(QStringLiteral("Label19"), text(q.value(2)));
    r.setCaption(QStringLiteral("Label22"), text(q.value(3)));
    r.setCaption(QStringLiteral("Label14"), text(q.value(4)));
    r.setCaption(QStringLiteral("Label20"), platform::FormatValue(q.value(5), QStringLiteral("dd-MMM-yyyy")));
    r.setCaption(QStringLiteral("Label21"), text(q.value(6)));
    const Account a = accountOf(db, n, q.value(0).toInt(), false);
    const bool balance = a.exists && a.type != 0 && o.Check8;
    showAll(r, {QStringLiteral("Label28"), QStringLiteral("Label29"), QStringLiteral("Label31"), QStringLiteral("Label32"),
                QStringLiteral("Label33"), QStringLiteral("Label34"), QStringLiteral("Label35"), QStringLiteral("Label36"),
                QStringLiteral("Line32")},
            balance);
    if (balance) {
        r.setCaption(QStringLiteral("Label29"), fixed2(a.previous()));
        // Label32 adds this bill back onto the previous balance. With balance 500, debit 200 and
        // billTot 300 it prints 700.00, and Label29 prints 400.00.
        r.setCaption(QStringLiteral("Label32"), fixed2(a.previous() + a.billTot));
        r.setCaption(QStringLiteral("Label34"), fixed2(a.debit));
        r.setCaption(QStringLiteral("Label36"), fixed2(a.balance));
    }
    if (o.Check18)
        r.setCaption(QStringLiteral("LblNote"), endNote(s));
    const int which = o.Option18 ? 1 : o.Option19 ? 2 : 0;
    const QStringList items{QStringLiteral("Lbwh"), QStringLiteral("Lbwr"), QStringLiteral("Lbwf"), QStringLiteral("Shape10"),
                            QStringLiteral("Line31"), QStringLiteral("Line1"), QStringLiteral("ImgSig")};
    showAll(r, items, which != 0);
    if (which == 0) {
        // With no warranty note, the footer section's height is set to 0.
        r.setSectionHeight(QStringLiteral("Section3"), 0); // the page footer collapses
    } else {
        r.setCaption(QStringLiteral("Lbwh"), QStringLiteral("Warranty:"));
        r.setCaption(QStringLiteral("Lbwr"), warranty(s, which));
        r.setCaption(QStringLiteral("Lbwf"), QStringLiteral("For  ") + s.BusinessName);
        r.setPicture(QStringLiteral("ImgSig"), signature(s));
        const QString en = monoPath(s, "En.jpg");
        // The En.jpg picture is set only when the file exists under the Mono folder.
        if (QFile::exists(en))
            r.setPicture(QStringLiteral("ImgNote"), QImage(en));
    }
    return true;
}

} // namespace

// The layouts carry a ".00" caption after their total, from the days the total printed
// as a whole number. The totals print their decimals now: the caption shows only after a
// figure printed whole, never after one that has decimals of its own.
void ShowDecimalsCaptions(PageReport& r) {
    // Runs over every section and every item, comparing items by their stored position.
    for (platform::report::Section& s : r.layout().sections)
        for (platform::report::Item& caption : s.items) {
            if (caption.kind != platform::report::ItemKind::Label || caption.text != QLatin1String(".00"))
                continue;
            // Only items on exactly the same top that end at or before the caption's left edge
            // count; the one furthest right is chosen.
            const platform::report::Item* figure = nullptr; // the nearest item ending left of it on its row
            for (const platform::report::Item& it : s.items)
                if (&it != &caption && it.top == caption.top && it.left + it.width <= caption.left &&
                    (!figure || it.left > figure->left))
                    figure = &it;
            // A field counts as whole when it has a format without a point: "#,##0" keeps the
            // caption, while "0.00" or an empty format hides it. A label counts as whole when its
            // text is non-empty and has no point. A missing or hidden figure hides the caption.
            const bool whole = figure && figure->visible &&
                               (figure->kind == platform::report::ItemKind::Field
                                    ? !figure->format.isEmpty() && !figure->format.contains(QLatin1Char('.'))
                                    : !figure->text.isEmpty() && !figure->text.contains(QLatin1Char('.')));
            // A caption that is already hidden is never turned back on.
            caption.visible = caption.visible && whole;
        }
}

PageInvoice PreparePageInvoice(const platform::Session& s, const platform::OptionModel& o, int style, int n) {
    const Style* st = nullptr;
    for (const Style& candidate : kStyles)
        if (candidate.style == style)
            st = &candidate;
    PageInvoice out;
    // An unknown style returns a PageInvoice with no report, as does each early return below;
    // callers must check report before rendering.
    if (!st)
        return out;
    // An invoice without lines (or none at all) prints nothing, not an empty form.
    if (!s.db().run(QLatin1String(st->sql), {n}).next())
        return out;
    auto report = std::make_unique<PageReport>(QLatin1String(st->layout));
    out.sql = QLatin1String(st->sql);
    out.values = {n};
    // Every Routine value has a case, so the report is always filled before the captions pass.
    switch (st->routine) {
    case Routine::Page:
    case Routine::HalfPage:
        fillPage(s, o, *report, *st, n, st->routine == Routine::HalfPage);
        out.heading = o.Check7;
        break;
    case Routine::Thermal:
        fillThermal(s, o, *report, n);
        // Thermal receipts always print their heading; the other routines follow Check7.
        out.heading = true;
        break;
    case Routine::CompanyWise:
        if (!fillCompanyWise(s, o, *report, n))
            return out;
        out.heading = o.Check7;
        break;
    }
    // This must run after the fill routine, because it reads the visibility and captions that the
    // routine has just set.
    ShowDecimalsCaptions(*report);
    out.report = std::move(report);
    return out;
}

platform::report::RenderedReport RenderPageInvoice(const platform::Session& s, PageInvoice& invoice) {
    // Dereferences the report unchecked, so it needs a PageInvoice whose PreparePageInvoice call
    // produced one.
    return platform::report::BindPageReport(*invoice.report, s, invoice.sql, invoice.values, invoice.heading);
}

} // namespace quilla::printing
