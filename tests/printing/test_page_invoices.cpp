// The page and thermal invoices: every layout's fixed texts on the laid-out page, the
// customer, discount, balance and note blocks shown and hidden as the settings say, and
// the company groups with their totals.

#include "printing/page_invoice.h"
#include "printing/print_invoice.h"
#include "support/test_database.h"

#include <QGuiApplication>

using namespace quilla;
using quilla::test::exec;

class TestPageInvoices : public test::DatabaseTestCase {
    Q_OBJECT

    platform::Session session;
    platform::OptionModel options;

    platform::report::RenderedReport render(int style, int n) {
        printing::PageInvoice inv = printing::PreparePageInvoice(session, options, style, n);
        if (!inv.report)
            return {};
        return printing::RenderPageInvoice(session, inv);
    }
    QStringList texts(const platform::report::RenderedReport& r) {
        QStringList all;
        for (int p = 0; p < r.pages.size(); ++p)
            all << r.texts(p);
        return all;
    }
    QString item(const platform::report::RenderedReport& r, const QString& name) {
        for (int p = 0; p < r.pages.size(); ++p)
            if (const auto e = r.elementsOf(p, name); !e.isEmpty())
                return e.first()->text;
        return "<hidden>";
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        const QDate d(2026, 3, 9);
        exec(db(), "INSERT INTO Company (ID, Name) VALUES (4, 'Getz Pharma'), (5, 'Abbott')");
        exec(db(), "INSERT INTO Customer (CID, Name, Address, Contact, AID, Typ) VALUES (7, 'Rahat Medical', 'Saddar', '0300', 2, 1), (1, 'Walk-in', '', '', 0, 0)");
        exec(db(), "INSERT INTO Area (AID, Name, ShortName) VALUES (2, 'Saddar', 'SDR')");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (3, 'Asif')");
        exec(db(), "INSERT INTO Stock (SNO, Code, Name, cmp, Pack) VALUES (1, 'G1', 'Gastro', 4, 10), (2, 'G2', 'Getzlox', 4, 10), (3, 'A1', 'Brufen', 5, 10)");
        exec(db(), "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate) VALUES (1, 'G1', 'B1', ?)", {QDate(2027, 5, 1)});
        exec(db(), "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, TAr, Total, Disc, DiscType, Net, Rec, CompN) "
                   "VALUES (10, ?, '10:30', 7, 3, 2, 700, 5, 2, 665, 200, 'TILL-2'), (11, ?, '11:00', 1, 0, 0, 50, 0, 0, 50, 50, 'TILL-1')", {d, d});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net, Profit, SaleType) VALUES "
                   "(10, 1, 'G1', 'Gastro', 'B1', 100, 3, 0, 10, 1, 10, 0, 270, 20, 'S'), "
                   "(10, 2, 'A1', 'Brufen', 'B9', 50, 4, 5, 10, 0, 0, 0, 225, 15, 'S'), "
                   "(10, 3, 'G2', 'Getzlox', 'B2', 205, 1, 0, 10, 0, 0, 0, 205, 9, 'S'), "
                   "(11, 1, 'A1', 'Brufen', 'B9', 50, 1, 0, 10, 0, 0, 0, 50, 4, 'S')");
        exec(db(), "INSERT INTO CustAcc (SNO, CID, Dat, Entry, RefNo, BillTot, Debit, Balance, Loc) VALUES (1, 7, ?, 1, 10, 700, 200, 1500, 1)", {d});
        exec(db(), "INSERT INTO warranty (sno, txt) VALUES (1, 'Warranted by the makers'), (2, 'Second note')");
        exec(db(), "INSERT INTO Info (Nbr, Valu, Valu2) VALUES (1, 'Al-Noor', NULL), (4, 'Ph', 'Thank you')");
        t->close();
        session = platform::Session{};
        session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        session.BusinessName = "Al-Noor";
        session.CurrentUser = "Nadia";
        options = platform::OptionModel{};
    }
    void cleanup() {
        session.MainConnection.reset();
        t.reset();
    }

    void everyLayoutShowsItsFixedTexts_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("fixed");
        QTest::newRow("rptInv1") << 6 << QStringList{"I N V O I C E", "Customer :", "Inv No:", "Invoice Date:", "Address: :", "Area :", "Salesman :", "S.Rep :", "S.No.", "Item Description", "Net Amount", "N E T   T O T A L :", "Items:", "Net Balance:"};
        QTest::newRow("rptInv2") << 7 << QStringList{"I N V O I C E", "Reg #/Ward #", "Ref #", "Company", "T O T A L :", ".00", "Dicount", "Net Balance:"};
        QTest::newRow("rptInv3") << 8 << QStringList{"Particulars", "Rate", "Quantity", "T O T A L :", "Note:"};
        QTest::newRow("rptInvComp") << 9 << QStringList{"Sale Invoice", "Sold To :", "Invoice Date :", "Saleman :", "Invoice No :", "SNO", "Exp.Date", "T. Price", "D.Val", "Total  for", "Grand Total :"};
        QTest::newRow("rptInvCompAdj") << 10 << QStringList{"Sale Invoice", "ExpDate", "Grand Total :"};
        QTest::newRow("rptInvTherm1") << 11 << QStringList{"I N V O I C E", "Customer :", "User:", "Comp :", "Pack", "Unt", "T O T A L :", "Net Amount:", "Discount:", "Received:", "Excess:"};
        QTest::newRow("rptInv6") << 12 << QStringList{"Cust:", "Add: :", "S.man :", "Unts", "T O T A L :", "Previous Balance:"};
        QTest::newRow("rptInvThermGS15") << 13 << QStringList{"Cust:", "Inv:", "Item Name", "Items:", "Net Amount:"};
        QTest::newRow("rptInvThermGS") << 14 << QStringList{"Cust :", "Printet by", "Saved by:", "T O T A L :"};
        QTest::newRow("rptInv4inch") << 15 << QStringList{"Cust:", "Date:", "Item Description", "Grand Total:"};
        QTest::newRow("rptInvThermShort") << 16 << QStringList{"Extra Disc:", "Disc:", "Net Amount:"};
    }
    void everyLayoutShowsItsFixedTexts() {
        QFETCH(int, style);
        QFETCH(QStringList, fixed);
        options.Check8 = true;
        options.Option17 = false;
        options.Option18 = true;
        const auto r = render(style, 10);
        QVERIFY(!r.pages.isEmpty());
        const QStringList all = texts(r);
        for (const QString& f : fixed)
            QVERIFY2(all.contains(f), qPrintable(f + " is missing"));
        QVERIFY(all.contains("Gastro") || all.contains("GASTRO"));
    }

    void balanceAndDiscountBlocks() {
        options.Check8 = true;
        auto r = render(6, 10);
        QCOMPARE(item(r, "Label7"), QString("7--Rahat Medical"));
        QCOMPARE(item(r, "Label16"), QString("2--Saddar"));
        QCOMPARE(item(r, "Label15"), QString("09-Mar-2026"));
        QCOMPARE(item(r, "Label29"), QString("1000.00")); // 1500 + 200 - 700
        QCOMPARE(item(r, "Label32"), QString("1700.00"));
        QCOMPARE(item(r, "Label34"), QString("200.00"));
        QCOMPARE(item(r, "Label36"), QString("1500.00"));
        QCOMPARE(item(r, "label42"), QString("30.00")); // 100 x 10% x 3
        options.Check8 = false;
        r = render(6, 10);
        QCOMPARE(item(r, "Label29"), QString("<hidden>"));
        QVERIFY(item(r, "label41") != "<hidden>");
        // A cash customer gets neither block.
        options.Check8 = true;
        r = render(6, 11);
        QCOMPARE(item(r, "Label29"), QString("<hidden>"));
        QCOMPARE(item(r, "label41"), QString("<hidden>"));
        // The end note under "Use".
        options.Check18 = true;
        QCOMPARE(item(render(6, 10), "LblNote"), QString("Thank you"));
    }

    void percentDiscountOfRptInv2() {
        const auto r = render(7, 10);
        QCOMPARE(item(r, "Label31"), QString("(5%)"));
        QCOMPARE(item(r, "Label7"), QString("7/Rahat Medical"));
    }

    void companyGroups() {
        options.Option17 = false;
        options.Option18 = true;
        auto r = render(9, 10);
        const QStringList all = texts(r);
        QCOMPARE(all.count("Getz Pharma"), 2); // its group header and its footer
        QCOMPARE(all.count("Abbott"), 2);
        QVERIFY(all.contains("475.00")); // Getz: 270 + 205
        QVERIFY(all.contains("225.00"));
        QVERIFY(all.contains("700")); // the grand total, "#,##0"
        QVERIFY(all.contains("May-2027")); // the batch's expiry
        QCOMPARE(item(r, "Lbwr"), QString("Warranted by the makers"));
        // Without a note the page footer collapses.
        options.Option18 = false;
        options.Option17 = true;
        r = render(9, 10);
        QCOMPARE(item(r, "Lbwh"), QString("<hidden>"));
        QVERIFY(r.elementsOf(0, "Shape10").isEmpty());
        // No lines, no output.
        QVERIFY(!printing::PreparePageInvoice(session, options, 9, 404).report);
    }

    void thermalBalanceLine() {
        auto r = render(11, 10);
        // QcBal adds the ledger up: 700 billed less 200 received.
        QCOMPARE(item(r, "Label24"), QString("Net Balanace : 500.00"));
        QCOMPARE(item(r, "Label16"), QString("Nadia / 0"));
        QCOMPARE(item(render(11, 11), "Label24"), QString(""));
    }

    void directPrintingSkipsThePreview() {
        options.selectPrinterKind(data::InvoicePrinter::Laser);
        QList<bool> calls;
        printing::PrintContext pc{session, options, [](const QString&, const QByteArray&) {}};
        pc.outputPage = [&](const platform::report::RenderedReport&, bool direct) { calls << direct; };
        options.Check12 = true;
        QCOMPARE(int(printing::PrintInvoice(pc, "INV", 10, true).outcome), int(printing::PrintOutcome::Printed));
        options.Check12 = false;
        printing::PrintInvoice(pc, "INV", 10, true);
        QCOMPARE(calls, (QList<bool>{true, false}));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestPageInvoices test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_page_invoices.moc"
