// The recovery slip over 25 areas and a month of invoices, against the bare selection of
// the same invoices.
//
//   bench_recovery [INVOICES] [--database URL]
//
// Without --database it writes the demo business (default 100,000 invoices) into a new
// SQLite file, and with QUILLA_TEST_PG set into a new PostgreSQL database too. Prints, per
// server: the dot-matrix slip (selection with each invoice's ledger row, then the text)
// and the page form (the work rows, then the report's statement read), each against the
// bare statement that selects the invoices of the range and areas.

#include "bench_setup.h"
#include "timing.h"

#include "data/demo/demo_data.h"
#include "data/schema.h"
#include "distribution/recovery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace quilla;

namespace {

void benchOn(const data::DatabaseTarget& target, int invoices, bool generate) {
    auto db = OpenBenchDatabase(target, invoices, generate);
    distribution::DebtorCriteria c;
    QSqlQuery areas = db->run("SELECT AID, Name FROM Area WHERE AID > 0 ORDER BY AID");
    while (areas.next() && c.areas.size() < 25) {
        c.areas << areas.value(0).toInt();
        c.areaItems << areas.value(0).toString() + "   " + areas.value(1).toString().toUpper();
    }
    const QDate last = db->value("SELECT MAX(Dat) FROM InvM").toDate();
    QSqlQuery range = db->run("SELECT MIN(InvNo), MAX(InvNo) FROM InvM WHERE Dat > ?", {last.addMonths(-1)});
    range.next();
    c.invoiceFrom = range.value(0).toInt();
    c.invoiceTo = range.value(1).toInt();

    QStringList marks;
    QVariantList values{c.invoiceFrom, c.invoiceTo};
    for (int a : c.areas) {
        marks << "?";
        values << a;
    }
    const QString bare = QStringLiteral("SELECT m.*, c.AID, c.Name, a.Name FROM InvM m JOIN Customer c ON c.CID = m.CID "
                                        "JOIN Area a ON a.AID = c.AID WHERE m.InvNo >= ? AND m.InvNo <= ? AND c.AID IN (%1) "
                                        "ORDER BY m.InvNo")
                             .arg(marks.join(", "));
    const qint64 selected = Drain(*db, bare, values);
    std::printf("%s: %d areas, invoices %d to %d (%lld selected)\n", qPrintable(target.describe()), int(c.areas.size()),
                c.invoiceFrom, c.invoiceTo, static_cast<long long>(selected));

    distribution::TextFormHeading h;
    h.info = {"Shop", "Line 1", "Line 2", "Phone"};
    h.today = QDate::currentDate();
    std::vector<double> text, page, plain;
    qint64 bytes = 0;
    for (int run = 0; run < 5; ++run) {
        text.push_back(seconds([&] {
            bytes = distribution::RecoverySlipText(h, c, distribution::RecoveryInvoices(*db, c)).size();
        }));
        page.push_back(seconds([&] {
            distribution::WriteRecoverySummary(*db, "BENCH", c, false);
            const distribution::PreparedReport r = distribution::RecoverySlipReport("BENCH", c, h.today);
            Drain(*db, r.sql, r.values);
        }));
        plain.push_back(seconds([&] { Drain(*db, bare, values); }));
    }
    std::printf("  dot-matrix slip (%lld bytes): %.3f s; page form: %.3f s; bare selection: %.3f s; ratios %.1f and %.1f\n",
                static_cast<long long>(bytes), median(text), median(page), median(plain), median(text) / median(plain),
                median(page) / median(plain));
}

} // namespace

int main(int argc, char** argv) { return RunBench(argc, argv, QStringLiteral("quilla_bench_recovery"), benchOn); }
