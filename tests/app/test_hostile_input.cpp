// Every window against what a user can paste: quotes, statement ends, comment markers,
// LIKE wildcards, backslashes, very long texts, other scripts and control characters,
// into every box a window offers, with its buttons and Enter pressed after each. The
// fixture's rows stay as they were, searches for a wildcard or a quote find only names
// holding it, the server's own error texts never reach a message box, and the program
// neither crashes nor lets an exception out. Then every window once more on a database
// without the rows the program puts there itself (Info rows, the "General" records,
// months), where it must still open and act.

#include "app/frm_md.h"
#include "app_fixture.h"
#include "platform/report/report_preview.h"
#include "window_walk.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace quilla;
using quilla::test::exec;

namespace {

// Every window the main window can open.
const QStringList kWindows = {"frmLogin",     "frmMain",         "frmAdmin",      "frmInfo",     "frmOptions",
                              "frmGrid",      "frmDist",         "frmReport",     "frmSale",     "frmStockSummary",
                              "frmBank",      "frmExp",          "frmPurchRep",   "frmExpiry",   "frmDashboard",
                              "frmBSheet",    "frmSalary",       "frmSalaryRep",  "frmPrinter",  "frmInvVw",
                              "frmSRView",    "frmPurchVw",      "frmPurchVwSh",  "frmPurchRetVw"};

struct Hostile {
    const char* name;
    QString text;
};

QList<Hostile> corpus() {
    QString longText;
    while (longText.size() < 10000)
        longText += QStringLiteral("O'Hara 50% _x; -- /* \\ ");
    longText.truncate(10000);
    return {
        {"quote", QStringLiteral("'")},
        {"double quote", QStringLiteral("\"")},
        {"name with quote", QStringLiteral("O'Hara")},
        {"drop table", QStringLiteral("'; DROP TABLE Customer; --")},
        {"always true", QStringLiteral("' OR '1'='1")},
        {"double quoted drop", QStringLiteral("\"; DELETE FROM Stock; --")},
        {"semicolon", QStringLiteral(";")},
        {"line comment", QStringLiteral("-- ")},
        {"block comment", QStringLiteral("/* x */")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"escape character", QStringLiteral("!")},
        {"backslash", QStringLiteral("\\")},
        {"backslash quote", QStringLiteral("\\'")},
        {"long", longText},
        {"urdu", QStringLiteral("دواخانہ شفا")},
        {"arabic", QStringLiteral("صيدلية")},
        {"chinese", QStringLiteral("药房")},
        {"emoji", QStringLiteral("💊😀")},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"escape", QStringLiteral("\x1b[2J")},
        {"cr lf", QStringLiteral("a\r\nb")},
        {"cr", QStringLiteral("a\rb")},
        {"tab", QStringLiteral("a\tb")},
        {"number with text", QStringLiteral("12abc")},
        {"negative", QStringLiteral("-99999999999999999999")},
    };
}

// The texts the buttons are pressed with (every box of the page holding it).
QList<Hostile> pressedWith() {
    QList<Hostile> some;
    for (const Hostile& h : corpus())
        for (const char* name : {"quote", "drop table", "percent", "long", "urdu", "nul"})
            if (QLatin1String(h.name) == QLatin1String(name))
                some << h;
    return some;
}

// The texts a search must match literally: the rows it finds all hold them.
bool searchedLiterally(const QString& text) {
    return text == QLatin1String("'") || text == QLatin1String("%") || text == QLatin1String("_") ||
           text == QLatin1String("\"") || text == QLatin1String("!");
}

// Buttons that end the window, delete, or leave the program are not pressed.
const QRegularExpression kNotPressed(QStringLiteral("exit|close|delete|remove|quit|log ?out|^&?x$|backup|restore"),
                                     QRegularExpression::CaseInsensitiveOption);

