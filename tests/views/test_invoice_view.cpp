// The invoice view: opening on the highest number, Enter and stepping (gaps included),
// F4 with and without the Report right and the balance it prints, the total's rounding,
// and the export button.

#include "data/lookups.h"
#include "platform/grid/flex_grid.h"
#include "printing/print_invoice.h"
#include "support/fake_host.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"
#include "views/frm_inv_vw.h"
#include "views/invoice_view_logic.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

using test::FakeHost;

namespace {

// A host whose workstation prints for real on a dot-matrix printer at LPT1; it keeps
// the bytes the printer last received.
class PrintingHost : public FakeHost {
public:
    QByteArray lpt1;

    PrintingHost() {
        options_.selectPrinterKind(data::InvoicePrinter::DotMatrix);
        options_.OpPL = true;
        options_.Option4 = true;
        options_.selectLayout(1);
        options_.Check8 = true; // the balance block
    }
    QString printInvoice(const QString& kind, int n, bool flag) override {
        FakeHost::printInvoice(kind, n, flag);
        printing::PrintContext ctx{session_, options_, [this](const QString&, const QByteArray& bytes) { lpt1 = bytes; }};
        return printing::PrintInvoice(ctx, kind, n, flag).message;
    }
};

// The balance block of a printed text invoice: previous balance, cash received, net balance.
QStringList balanceBlock(const QByteArray& printed) {
    const QString text = QString::fromLatin1(printed);
    QStringList block;
    for (const char* label : {"Prev Balance  :", "Received Cash :", "Net Balance   :"}) {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(label) + " *(-?[0-9.]+)").match(text);
        block << (m.hasMatch() ? m.captured(1) : QString());
    }
    return block;
}

} // namespace

class TestInvoiceView : public test::DatabaseTestCase {
    Q_OBJECT

    std::unique_ptr<FakeHost> host;

    void key(views::frmInvVw& v, Qt::Key k) { QTest::keyClick(v.Text4, k); }

