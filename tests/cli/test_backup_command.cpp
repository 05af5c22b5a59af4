// A night's backup as the command line takes it: the demo business is backed up,
// restored into a new, empty catalog, and the copy must hold every table's rows and give
// the same month-wise summary. A restore that would overwrite data, or a backup that is
// not there, changes nothing.

#include "data/schema.h"
#include "support/report_command.h"
#include "support/test_database.h"
#include "support/xlsx_reader.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quilla;

namespace {

// Every table's row count and the sums of its numeric columns, so that a
// restore which dropped rows of one table, or truncated numbers, shows.
QMap<QString, QString> tableFigures(const data::Database& db) {
    QMap<QString, QString> out;
    for (const data::TableDef& table : data::SchemaTables()) {
        QStringList sums;
        for (const data::ColumnDef& c : table.columns)
            if (c.kind == data::ColumnKind::Amount || c.kind == data::ColumnKind::Integer)
                sums << QStringLiteral("round(CAST(COALESCE(sum(%1), 0) AS NUMERIC), 2)").arg(c.name);
        const QString sql = QStringLiteral("SELECT count(*)%1 FROM %2")
                                .arg(sums.isEmpty() ? QString() : ", " + sums.join(", "), table.name);
        QStringList row;
        for (const QVariant& v : test::ResultRows(db, sql).value(0))
            row << QString::number(v.toDouble(), 'f', 2);
        out.insert(table.name, row.join(' '));
    }
    return out;
}

QList<QStringList> monthWise(const QString& url, const QString& settings, const QString& file) {
    const test::CommandRun r = test::RunQuilla({"report", "month-wise", "--settings-root", settings, "--database", url, "--xlsx", file});
    if (r.code != 0)
        return {{"report failed: " + r.err}};
    QList<QStringList> rows;
    for (const auto& sheetRow : test::ReadXlsx(file).rows) {
        QStringList cells;
        for (const test::XlsxCell& c : sheetRow)
            cells << c.text;
        rows << cells;
    }
    return rows;
}

} // namespace

class TestBackupCommand : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    void aRestoredBackupEqualsTheOriginal() {
        test::TestDatabase original(false);
        original.close();
        const QString settings = dir.filePath("settings");
        for (const QStringList& args : {QStringList{"init"}, QStringList{"demo-data", "--invoices", "400"}}) {
            const test::CommandRun r = test::RunQuilla(args + QStringList{"--settings-root", settings, "--database", original.url()}, 600000);
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }

        const test::CommandRun backup =
            test::RunQuilla({"backup", "--to", dir.filePath("backups"), "--settings-root", settings, "--database", original.url()});
        QVERIFY2(backup.code == 0, qPrintable(backup.err));
        const QStringList written = QDir(dir.filePath("backups")).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString file = dir.filePath("backups/" + written.first());
        QVERIFY2(backup.out.contains(QDir::toNativeSeparators(file)), qPrintable(backup.out));

        test::TestDatabase copy(false);
        copy.close();
        const test::CommandRun restore = test::RunQuilla({"restore", "--from", file, "--settings-root", settings, "--database", copy.url()});
        QVERIFY2(restore.code == 0, qPrintable(restore.err));

        original.reopen();
        copy.reopen();
        const QMap<QString, QString> before = tableFigures(original.db());
        QCOMPARE(before.value("InvM").section(' ', 0, 0), QString("400.00"));
        QCOMPARE(tableFigures(copy.db()), before);
        original.close();
        copy.close();

        const QList<QStringList> months = monthWise(original.url(), settings, dir.filePath("original.xlsx"));
        QVERIFY2(months.size() > 2, qPrintable(months.value(0).join(' ')));
        QCOMPARE(monthWise(copy.url(), settings, dir.filePath("copy.xlsx")), months);

        // A second restore into the copy, which now holds data, is refused and keeps it
        // (as the report left it: the month-wise summary writes its work rows).
        copy.reopen();
        const QMap<QString, QString> kept = tableFigures(copy.db());
        copy.close();
        const test::CommandRun again = test::RunQuilla({"restore", "--from", file, "--settings-root", settings, "--database", copy.url()});
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains("already holds data"), qPrintable(again.err));
        const test::CommandRun missing =
            test::RunQuilla({"restore", "--from", dir.filePath("nothing.db"), "--settings-root", settings, "--database", copy.url()});
        QVERIFY(missing.code != 0);
        copy.reopen();
        QCOMPARE(tableFigures(copy.db()), kept);
    }
};

QUILLA_DB_TEST_MAIN(TestBackupCommand)
#include "test_backup_command.moc"