// What the server says when a statement went wrong, and statements: never for the
// user's eyes.
const QRegularExpression kServerText(
    QStringLiteral("syntax error|SQLSTATE|unrecognized token|near \"|QPSQL|QSQLITE|invalid byte sequence|"
                   "Parameter count|unterminated|no such (table|column)|(relation|column|function) \\S+ does not exist|out of range"),
    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kStatement(QStringLiteral("\\b(SELECT\\b.*\\bFROM|INSERT INTO|DELETE FROM|UPDATE \\w+ SET|ESCAPE)\\b"));

// The fixture's tables, whose rows no window may lose or change (the warranty texts and
// the Info rows are the settings windows' to save, and are not here).
const QStringList kFixtureTables = {"Customer", "Supplier", "Company", "Area",     "Salesman", "SRep",
                                    "Stock",    "Bank",     "ExpHead", "Emp",     "MonthCrt", "InvM",
                                    "Invoice",  "InvR",     "InvoiceR", "PurchM", "Purchase", "PRetM",
                                    "PReturn",  "CustAcc",  "SuppAcc", "BStat",   "Exp",      "usr",
                                    "UsrRight", "BatchExpiry", "DefaultPrinter", "Regn"};

// Columns the program derives from the ledgers (a recount, a balance) are its to change.
const QMap<QString, QString> kOwnColumns = {{"Stock", "SNO, Code, Name, cmp, Pack, Cost, TP, STP, Retail, ISNA"},
                                            {"Customer", "CID, Name, AID, RID, Typ"},
                                            {"Supplier", "SID, Name"},
                                            // The purchase views fill blank header texts in.
                                            {"PurchM", "CRD, Dat, SID"}};

QStringList rowsOf(const data::Database& db, const QString& table) {
    QStringList rows;
    QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2").arg(kOwnColumns.value(table, QStringLiteral("*")), table));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(QChar(0x1f));
    }
    rows.sort();
    return rows;
}

using Snapshot = QMap<QString, QStringList>;

Snapshot snapshot(const data::Database& db) {
    Snapshot s;
    for (const QString& t : kFixtureTables)
        s.insert(t, rowsOf(db, t));
    return s;
}

QByteArray checksum(const Snapshot& s) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (auto it = s.cbegin(); it != s.cend(); ++it)
        h.addData(QString(it.key() + it.value().join(QChar(0x1e))).toUtf8());
    return h.result().toHex().left(16);
}

// Which fixture rows are gone or changed (rows the window added are its to add).
QStringList lostRows(const Snapshot& before, const Snapshot& after) {
    QStringList lost;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QStringList now = after.value(it.key());
        for (const QString& row : it.value())
            if (!now.contains(row))
                lost << it.key() + ": " + QString(row).replace(QChar(0x1f), QLatin1Char('|')).left(120);
    }
    return lost;
}

