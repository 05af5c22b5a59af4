// Many-row writes: every kind of value survives the trip unchanged (PostgreSQL takes
// the rows as COPY text, where tabs, newlines and backslashes must be escaped), rows
// past one batch are all written, and a rejected row is reported, not lost quietly.

#include "data/batch_insert.h"
#include "support/test_database.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace quilla;
using quilla::test::exec;

class TestBatchInsert : public test::DatabaseTestCase {
    Q_OBJECT

    void createTable() {
        const data::Dialect& d = db().dialect();
        exec(db(), QStringLiteral("CREATE TABLE Sample (ID %1 PRIMARY KEY, Txt %2, Amt %3, Dat %4, "
                                  "Flag %5, Pic %6)")
                       .arg(d.integerType(), d.textType(), d.amountType(), d.dateType(),
                            d.flagType(), d.pictureType()));
    }

private Q_SLOTS:
    void valuesRoundTrip_data() {
        QTest::addColumn<QVariant>("txt");
        QTest::addColumn<QVariant>("amt");
        QTest::addColumn<QVariant>("dat");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<QVariant>("pic");
        QTest::newRow("plain") << QVariant("Panadol 10s") << QVariant(1234.5678)
                               << QVariant(QDate(2026, 5, 10)) << QVariant(1)
                               << QVariant(QByteArray("\x00\x01\xff\\", 4));
        QTest::newRow("separators") << QVariant("a\tb\nc\r\\d \\N") << QVariant(-0.1)
                                    << QVariant(QDate(2000, 1, 1)) << QVariant(0)
                                    << QVariant(QByteArray("\n\r\t", 3));
        QTest::newRow("nulls") << QVariant() << QVariant() << QVariant(QMetaType::fromType<QDate>())
                               << QVariant() << QVariant();
        QTest::newRow("unicode and empty text") << QVariant(QString::fromUtf8("Añadir ą ✓"))
                                                << QVariant(1e15) << QVariant(QDate(2026, 12, 31))
                                                << QVariant(2) << QVariant(QByteArray("png"));
        QTest::newRow("literal N") << QVariant("\\N") << QVariant(0.0) << QVariant(QDate(2026, 2, 28))
                                   << QVariant(0) << QVariant(QByteArray(1, '\t'));
    }

    void valuesRoundTrip() {
        QFETCH(QVariant, txt);
        QFETCH(QVariant, amt);
        QFETCH(QVariant, dat);
        QFETCH(QVariant, flag);
        QFETCH(QVariant, pic);
        createTable();
        {
            data::BatchInserter rows(db(), "Sample", {"ID", "Txt", "Amt", "Dat", "Flag", "Pic"});
            rows.add({1, txt, amt, dat, flag, pic});
            rows.add({2, "after", 1, QDate(2026, 1, 1), 0, QVariant()});
        }
        QSqlQuery q(db().handle());
        QVERIFY(q.exec("SELECT Txt, Amt, Dat, Flag, Pic FROM Sample WHERE ID = 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).isNull(), txt.isNull());
        QCOMPARE(q.value(0).toString(), txt.toString());
        QCOMPARE(q.value(1).isNull(), amt.isNull());
        QCOMPARE(q.value(1).toDouble(), amt.toDouble());
        QCOMPARE(q.value(2).isNull(), dat.isNull());
        QCOMPARE(q.value(2).toDate(), dat.toDate());
        QCOMPARE(q.value(3).isNull(), flag.isNull());
        QCOMPARE(q.value(3).toInt(), flag.toInt());
        QCOMPARE(q.value(4).isNull(), pic.isNull());
        QCOMPARE(q.value(4).toByteArray(), pic.toByteArray());
        QVERIFY(q.exec("SELECT COUNT(*) FROM Sample"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    void writesEveryBatch() {
        createTable();
        data::BatchInserter rows(db(), "Sample", {"ID", "Txt"}, 200);
        for (int i = 1; i <= 12345; ++i)
            rows.add({i, QStringLiteral("row %1").arg(i)});
        rows.flush();
        QCOMPARE(rows.rowsWritten(), qint64(12345));
        QSqlQuery q(db().handle());
        QVERIFY(q.exec("SELECT COUNT(*), SUM(ID), MAX(Txt) FROM Sample"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 12345);
        QCOMPARE(q.value(1).toLongLong(), 12345LL * 12346 / 2);
        QCOMPARE(q.value(2).toString(), QStringLiteral("row 9999"));
    }

    void rejectedRowIsReported() {
        createTable();
        exec(db(), "INSERT INTO Sample (ID, Txt) VALUES (7, 'already there')");
        bool thrown = false;
        try {
            data::BatchInserter rows(db(), "Sample", {"ID", "Txt"});
            rows.add({6, "new"});
            rows.add({7, "duplicate"});
            rows.flush();
        } catch (const data::DatabaseError& e) {
            thrown = true;
            QVERIFY2(e.message().contains("Sample"), qPrintable(e.message()));
        }
        QVERIFY(thrown);
        // The connection is still usable for the next statement.
        QSqlQuery q(db().handle());
        QVERIFY2(q.exec("SELECT Txt FROM Sample WHERE ID = 7"), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("already there"));
    }
};

int main(int argc, char** argv) {
    TestBatchInsert test;
    return quilla::test::runDatabaseTest(test, argc, argv);
}

#include "test_batch_insert.moc"
