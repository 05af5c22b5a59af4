// Long work off the window thread: the strip moves while one statement runs long, the
// buttons that would start the work again are disabled meanwhile, and Cancel stops the
// statement and leaves what the work would have replaced; a failure says the server's
// reason. On SQLite and on PostgreSQL.

#include "platform/background_work.h"
#include "platform/messages.h"
#include "platform/report/page_report.h"
#include "platform/report/show_page_report.h"
#include "support/fake_host.h"
#include "support/test_database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

using namespace quilla;
using quilla::test::exec;

namespace {

// Counts to a billion: long enough on either server that only a Cancel ends it.
const char* kLongStatement = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000) "
                             "SELECT count(*) FROM c";

// A window host on the test's connection that records what the program says; the
// connection goes back to the test when it ends.
struct SayingHost {
    explicit SayingHost(std::unique_ptr<data::Database>& main) : main_(main) {
        host.session_.MainConnection = std::move(main);
        platform::Messages::setRecorder([this](const platform::Messages::Shown& m) {
            said << m;
            return true;
        });
    }
    ~SayingHost() {
        platform::Messages::setRecorder({});
        main_ = std::move(host.session_.MainConnection);
    }
    SayingHost(const SayingHost&) = delete;
    SayingHost& operator=(const SayingHost&) = delete;
    test::RecordingHost host;
    QList<platform::Messages::Shown> said;

private:
    std::unique_ptr<data::Database>& main_;
};

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<data::Database> main;

