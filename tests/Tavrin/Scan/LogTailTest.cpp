#include "Tavrin/Scan/LogTail.h"
#include "Tavrin/Scan/ScanProgress.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

using namespace tavrin;

namespace {

QString logTailPath()
{
    return test::homeDir() + "/wibbelt.log";
}

QByteArray logTailLines(int from, int to)
{
    QByteArray bytes;
    for (int i = from; i < to; ++i)
        bytes += "2026-12-17 18:00:00 INFO scan line " + QByteArray::number(i).rightJustified(6, '0') + '\n';
    return bytes;
}

} // namespace

// The end of the application log as the scan page shows it, and the page's figures.
class LogTailTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QFile::remove(logTailPath()); }

    void tailOfATenMegabyteLog()
    {
        const QByteArray bytes = logTailLines(0, 250'000); // 42 bytes a line: 10.5 MB
        QVERIFY(bytes.size() > 10'000'000);
        test::writeFile(logTailPath(), bytes);
        const QStringList lines = LogTail::read(logTailPath());
        // 50 pieces, the last one the empty text after the final line feed.
        QCOMPARE(lines.size(), 49);
        QCOMPARE(lines.first(), QString("2026-12-17 18:00:00 INFO scan line 249951"));
        QCOMPARE(lines.last(), QString("2026-12-17 18:00:00 INFO scan line 249999"));
    }

    // Gigabytes before the tail are never read: a sparse file of 6 GiB gives its last lines.
    void onlyTheEndIsRead()
    {
        QFile file(logTailPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(6) << 30));
        QVERIFY(file.seek(file.size()));
        file.write("\nfirst whole line\n" + logTailLines(0, 3));
        file.close();
        // How soon it answers is measured by the linear_passes benchmark.
        const QStringList lines = LogTail::read(logTailPath());
        QCOMPARE(
            lines.mid(lines.size() - 4),
            (QStringList{"first whole line", "2026-12-17 18:00:00 INFO scan line 000000",
                         "2026-12-17 18:00:00 INFO scan line 000001", "2026-12-17 18:00:00 INFO scan line 000002"}));
    }

    void lenientAndEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<missing>": no file
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("missing file") << QByteArray("<missing>") << QStringList{"(empty)"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("one invalid byte keeps the rest")
            << QByteArray("ok 1\nbad \xff byte\n✅ ok 2\n") << QStringList{"ok 1", "bad \uFFFD byte", "✅ ok 2"};
        QTest::newRow("cut sequence at the end") << QByteArray("done\nhalf \xc3") << QStringList{"done", "half \uFFFD"};
        QTest::newRow("no line feed at the end") << QByteArray("a\n\nb") << QStringList{"a", "b"};
        QTest::newRow("last 50 pieces empty") << QByteArray("older\n") + QByteArray(50, '\n') << QStringList{};
        QTest::newRow("49 empty pieces after a line")
            << QByteArray("kept\n") + QByteArray(48, '\n') << QStringList{"kept"};
    }
    void lenientAndEdgeCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        if (content != "<missing>")
            test::writeFile(logTailPath(), content);
        QCOMPARE(LogTail::read(logTailPath()), expected);
    }

    // The tail starts inside a line: that piece is left out, and a tail that is one line only
    // loses no more than the cut character.
    void tailStartsInsideALine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("cut line left out") << QByteArray(70'000, 'x') + "\nwhole\n" << QString("whole");
        // 'ä' is two bytes; the odd size puts the tail's start on a second byte.
        QByteArray umlauts;
        for (int i = 0; i < 40'000; ++i)
            umlauts += "ä";
        QTest::newRow("one long line") << umlauts + "!" << QString(32'767, QChar(u'ä')) + "!";
    }
    void tailStartsInsideALine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, firstLine);
        test::writeFile(logTailPath(), content);
        QCOMPARE(LogTail::read(logTailPath()).first(), firstLine);
    }

    void progressFigures_data()
    {
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("green");
        QTest::newRow("nothing counted") << qint64(4) << qint64(0) << 0.0 << "0%"
                                         << "4 / 0 projects" << false;
        QTest::newRow("two of three: cut, not rounded") << qint64(2) << qint64(3) << 2.0 / 3.0 << "66%"
                                                        << "2 / 3 projects" << false;
        QTest::newRow("nine tenths: still blue") << qint64(9) << qint64(10) << 0.9 << "90%"
                                                 << "9 / 10 projects" << false;
        QTest::newRow("all") << qint64(10) << qint64(10) << 1.0 << "100%"
                             << "10 / 10 projects" << true;
        QTest::newRow("29 of 100, no rounding error") << qint64(29) << qint64(100) << 0.29 << "29%"
                                                      << "29 / 100 projects" << false;
        QTest::newRow("91 of 100") << qint64(91) << qint64(100) << 0.91 << "91%"
                                   << "91 / 100 projects" << true;
    }
    void progressFigures()
    {
        QFETCH(qint64, completed);
        QFETCH(qint64, total);
        QTEST(scanProgress::fraction(completed, total), "fraction");
        QTEST(scanProgress::percent(completed, total), "percent");
        QTEST(scanProgress::caption(completed, total), "caption");
        QTEST(scanProgress::barIsGreen(completed, total), "green");
    }

    void titlesAndTones()
    {
        QCOMPARE(scanProgress::title(ScanMode::Ai), QString("🤖 AI Scan"));
        QCOMPARE(scanProgress::title(ScanMode::Git), QString("🔍 Git Scan"));
    }

    // The level the logger wrote tells a failure, not a mark among the words: a failed rating
    // is logged at the error level without one, and a project may carry a mark in its name.
    void lineTones_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<scanProgress::LineTone>("tone");
        QTest::newRow("error level") << u"[2026-03-01 10:00:00.000] ERROR fast atlas: timed out"_qs
                                     << scanProgress::LineTone::failure;
        QTest::newRow("error after a success mark")
            << u"[2026-03-01 10:00:00.000] ERROR ✅ rated, then failed"_qs << scanProgress::LineTone::failure;
        QTest::newRow("mark in a name") << u"[2026-03-01 10:00:00.000] INFO scanning ❌-atlas"_qs
                                        << scanProgress::LineTone::plain;
        QTest::newRow("success") << u"[2026-03-01 10:00:00.000] INFO ✅ fast atlas: score=7"_qs
                                 << scanProgress::LineTone::success;
        QTest::newRow("level word in the message")
            << u"[2026-03-01 10:00:00.000] INFO the ERROR list"_qs << scanProgress::LineTone::plain;
        QTest::newRow("plain") << u"plain"_qs << scanProgress::LineTone::plain;
    }

    void lineTones()
    {
        QFETCH(QString, line);
        QTEST(scanProgress::lineTone(line), "tone");
    }
};

TAVRIN_TEST(LogTailTest)

#include "LogTailTest.moc"