void loadFixture(const data::Database& d) {
    exec(d, "INSERT INTO DefaultPrinter (SNO, PrinterName, Def) VALUES (1, 'EPSON', 1)");
    for (const auto& [nbr, valu] : {std::pair{1, "Shifa Pharma"}, std::pair{2, "Mall Road"},
                                    std::pair{3, "Lahore"}, std::pair{4, "042-111"}})
        exec(d, "INSERT INTO Info (Nbr, Des, Valu) VALUES (?, 'Heading', ?)", {nbr, valu});
    exec(d, "INSERT INTO Regn (RID, Name) VALUES (1, 'Punjab')");
    exec(d, "INSERT INTO Area (AID, RID, Name, Seq) VALUES (1, 1, 'Saddar', 1), (2, 1, 'Kharian''s Chowk', 2)");
    // Names holding the characters a search must take literally, and names without.
    exec(d, "INSERT INTO Customer (CID, Name, AID, RID, Balance, Typ) VALUES "
            "(7, 'Rahat Medical', 1, 1, 250, 1), (8, 'O''Hara Pharmacy', 1, 1, 40, 1), "
            "(9, '''Awami'' Store', 2, 1, 0, 1), (10, '100% Care', 2, 1, 0, 1), "
            "(11, 'Shifa_Store', 1, 1, 0, 1), (12, 'Zafar \"Big\" Traders', 2, 1, 0, 1), (13, 'Wow! Mart', 1, 1, 0, 1)");
    exec(d, "INSERT INTO Supplier (SID, Name, Balance) VALUES (3, 'Getz', 900), (4, 'D''Souza Labs', 10), "
            "(5, '50% Off Traders', 0)");
    exec(d, "INSERT INTO Company (ID, Name) VALUES (1, 'Abbott'), (2, 'Martin''s Dow'), (3, 'Ali_Gohar')");
    exec(d, "INSERT INTO Salesman (SMID, Name) VALUES (1, 'Bilal'), (2, '''Neil'), (3, 'Aslam')");
    exec(d, "INSERT INTO SRep (SRID, Name, Code) VALUES (1, 'Kamran', 'KM'), (2, 'D''Costa', 'DC'), (3, 'Aamir', 'AM')");
    exec(d, "INSERT INTO Stock (SNO, Code, Name, cmp, Pack, Qty, Bonus, Cost, TP, STP, Retail, ISNA) VALUES "
            "(1, 'A1', 'Amoxil', 1, 10, 50, 0, 8, 9, 10, 12, 0), (2, 'B2', '''Baby'' Balm', 2, 1, 5, 0, 3, 4, 5, 6, 0), "
            "(3, 'C3', 'Calpol 50%', 1, 1, 7, 0, 2, 2.5, 3, 4, 0), (4, 'D_4', 'Disprin', 3, 1, 9, 0, 1, 1.5, 2, 3, 0)");
    exec(d, "INSERT INTO BatchExpiry (SNO, Code, Batch, ExpDate, Qty, Bon, TP, STP, Retail) VALUES "
            "(1, 'A1', 'B''7', ?, 5, 0, 9, 10, 12), (2, 'C3', 'X%1', ?, 3, 0, 2.5, 3, 4)",
         {QDate(2026, 9, 1), QDate(2026, 10, 1)});
    exec(d, "INSERT INTO Bank (BSNO, Name, AccNo) VALUES (1, 'HBL', '001'), (2, 'Allied''s', '002')");
    exec(d, "INSERT INTO BStat (Nbr, BSNO, DAT, Detail, Deposite, Withdrawal, Bal) VALUES (1, 1, ?, 'Opening', 500, 0, 500)",
         {QDate(2026, 4, 1)});
    exec(d, "INSERT INTO ExpHead (EHead, HName) VALUES (1, 'Rent'), (2, 'Staff''s Tea')");
    exec(d, "INSERT INTO Exp (SNO, Dat, EHead, HName, Details, Amount) VALUES (1, ?, 1, 'Rent', 'April', 300)",
         {QDate(2026, 4, 3)});
    exec(d, "INSERT INTO Emp (EID, Name, Act) VALUES (1, 'Asad', 1), (2, 'Noor''s', 1)");
    exec(d, "INSERT INTO MonthCrt (SNO, Mont, Clos) VALUES (1, 'Apr-2026', 0)");
    exec(d, "INSERT INTO InvM (InvNo, Dat, INVTIME, CID, SMID, SRID, TAr, Total, Disc, DiscType, Net, Rec, Returned) "
            "VALUES (9, ?, '10:30', 8, 2, 2, 1, 99.5, 0, 1, 99.5, 0, 0)",
         {QDate(2026, 4, 2)});
    exec(d, "INSERT INTO Invoice (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
            "(9, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 99.5, 1)");
    exec(d, "INSERT INTO InvR (InvNo, Dat, CID, SMID, SRID) VALUES (5, ?, 8, 2, NULL)", {QDate(2026, 4, 2)});
    exec(d, "INSERT INTO InvoiceR (InvNo, SNO, Code, Name, STP, Qty, Unt, Stax, Disc, Net, Profit) VALUES "
            "(5, 1, 'A1', 'Amoxil', 10, 1, 0, 0, 0, 9.5, 1)");
    exec(d, "INSERT INTO PurchM (CRD, Dat, SID, RefNo) VALUES (6, ?, 4, 'R''1')", {QDate(2026, 4, 1)});
    exec(d, "INSERT INTO Purchase (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
            "(6, 1, 'A1', 'Amoxil', 9, 10, 20, 0, 0, 0, 180)");
    exec(d, "INSERT INTO PRetM (CRD, Dat, SID) VALUES (4, ?, 3)", {QDate(2026, 4, 2)});
    exec(d, "INSERT INTO PReturn (CRD, SNO, Code, Name, TP, STP, Qty, Bon, Disc, Stax, Net) VALUES "
            "(4, 1, 'A1', 'Amoxil', 9, 10, 1, 0, 0, 0, 9)");
    exec(d, "INSERT INTO CustAcc (SNO, CID, Dat, Entry, Details, RefNo, BillTot, Credit, Debit, Ret, Balance) VALUES "
            "(1, 8, ?, 1, 'Invoice', 9, 99.5, 0, 99.5, 0, 99.5)",
         {QDate(2026, 4, 2)});
    exec(d, "INSERT INTO SuppAcc (SNO, SID, Dat, Entry, Details, RefNo, BillTot, Credit, Debit, Ret, Balance) VALUES "
            "(1, 4, ?, 1, 'Purchase', 6, 180, 180, 0, 0, 180)",
         {QDate(2026, 4, 1)});
    exec(d, "INSERT INTO warranty (sno, txt) VALUES (1, 'No return after 7 days')");
}

