// Every file dialog of the program, pointed at the folder of the open embedded database:
// the database keeps its locks (another process's open-and-close leaves its WAL alone),
// saves of both processes survive, and the database's own files are never listed for
// reading or writing nor accepted as a name to write.

#include "app/frm_md.h"
#include "app/frm_options.h"
#include "app_fixture.h"
#include "dashboard/frm_dashboard.h"
#include "platform/file_dialogs.h"
#include "platform/report/report_preview.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTimer>

using namespace quilla;
using quilla::test::exec;

namespace {

struct Visit {
    QString caption;
    QStringList listed; // the names the dialog showed in the database's folder
};

// The test's state for the dialog hook, which is a plain function.
QString g_folder;
QString g_answer; // a name to type and accept; empty: cancel
QList<Visit> g_visits;

void visitDialog(QFileDialog* dialog) {
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->setDirectory(g_folder);
        dialog->setNameFilter(QStringLiteral("Everything (*)")); // what the folder holds, whatever the filter
        auto* files = dialog->findChild<QFileSystemModel*>();
        QVERIFY(files);
        // The listing is complete once every file's type has been looked up: that lookup
        // is what used to open the files.
        const bool loaded = QTest::qWaitFor(
            [&] {
                const QModelIndex folder = files->index(g_folder);
                const int present = int(QDir(g_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
                if (files->rowCount(folder) != present)
                    return false;
                for (int row = 0; row < files->rowCount(folder); ++row)
                    if (files->type(files->index(row, 0, folder)).isEmpty())
                        return false;
                return true;
            },
            10000);
        Visit visit{dialog->windowTitle(), {}};
        if (loaded) {
            const QModelIndex folder = files->index(g_folder);
            const QAbstractProxyModel* shown = dialog->proxyModel();
            for (int row = 0; row < files->rowCount(folder); ++row) {
                const QModelIndex file = files->index(row, 0, folder);
                if (!shown || shown->mapFromSource(file).isValid())
                    visit.listed << files->fileName(file);
            }
        }
        g_visits << visit;
        if (g_answer.isEmpty()) {
            dialog->reject();
        } else {
            // Typed by hand, and "replace it?" answered Yes: the user insists.
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(typed);
            typed->setText(g_answer);
            QTimer::singleShot(200, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
            static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept, as its Save button
        }
    });
}

auto& otherProcess = test::OtherSqliteProcess;

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    int written_ = 0; // rows each side has saved into probe

    QString dbPath() const { return t->target().sqlitePath; }

    // Another process opens the database, saves and closes; then this one saves. Both
    // must land in the one live database.
    void bothProcessesSave(const char* after) {
        if (test::onPostgres())
            return;
        ++written_;
        QCOMPARE(otherProcess(dbPath(), QStringLiteral("INSERT INTO probe VALUES (%1); SELECT count(*) FROM probe;")
                                            .arg(written_)),
                 QString::number(2 * written_ - 1));
        QVERIFY2(QFile::exists(dbPath() + "-wal"), after);
        exec(w->session.db(), "INSERT INTO probe VALUES (?)", {1000 + written_});
        QCOMPARE(otherProcess(dbPath(), "SELECT count(*) FROM probe;"), QString::number(2 * written_));
    }

    void click(QWidget* window, const char* button) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY2(b, button);
        click(b);
    }
    void click(QPushButton* b) {
        const int before = int(g_visits.size());
        b->click();
        QCOMPARE(int(g_visits.size()), before + 1);
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<test::TestDatabase>();
        exec(t->db(), "CREATE TABLE probe (x INTEGER)");
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        g_folder = test::onPostgres() ? w->dataDir.path() : QFileInfo(dbPath()).absolutePath();
        g_answer.clear();
        g_visits.clear();
        written_ = 0;
        platform::setFileDialogHook(&visitDialog);
    }
    void cleanup() {
        platform::setFileDialogHook(nullptr);
        w.reset();
        t.reset();
    }

    void everyDialogKeepsTheDatabaseWhole() {
        if (!test::onPostgres() && QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QFAIL("the sqlite3 shell is needed to play the other process");
        bothProcessesSave("before any dialog");
        app::frmMD md(w->session);
        md.options();
        QWidget* options = md.openChild(QStringLiteral("frmOptions"));
        QVERIFY(options);
        // Pictures are read: the database's files are not offered.
        for (const char* picture : {"Command4", "Command10", "Command9"}) {
            click(options, picture);
            bothProcessesSave(picture);
        }
        // The data and log file settings keep a name only: the database's files are offered.
        for (const char* name : {"Command5", "Command6"}) {
            click(options, name);
            bothProcessesSave(name);
        }
        QWidget* dashboard = md.openChild(QStringLiteral("frmDashboard"));
        QVERIFY(dashboard);
        click(dashboard, "CmdPdf");
        bothProcessesSave("dashboard");
        platform::report::RenderedReport report;
        report.title = QStringLiteral("Expenses");
        report.pages.append(platform::report::RenderedPage{});
        platform::report::ReportPreview preview(report);
        click(preview.PdfButton);
        bothProcessesSave("report preview");

        QCOMPARE(g_visits.size(), 7);
        if (!test::onPostgres()) {
            const QString db = QFileInfo(dbPath()).fileName();
            for (int i = 0; i < g_visits.size(); ++i) {
                const Visit& v = g_visits[i];
                const bool nameOnly = i == 3 || i == 4;
                QVERIFY2(!v.listed.isEmpty(), qPrintable(v.caption));
                QCOMPARE(v.listed.contains(db), nameOnly);
                QVERIFY2(v.listed.contains(db + "-wal") == nameOnly, qPrintable(v.caption + ": " + v.listed.join(", ")));
            }
        }
        w->session.MainConnection.reset();
        if (!test::onPostgres())
            QCOMPARE(otherProcess(dbPath(), "SELECT count(*), sum(x) FROM probe;"),
                     QStringLiteral("%1|%2").arg(2 * written_).arg(written_ * (written_ + 1) + 1000 * written_));
    }

    // A typed name that is the open database is refused in words, and the file stays.
    void savingOverTheDatabaseIsRefused() {
        if (test::onPostgres())
            QSKIP("the embedded database's files");
        g_answer = QFileInfo(dbPath()).fileName();
        app::frmMD md(w->session);
        QWidget* dashboard = md.openChild(QStringLiteral("frmDashboard"));
        click(dashboard, "CmdPdf");
        QVERIFY2(w->lastText().contains("open database"), qPrintable(w->lastText()));
        QCOMPARE(w->shown.last().icon, platform::Messages::Icon::Error);
        bothProcessesSave("refused save");
        QCOMPARE(w->session.db().value("SELECT count(*) FROM probe").toInt(), 2);
    }

    // Every dialog is one of the guarded ones: no other code asks Qt for a file.
    void noOtherFileDialogs() {
        QStringList offenders;
        QDirIterator it(QStringLiteral(QUILLA_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("platform/file_dialogs.")))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            for (const char* api : {"QFileDialog", "QFileSystemModel", "QFileIconProvider"})
                if (text.contains(api))
                    offenders << path + ": " + api;
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join('\n')));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestFileDialogs test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_file_dialogs.moc"
