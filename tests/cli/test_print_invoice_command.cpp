// print-invoice on the command line prints as the desktop program does, with the options
// the workstation's files and the database keep.

#include "data/settings_files/local_settings.h"
#include "data/settings_files/settings_file.h"
#include "support/test_database.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace quilla;
using quilla::test::exec;

class TestPrintInvoiceCommand : public test::DatabaseTestCase {
    Q_OBJECT

    // The text of the page invoice print-invoice writes for invoice 1 in style 6.
    QString printedText(const QTemporaryDir& dir) {
        const QString root = dir.filePath("ws");
        // Writes the print settings file under this run's own root before every call, so the
        // command reads these options and not a real workstation's; the second call reuses the
        // same directory and simply overwrites the file.
        data::settings_file::writeLines(data::LocalSettings(root).path("VSS/PrtSet.mmc"), {"L", "L1", "0", "6", "0", "0", "0"});
        const QString pdf = dir.filePath("invoice.pdf");
        QProcess p;
        p.start(qEnvironmentVariable("QUILLA_BIN"),
                {"print-invoice", "1", "--output", pdf, "--settings-root", root, "--database", t->url()});
        // A timeout or a non-zero exit yields text beginning "failed: " with the command's error
        // output, so the test's contains checks fail and the QVERIFY2 message shows why.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return "failed: " + QString::fromUtf8(p.readAllStandardError());
        QProcess text;
        // With "-" pdftotext writes the page text to standard output; if it fails the text is
        // empty and the checks below fail.
        text.start("pdftotext", {"-layout", pdf, "-"});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

private Q_SLOTS:
    void theEndNoteFollowsItsDatabaseOption() {
        exec(db(), "INSERT INTO Customer (CID, Name, Typ) VALUES (1, 'Rahat', 0)");
        exec(db(), "INSERT INTO InvM (InvNo, Dat, CID, Net) VALUES (1, ?, 1, 100)", {QDate(2026, 3, 1)});
        exec(db(), "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Pack, Bon, Disc, Stax, Net) "
                   "VALUES (1, 1, 'A1', 'Amoxil', 50, 2, 0, 10, 0, 0, 0, 100)");
        // Row 3's Valu2 is the switch the test flips and row 4's Valu2 is the note text; with row
        // 3 at '1' the note must print.
        exec(db(), "INSERT INTO Info (Nbr, Valu, Valu2) VALUES (3, '', '1'), (4, '', 'Thank you for your custom')");
        QTemporaryDir dir;
        QString text = printedText(dir);
        QVERIFY2(text.contains("Amoxil") && text.contains("Thank you for your custom"), qPrintable(text));
        // Only the database option changes between the two prints; the settings file is rewritten
        // with the same lines.
        exec(db(), "UPDATE Info SET Valu2 = '0' WHERE Nbr = 3");
        text = printedText(dir);
        QVERIFY2(text.contains("Amoxil") && !text.contains("Thank you for your custom"), qPrintable(text));
    }
};

QUILLA_DB_TEST_MAIN(TestPrintInvoiceCommand)
#include "test_print_invoice_command.moc"