// The page w sits on: the nearest tab or stack page, else the window.
QWidget* pageOf(QWidget* w, QWidget* window) {
    for (QWidget* child = w, *p = w->parentWidget(); p && child != window; child = p, p = p->parentWidget())
        if (qobject_cast<QStackedWidget*>(p))
            return child;
    return window;
}

bool isInside(QWidget* w, QWidget* page) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == page)
            return true;
    return false;
}

// The rows of every list and grid of the window, as texts.
QMap<QObject*, QStringList> listsOf(QWidget* window) {
    QMap<QObject*, QStringList> lists;
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        lists.insert(c, items);
    }
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QComboBox*>(v->parentWidget()) || !v->model() || v->inherits("QComboBoxListView"))
            continue;
        QStringList rows;
        const QAbstractItemModel* m = v->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        lists.insert(v, rows);
    }
    return lists;
}

struct WindowRun {
    int boxes = 0;
    int inputs = 0;
    int presses = 0;
    qint64 ms = 0;
    QStringList faults;
};

} // namespace

class TestHostileInput : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDatabase> t;
    std::unique_ptr<test::Workstation> w;
    std::unique_ptr<app::frmMD> md;
    QStringList messages;
    static inline QStringList table; // one line per window, printed at the end

    void openWorkstation() {
        w = std::make_unique<test::Workstation>(*t);
        t->close();
        w->session.MainConnection = data::Database::open(t->target(), data::Database::OpenMode::MustExist);
        for (platform::SectionRights& r : w->session.Rights)
            r = {true, false, true, true}; // everything but deleting
        w->session.CurrentUser = QStringLiteral("Admin");
        w->session.DefaultPrinterSerial = 1;
        w->session.DefaultPrinterName = QStringLiteral("EPSON");
        // Questions about deleting or replacing are answered No, the others Yes (saves go through).
        platform::Messages::setRecorder([this](const platform::Messages::Shown& s) {
            messages << s.text;
            static const QRegularExpression destructive(QStringLiteral("delet|remov|eras|replac|overwrit|clear|empty"),
                                                        QRegularExpression::CaseInsensitiveOption);
            return !destructive.match(s.text).hasMatch();
        });
        md = std::make_unique<app::frmMD>(w->session);
        md->show();
        md->loggedIn();
    }

    // Closes what the last press opened besides the window itself (previews, lists).
    void closeOthers(QWidget* window) {
        for (QMdiSubWindow* sub : md->area()->subWindowList())
            if (sub->widget() && sub->widget() != window && qobject_cast<platform::report::ReportPreview*>(sub->widget()))
                sub->close();
        QCoreApplication::processEvents();
    }

    // An exception out of a slot ends the program: a fault of the window, not of the test.
    template <typename F>
    static void guarded(WindowRun& run, const QString& what, F act) {
        try {
            act();
        } catch (const std::exception& e) {
            run.faults << QStringLiteral("%1: an exception escaped: %2").arg(what, QString::fromUtf8(e.what()).left(300));
        } catch (...) {
            run.faults << QStringLiteral("%1: an exception escaped").arg(what);
        }
    }

    // Puts a text into a box as a paste would (the box's validator and length still
    // apply); false when the box takes no text.
    static bool put(QWidget* box, const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            if (line->isReadOnly())
                return false;
            line->setFocus();
            line->selectAll();
            line->insert(text);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
            if (plain->isReadOnly())
                return false;
            plain->setPlainText(text);
        } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
            if (rich->isReadOnly())
                return false;
            rich->setPlainText(text);
        }
        return true;
    }

    // First each text into each box alone, with Enter after it (the search boxes search
    // as they are typed into); then, page by page, the texts of the second list into
    // every box of the page at once, with each button of the page pressed.
    WindowRun drive(const QString& name, const QList<Hostile>& texts, const QList<Hostile>& pressed) {
        WindowRun run;
        test::ModalCloser closer;
        QElapsedTimer clock;
        clock.start();
        QPointer<QWidget> window = md->openChild(name);
        if (!window) {
            run.faults << "the window did not open";
            return run;
        }
        QCoreApplication::processEvents();
        QList<QPointer<QWidget>> boxes;
        for (QLineEdit* e : window->findChildren<QLineEdit*>())
            boxes << e;
        for (QPlainTextEdit* e : window->findChildren<QPlainTextEdit*>())
            boxes << e;
        for (QTextEdit* e : window->findChildren<QTextEdit*>())
            boxes << e;
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && !kNotPressed.match(b->text()).hasMatch() &&
                !kNotPressed.match(b->objectName()).hasMatch())
                buttons << b;

        auto note = [&](const QString& what) {
            for (const QString& m : std::as_const(messages))
                if ((kServerText.match(m).hasMatch() || kStatement.match(m).hasMatch()) && run.faults.size() < 20)
                    run.faults << QStringLiteral("%1: the message shows the server's text: %2").arg(what, m.left(300));
            messages.clear();
        };
        auto labelOf = [](QObject* o) {
            return o->objectName().isEmpty() ? QString::fromLatin1(o->parent()->metaObject()->className()) : o->objectName();
        };

        QList<QPointer<QWidget>> pages;
        for (const QPointer<QWidget>& box : boxes) {
            if (!box || !window)
                continue;
            if (!pages.contains(pageOf(box, window)))
                pages << pageOf(box, window);
            auto* line = qobject_cast<QLineEdit*>(box.data());
            const QString original = line ? line->text() : QString();
            bool typed = false;
            for (const Hostile& h : texts) {
                if (!box || !window)
                    break;
                test::reveal(box);
                if (!box->isEnabled())
                    continue;
                const auto before = listsOf(window);
                bool taken = false;
                guarded(run, QStringLiteral("%1 <- %2").arg(labelOf(box), QLatin1String(h.name)),
                        [&] { taken = put(box, h.text); });
                if (!taken)
                    break;
                typed = true;
                ++run.inputs;
                const QString what = QStringLiteral("%1 <- %2").arg(labelOf(box), QLatin1String(h.name));
                QCoreApplication::processEvents();
                if (box && window && searchedLiterally(h.text)) {
                    const auto after = listsOf(window);
                    for (auto it = after.cbegin(); it != after.cend(); ++it) {
                        if (before.value(it.key()) == it.value())
                            continue;
                        for (const QString& row : it.value())
                            if (!row.trimmed().isEmpty() && !row.contains(h.text) && run.faults.size() < 20)
                                run.faults << QStringLiteral("%1: the search found \"%2\" in %3")
                                                  .arg(what, row.left(80), it.key()->objectName());
                    }
                }
                if (box)
                    guarded(run, what, [&] { QTest::keyClick(box, Qt::Key_Return); });
                note(what);
                if (window && !window->isVisible())
                    md->openChild(name); // Enter closed it: open it again for the next text
            }
            run.boxes += typed ? 1 : 0;
            if (line && box && line->text() != original && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                line->setText(original);
        }

        // Buttons on pages without a box are pressed too (with the window as it is).
        for (const QPointer<QAbstractButton>& b : buttons)
            if (b && window && !pages.contains(pageOf(b, window)))
                pages << pageOf(b, window);
        for (const QPointer<QWidget>& page : pages) {
            for (const Hostile& h : pressed) {
                if (!page || !window)
                    break;
                for (const QPointer<QWidget>& box : boxes)
                    if (box && isInside(box, page) && box->isEnabled() && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                        put(box, h.text);
                for (const QPointer<QAbstractButton>& b : buttons) {
                    if (!b || !window || !page || !isInside(b, page))
                        continue;
                    test::reveal(b);
                    if (!b->isEnabled())
                        continue;
                    ++run.presses;
                    const QString what = QStringLiteral("%1 pressed with %2").arg(labelOf(b), QLatin1String(h.name));
                    guarded(run, what, [&] {
                        b->click();
                        QCoreApplication::processEvents();
                    });
                    note(what);
                    if (window) {
                        closeOthers(window);
                        if (!window->isVisible())
                            md->openChild(name);
                    }
                }
            }
        }
        run.ms = clock.elapsed();
        return run;
    }

    void report(const QString& name, const WindowRun& run, const QString& sum) {
        table << QStringLiteral("%1  %2  boxes %3  inputs %4  presses %5  %6 s  %7")
                     .arg(test::onPostgres() ? "PostgreSQL" : "SQLite", name.leftJustified(16))
                     .arg(run.boxes, 3)
                     .arg(run.inputs, 5)
                     .arg(run.presses, 6)
                     .arg(run.ms / 1000.0, 5, 'f', 1)
                     .arg(sum);
    }

private Q_SLOTS:
    void cleanup() {
        md.reset();
        w.reset();
        t.reset();
        messages.clear();
    }
    void cleanupTestCase() {
        qInfo().noquote() << "\nboxes: boxes typed into; inputs: box x text, each with Enter; presses: buttons pressed "
                             "with a page full of hostile text; s: seconds; fixture: checksum before -> after";
        for (const QString& line : std::as_const(table))
            qInfo().noquote() << line;
    }

    void everyWindowIsCovered() {
        t = std::make_unique<test::TestDatabase>();
        openWorkstation();
        for (QAction* a : md->findChildren<QAction*>()) {
            const QString opens = a->property("opens").toString();
            if (!opens.isEmpty() && a->isEnabled())
                QVERIFY2(kWindows.contains(opens), qPrintable(opens + " is not driven by this test"));
        }
    }

    void hostileTextInEveryBox_data() {
        QTest::addColumn<QString>("window");
        for (const QString& name : kWindows)
            QTest::newRow(qPrintable(name)) << name;
    }
    void hostileTextInEveryBox() {
        QFETCH(QString, window);
        t = std::make_unique<test::TestDatabase>();
        loadFixture(t->db());
        const Snapshot before = snapshot(t->db());
        openWorkstation();
        const WindowRun run = drive(window, corpus(), pressedWith());
        md.reset();
        t->reopen(); // the login window may have dropped the session's connection
        const Snapshot after = snapshot(t->db());
        const QStringList lost = lostRows(before, after);
        report(window, run, QStringLiteral("fixture %1 -> %2").arg(QString::fromLatin1(checksum(before)),
                                                                    QString::fromLatin1(checksum(after))));
        const QStringList problems = lost + run.faults;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // The searches for a customer with a quote still find her.
        QCOMPARE(t->db().value("SELECT count(*) FROM Customer WHERE Name = ?", {"O'Hara Pharmacy"}).toInt(), 1);
    }

    // A database as a new server hands it over: the schema and the login's user, none of
    // the rows the program adds itself.
    void everyWindowWithoutExpectedRows_data() { hostileTextInEveryBox_data(); }
    void everyWindowWithoutExpectedRows() {
        QFETCH(QString, window);
        t = std::make_unique<test::TestDatabase>();
        openWorkstation();
        const QList<Hostile> plain = {{"name", QStringLiteral("Amoxil")}, {"number", QStringLiteral("1")}};
        const WindowRun run = drive(window, plain, plain);
        QVERIFY2(run.faults.isEmpty(), qPrintable(run.faults.join('\n')));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestHostileInput test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}
#include "test_hostile_input.moc"
