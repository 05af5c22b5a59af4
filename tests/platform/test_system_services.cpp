// Key filters, temporary files and the picture renaming of the settings window.

#include "platform/key_filters.h"
#include "platform/system_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace quilla::platform;

class TestSystemServices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a key code and whether each of the three filters keeps it. A filter returns
    // the key unchanged when it accepts it and 0 when it rejects it, so backspace (8) and enter
    // (13) pass all three and editing is never blocked.
    void keyFilters_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("safe");
        QTest::newRow("backspace") << 8 << true << true << true;
        QTest::newRow("enter") << 13 << true << true << true;
        QTest::newRow("0") << int('0') << true << true << true;
        QTest::newRow("9") << int('9') << true << true << true;
        QTest::newRow("point") << int('.') << false << true << true;
        QTest::newRow("letter") << int('a') << false << false << true;
        QTest::newRow("blank") << int(' ') << false << false << true;
        // A range-for over the QByteArray yields its characters without the terminating null. Each
        // punctuation mark becomes its own row, named by the character, and all three filters
        // reject it.
        for (char c : QByteArray("'*;[]/{}^!$<>"))
            QTest::newRow(QByteArray(1, c).constData()) << int(c) << false << false << false;
    }
    // Runs all three filters on the same key, so a row proves how each filter treats that key.
    void keyFilters() {
        QFETCH(int, key);
        QFETCH(bool, digits);
        QFETCH(bool, decimal);
        QFETCH(bool, safe);
        QCOMPARE(DigitsOnlyKey(key), digits ? key : 0);
        QCOMPARE(DecimalKey(key), decimal ? key : 0);
        QCOMPARE(SafeTextKey(key), safe ? key : 0);
    }

    // The box is the KeyFilter's parent and owns it. Typing "12a.5'" drops 'a' and the quote,
    // leaving "12.5". Left then puts the cursor before '5', and Backspace removes the '.', which
    // gives "125".
    void keyFilterOnAnEntryBox() {
        QLineEdit box;
        box.installEventFilter(new KeyFilter(DecimalKey, &box));
        QTest::keyClicks(&box, "12a.5'");
        QCOMPARE(box.text(), QString("12.5"));
        QTest::keyClick(&box, Qt::Key_Left); // keys that type nothing still work
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString("125"));
    }

    // Two calls must give two different names. Both must lie directly in the system temp folder,
    // start with "per" and already exist as empty files. The test removes both files afterwards.
    void tempFileName() {
        const QString a = TempFileName();
        const QString b = TempFileName();
        QVERIFY(!a.isEmpty() && a != b);
        QVERIFY(QFileInfo(a).fileName().startsWith("per"));
        QCOMPARE(QFileInfo(a).absolutePath(), QDir::temp().absolutePath());
        QVERIFY(QFileInfo::exists(a));
        QCOMPARE(QFileInfo(a).size(), 0);
        QFile::remove(a);
        QFile::remove(b);
    }

    // Each file holds its own name as content, so the file's content shows where it came from.
    // Only per123.jpg matches the old name, so the count is 1. The existing QuillaMono.jpg is
    // overwritten, as its new content proves, and logo-old.png is left alone.
    void renameFilesInFolder() {
        QTemporaryDir dir;
        for (const char* name : {"per123.jpg", "logo-old.png", "QuillaMono.jpg"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
        QString error;
        QCOMPARE(RenameFilesInFolder(dir.path(), "per123", "QuillaMono", &error), 1);
        QVERIFY(error.isEmpty());
        QFile renamed(dir.filePath("QuillaMono.jpg"));
        QVERIFY(renamed.open(QIODevice::ReadOnly));
        QCOMPARE(renamed.readAll(), QByteArray("per123.jpg")); // the old picture was replaced
        QVERIFY(QFile::exists(dir.filePath("logo-old.png")));
        QVERIFY(!QFile::exists(dir.filePath("per123.jpg")));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSystemServices)
#include "test_system_services.moc"
