// Every page report the report command makes, as its code sets it up for the criteria
// (the captions it fills, the sections it hides): the layout check holds for it as for
// the fixed layouts, and laid out on a demo business with every area chosen and long
// criteria, no caption and no figure is cut short.

#include "cli/report_command_parts.h"
#include "data/demo/demo_data.h"
#include "platform/report/report_engine.h"
#include "support/test_database.h"

#include <QApplication>
#include <QTest>

using namespace quilla;
using namespace quilla::cli::report_parts;
using namespace quilla::platform::report;

class TestReportLayouts : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    data::Database& db() { return t->db(); }
    const QDate today{2026, 6, 15};

    // The criteria a report cannot be made without, and wide ones where a report takes them.
    QMap<QString, QString> criteriaOf(const ReportDefinition& d, const QString& allAreas) const {
        static const QMap<QString, QStringList> needed{
            {"salesman-sale", {"salesman=1"}},
            {"rep-sale", {"rep=1"}},
            {"cash-received", {"salesman=1"}},
            {"customer-invoices", {"customer=1", "from=2026-01-01", "to=2026-12-31"}},
            {"ledger", {"by=customer", "customer=1"}},
            {"sale-statement", {"by=customer", "customer=1"}},
            {"company-sale-statement", {"company=1"}},
            {"customer-account", {"customer=1"}},
            {"supplier-account", {"supplier=1"}},
            {"stock-ledger", {"item=I00001"}},
            {"salesman-detail", {"salesman=1"}},
            {"rep-detail", {"rep=1"}},
            {"employee-salary", {"employee=1"}},
            {"bank-statement", {"bank=1"}},
            {"salary-slip", {"employee=1"}},
            {"debtor-list", {"invoice-from=1", "invoice-to=3000"}},
            {"sale", {"from=2026-01-01", "to=2026-06-15"}},
        };
        QMap<QString, QString> sets;
        for (const QString& s : needed.value(d.name))
            sets.insert(s.section('=', 0, 0), s.section('=', 1));
        if (d.settings.contains("areas"))
            sets.insert("areas", allAreas);
        if (d.settings.contains("salesman") && !sets.contains("salesman") && !d.name.startsWith("rep"))
            sets.insert("salesman", "1");
        if (d.settings.contains("from") && !sets.contains("from")) {
            sets.insert("from", "2026-01-01");
            sets.insert("to", "2026-06-15");
        }
        return sets;
    }

private Q_SLOTS:
    void initTestCase() {
        t = std::make_unique<test::TestDatabase>();
        data::DemoOptions o;
        o.invoices = 400;
        o.today = today;
        data::GenerateDemoData(db(), o);
    }
    void cleanupTestCase() { t.reset(); }

    void everyReportAsItsCodeSetsItUp() {
        QStringList areas;
        QSqlQuery q = db().run("SELECT AID FROM Area ORDER BY AID");
        while (q.next())
            areas << q.value(0).toString();
        QVERIFY(areas.size() > 5);
        const std::vector<Definitions> parts{DashboardReports(), DistributionReports(), CentreReports(),
                                             AccountsReports(), PurchaseAndExpiryReports()};
        QStringList faults;
        int checked = 0;
        for (const Definitions& part : parts)
            for (const ReportDefinition& d : part) {
                ReportRun run;
                try {
                    run = d.prepare(db(), criteriaOf(d, areas.join(',')));
                } catch (const NothingToReport&) {
                    continue; // the demo has none of them (debtors of a paid-up range)
                } catch (const std::exception& e) {
                    faults << QString("%1: %2").arg(d.name, QString::fromUtf8(e.what()));
                    continue;
                }
                if (!run.report || run.drawn)
                    continue;
                ++checked;
                const Layout& layout = run.report->layout();
                for (const QString& f : CheckLayout(layout))
                    faults << d.name + ": " + f;
                // Laid out: a caption or a figure never ends in an ellipsis (names may).
                const RenderedReport r = LayOut(layout, LoadTable(db(), run.sql, run.values), today);
                for (int p = 0; p < r.pages.size(); ++p)
                    for (const PageElement& e : r.pages[p].elements) {
                        if (e.kind != PageElement::Kind::Text || !e.text.contains(QChar(0x2026)))
                            continue;
                        const Item* item = nullptr;
                        for (const Section& s : layout.sections)
                            for (const Item& it : s.items)
                                if (it.name == e.item && s.name == e.section)
                                    item = &it;
                        QVERIFY(item);
                        if (item->kind == ItemKind::Label || PrintsFigure(*item))
                            faults << QString("%1: %2 is cut on page %3: \"%4\"").arg(d.name, e.item).arg(p + 1).arg(e.text);
                    }
            }
        for (const QString& f : faults)
            qWarning().noquote() << f;
        QVERIFY(faults.isEmpty());
        QVERIFY2(checked > 30, qPrintable(QString::number(checked)));
    }
};

// The month-wise report draws its chart with widgets: a widget application, offscreen.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestReportLayouts test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_report_layouts.moc"