    // A workstation of the fixture's database with the Report right.
    void attach(FakeHost& h) {
        h.session_.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        h.session_.ComputerName = "TILL-1";
        h.session_.Rights[0].Report = true;
    }

private Q_SLOTS:
    void init() {
        freshDatabase();
        const QDate d(2026, 3, 9);
        exec(db(), "INSERT INTO Customer (CID, Name, Address, Balance, Typ) VALUES (7, 'Rahat Medical', 'Saddar', 1500, 1)");
        exec(db(), "INSERT INTO Salesman (SMID, Name) VALUES (3, 'Asif')");
        // Invoices 1, 2 and 4: 3 is a gap.
        for (int n : {1, 2, 4})
            exec(db(), "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, SRID, Disc, DiscType, Net, Rec, Returned, txt) "
                       "VALUES (?, ?, '10:30', 7, 3, NULL, 5, 1, 100, 50, 0, 'Deliver')", {n, d});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, Batch, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
                   "(1, 1, 'A1', 'Amoxil', 'B1', 100, 2, 0, 0.456, 10, 1000.25, 12.5), (1, 2, 'P1', 'Panadol', 'B2', 50, 1, 5, 0, 0, 234.25, 3), "
                   "(2, 1, 'A1', 'Amoxil', 'B1', 100, 2, 0, 0, 0, 1235.50, 7), "
                   "(4, 1, 'A1', 'Amoxil', 'B1', 100, 1, 0, 0, 0, 100, 1)");
        t->close();
        host = std::make_unique<FakeHost>();
        attach(*host);
    }
    void cleanup() {
        host.reset();
        t.reset();
    }

    void opensOnTheHighestNumber() {
        views::frmInvVw v(*host);
        QCOMPARE(v.Text4->text(), QString("4"));
        QCOMPARE(v.Text2->text(), QString("Rahat Medical"));
        QCOMPARE(v.Text8->text(), QString("Asif"));
        QCOMPARE(v.Text6->text(), QString("0")); // a null S.Rep shows 0
        QCOMPARE(v.Text5->text(), QString("09-Mar-2026 / 10:30"));
        QCOMPARE(v.Text3->text(), QString("1,500.00"));
        QVERIFY(v.Option1->isChecked()); // DiscType 1: an amount
        QCOMPARE(v.Label7->text(), QString("Deliver"));
        QVERIFY(v.Command19->isEnabled());
    }

    void enterAndStepping() {
        views::frmInvVw v(*host);
        v.Text4->setText("1");
        key(v, Qt::Key_Return);
        QCOMPARE(v.Label4->text(), QString("Total Items : 2"));
        QCOMPARE(v.DG1->TextMatrix(1, 2), QString("Amoxil"));
        QCOMPARE(v.DG1->TextMatrix(1, 4), QString("100.00")); // Rate
        QCOMPARE(v.DG1->TextMatrix(1, 8), QString("0.46"));   // STax to cents
        QCOMPARE(v.DG1->colWidth(6), 0);                      // Bon hidden
        QCOMPARE(v.Label5->text(), QString("Inv                : 15.50"));

        // Up from 2 steps onto the gap 3: nothing of invoice 2 stays under number 3.
        key(v, Qt::Key_Up);
        QCOMPARE(v.Text4->text(), QString("2"));
        key(v, Qt::Key_Up);
        QCOMPARE(v.Text4->text(), QString("3"));
        QCOMPARE(v.Text1->text(), QString());
        QCOMPARE(v.DG1->Rows(), 1);
        QCOMPARE(v.Label4->text(), QString("Total Items : 0"));
        QCOMPARE(v.Label3->text(), QString("0"));
        QVERIFY(!v.Command19->isEnabled());
        key(v, Qt::Key_Up);
        QCOMPARE(v.Text4->text(), QString("4"));
        key(v, Qt::Key_Up); // the highest: no further
        QCOMPARE(v.Text4->text(), QString("4"));

        // A typed number without an invoice: the box keeps it, stepping goes on from it.
        v.Text4->setText("9");
        key(v, Qt::Key_Return);
        QCOMPARE(v.Text4->text(), QString("9"));
        QCOMPARE(v.DG1->Rows(), 1);
        key(v, Qt::Key_Down);
        QCOMPARE(v.Text4->text(), QString("8"));
        v.Text4->setText("1");
        key(v, Qt::Key_Down); // never below 1
        QCOMPARE(v.Text4->text(), QString("1"));
    }

    void totalsRoundHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("whole");
        QTest::newRow("1234.50") << 1234.50 << "1234";
        QTest::newRow("1235.50") << 1235.50 << "1236";
        QTest::newRow("1234.51") << 1234.51 << "1235";
        QTest::newRow("-2.5") << -2.5 << "-2";
    }
    void totalsRoundHalvesToEven() {
        QFETCH(double, value);
        QTEST(views::WholeHalfEven(value), "whole");
    }

    void totalsOnScreen() {
        views::frmInvVw v(*host);
        v.Text4->setText("1");
        key(v, Qt::Key_Return);
        QCOMPARE(v.Label3->text(), QString("1,234")); // 1000.25 + 234.25 = 1234.50
        v.Text4->setText("2");
        key(v, Qt::Key_Return);
        QCOMPARE(v.Label3->text(), QString("1,236"));
    }

    void printNeedsTheReportRight() {
        {
            views::frmInvVw v(*host);
            key(v, Qt::Key_F4);
            QCOMPARE(host->printed, QList<int>{4});
        }
        host->session_.Rights[0].Report = false;
        views::frmInvVw v(*host);
        QVERIFY(!v.Command3->isEnabled());
        key(v, Qt::Key_F4);
        QCOMPARE(host->printed, QList<int>{4});
    }

    void printedBalanceFollowsTheLedger() {
        // Invoice 1's ledger entry: a bill of 1234.25 with 50 received at once, after an
        // opening balance of 1000 and before a payment of 700 the next day. The stored
        // running balances are stale.
        PrintingHost printer;
        attach(printer);
        const data::Database& d = printer.session().db();
        exec(d, "INSERT INTO CustAcc (SNO, CID, Dat, Entry, RefNo, BillTot, Credit, Debit, Ret, Balance, Loc) VALUES "
                "(1, 7, '2026-03-01', 1, 0, 0, 1000, 0, 0, 0, 0), "
                "(2, 7, '2026-03-09', 1, 1, 1234.25, 0, 50, 0, 0, 1), "
                "(3, 7, '2026-03-10', 1, 0, 0, 0, 700, 0, 0, 0)");
        views::frmInvVw v(printer);
        v.Text4->setText("1");
        key(v, Qt::Key_Return);
        key(v, Qt::Key_F4);
        QCOMPARE(printer.printed, QList<int>{1});
        // The running balance at the invoice: 1000 + 1234.25 - 50, whole on the net line.
        QCOMPARE(balanceBlock(printer.lpt1), (QStringList{"1000.00", "50.00", "2184.00"}));

        // The opening balance is corrected after the invoice was made: F4 prints the new one.
        exec(d, "UPDATE CustAcc SET Credit = 1600 WHERE CID = 7 AND SNO = 1");
        printer.lpt1.clear();
        key(v, Qt::Key_F4);
        QCOMPARE(balanceBlock(printer.lpt1), (QStringList{"1600.00", "50.00", "2784.00"}));
        QCOMPARE(data::ScalarLookup(d, "Customer", "Balance", "CID = ?", {7}).toDouble(), 2084.0);
    }

    void exportTheVisibleColumns() {
        qputenv("QUILLA_NO_OPEN", "1");
        views::frmInvVw v(*host);
        v.Text4->setText("1");
        key(v, Qt::Key_Return);
        QTemporaryDir dir;
        const test::XlsxContent x = test::ReadXlsxTable(v.exportLines(dir.path()));
        QCOMPARE(x.rows.size(), 3);
        QCOMPARE(x.rows[0][0].text, QString("SNO"));
        QCOMPARE(x.rows[0].size(), 10); // the visible captions only
        QCOMPARE(x.rows[2][2].text, QString("Panadol"));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInvoiceView test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_invoice_view.moc"