private Q_SLOTS:
    void init() {
        t = std::make_unique<test::TestDatabase>();
        exec(t->db(), "CREATE TABLE Work (n INTEGER)");
        exec(t->db(), "INSERT INTO Work (n) VALUES (1)");
        t->close();
        main = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
    }
    void cleanup() {
        main.reset();
        t.reset();
    }

    void cancelStopsTheStatementAndKeepsWhatWasThere() {
        test::FakeHost host;
        QPushButton again;
        QList<int> strip;
        bool disabledMeanwhile = true;
        QTimer sample;
        sample.setInterval(100);
        connect(&sample, &QTimer::timeout, this, [&] {
            strip << host.bar.value();
            disabledMeanwhile = disabledMeanwhile && !again.isEnabled();
        });
        sample.start();
        QTimer::singleShot(2000, &host.cancel, &QPushButton::click);
        QElapsedTimer clock;
        clock.start();
        const platform::BackgroundResult r = platform::RunInBackground(
            host, *main,
            [](const data::Database& own, const platform::BackgroundSteps& step) {
                own.transaction([&] {
                    own.run("DELETE FROM Work");
                    own.run("INSERT INTO Work (n) VALUES (2)");
                    step(1, 2);
                    own.run(kLongStatement);
                });
            },
            {&again});
        sample.stop();
        QCOMPARE(int(r.outcome), int(platform::BackgroundResult::Outcome::Cancelled));
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        // The work's writes were rolled back: the previous result stays.
        QCOMPARE(main->value("SELECT n FROM Work").toInt(), 1);
        QCOMPARE(main->value("SELECT count(*) FROM Work").toInt(), 1);
        // The strip moved while the one statement ran (at least every second).
        int moves = 0;
        for (int i = 1; i < strip.size(); ++i)
            moves += strip[i] != strip[i - 1] ? 1 : 0;
        QVERIFY2(moves >= 4, qPrintable(QString::number(moves)));
        QVERIFY(disabledMeanwhile);
        QVERIFY(again.isEnabled());
    }

    // A report's rows are read the same way: a Cancel while its statement runs opens no
    // preview and says nothing more; a report that reads opens one.
    void aReportsReadCanBeCancelled() {
        SayingHost saying(main);
        test::RecordingHost& host = saying.host;
        QList<platform::Messages::Shown>& said = saying.said;
        platform::report::PageReport report(QStringLiteral("rptBank"));
        QTimer::singleShot(1500, &host.cancel, &QPushButton::click);
        QVERIFY(!platform::report::ShowPageReport(host, report, QString::fromLatin1(kLongStatement), {}, false));
        QVERIFY(host.previews.isEmpty());
        QVERIFY(said.isEmpty());
        const QString bank = QStringLiteral("SELECT n AS BSNO, 'Main' AS Name, '1' AS AccNo, '' AS Contact, 10.5 AS bal "
                                            "FROM Work");
        QVERIFY2(platform::report::ShowPageReport(host, report, bank, {}, false),
                 qPrintable(said.isEmpty() ? QString() : said.last().text));
        QCOMPARE(host.previews.size(), 1);
    }

    // Laying out a report of thousands of pages goes off the window thread too: the strip
    // says the page under way and moves, the window's timers keep running, and a Cancel
    // while the pages are laid out opens no preview, says nothing and leaves the strip as
    // it was; the same report without the Cancel opens whole.
    void aLongLayoutShowsItsPagesAndCanBeCancelled() {
        SayingHost saying(main);
        test::RecordingHost& host = saying.host;
        QList<platform::Messages::Shown>& said = saying.said;
        const auto accounts = [](int n) {
            return QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                  "SELECT x AS BSNO, 'Account ' || x AS Name, '77' || x AS AccNo, '' AS Contact, "
                                  "x * 10.25 AS bal FROM c")
                .arg(n);
        };
        QStringList pages;          // the pages the strip told, sampled every 50 ms
        qint64 longestGap = 0;      // between two turns of the window's event loop
        QElapsedTimer sinceTurn;
        QTimer sample;
        sample.setInterval(50);
        connect(&sample, &QTimer::timeout, this, [&] {
            if (sinceTurn.isValid())
                longestGap = std::max(longestGap, sinceTurn.elapsed());
            sinceTurn.restart();
            const QString text = host.bar.text();
            if (text.startsWith(QLatin1String("page ")) && !pages.contains(text))
                pages << text;
            // Cancelled once the strip has told three pages.
            if (pages.size() == 3)
                host.cancel.click();
        });
        sample.start();
        platform::report::PageReport report(QStringLiteral("rptBank"));
        QVERIFY(!platform::report::ShowPageReport(host, report, accounts(400000), {}, false));
        sample.stop();
        QVERIFY(host.previews.isEmpty());
        QVERIFY2(said.isEmpty(), qPrintable(said.isEmpty() ? QString() : said.first().text));
        QVERIFY2(pages.size() >= 3, qPrintable(pages.join(QLatin1Char('|'))));
        // Told in the order laid out.
        QVERIFY2(pages[0].mid(5).toInt() < pages[1].mid(5).toInt() && pages[1].mid(5).toInt() < pages[2].mid(5).toInt(),
                 qPrintable(pages.join(QLatin1Char('|'))));
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QVERIFY(!host.bar.text().startsWith(QLatin1String("page ")));

        // Not cancelled, a report of a few pages opens with every page and every row.
        platform::report::PageReport again(QStringLiteral("rptBank"));
        QVERIFY2(platform::report::ShowPageReport(host, again, accounts(300), {}, false),
                 qPrintable(said.isEmpty() ? QString() : said.last().text));
        QCOMPARE(host.previews.size(), 1);
        const platform::report::RenderedReport& shown = host.previews.first();
        QVERIFY2(shown.pages.size() >= 3, qPrintable(QString::number(shown.pages.size())));
        QStringList all;
        for (int p = 0; p < shown.pages.size(); ++p)
            all << shown.texts(p);
        QVERIFY(all.contains(QStringLiteral("Account 1")));
        QVERIFY(all.contains(QStringLiteral("Account 150")));
        QVERIFY(all.contains(QStringLiteral("Account 300")));
        QVERIFY(!all.contains(QStringLiteral("Account 301")));
        QVERIFY(all.contains(QStringLiteral("462787.50"))); // the total of every row
    }

    // A layout that fails off the window thread is told in words as before, and opens no
    // preview: a statement without a column the report prints.
    void aLayoutThatFailsIsTold() {
        SayingHost saying(main);
        test::RecordingHost& host = saying.host;
        QList<platform::Messages::Shown>& said = saying.said;
        platform::report::PageReport report(QStringLiteral("rptBank"));
        QVERIFY(!platform::report::ShowPageReport(host, report, QStringLiteral("SELECT n AS BSNO FROM Work"), {}, false));
        QVERIFY(host.previews.isEmpty());
        QCOMPARE(said.size(), 1);
        QCOMPARE(said.first().title, QStringLiteral("Printer Page??"));
        QVERIFY2(said.first().text.contains(QStringLiteral("the column Name, which the statement does not return")),
                 qPrintable(said.first().text));
    }

    void doneAndFailed() {
        test::FakeHost host;
        platform::BackgroundResult r = platform::RunInBackground(host, *main, [](const data::Database& own, const auto&) {
            own.run("UPDATE Work SET n = 5");
        });
        QVERIFY(r.done());
        QCOMPARE(main->value("SELECT n FROM Work").toInt(), 5);
        r = platform::RunInBackground(host, *main, [](const data::Database& own, const auto&) {
            own.run("SELECT n FROM NoSuchTable");
        });
        QCOMPARE(int(r.outcome), int(platform::BackgroundResult::Outcome::Failed));
        QVERIFY2(r.reason.contains("nosuchtable", Qt::CaseInsensitive), qPrintable(r.reason));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestBackgroundWork test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_background_work.moc"
