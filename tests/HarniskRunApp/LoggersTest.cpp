/*
 * Checks the console and file loggers directly, without a configured kit. Console tests feed
 * entries through a clock they move by hand and read the output back from a recorder, while the
 * pure formatting functions are compared as text. The two loggers treat repeats differently: the
 * console prints a hash once, the file gets a line each time. File tests work in the kit's folder,
 * which is emptied before each test, and call initialize() before log().
 */
#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/ErrorConsoleLogger.h"
#include "HarniskRunApp/ErrorFileLogger.h"
#include "HarniskRunApp/KitFiles.h"
#include "HarniskRunApp/RunAppLog.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// The default stack has four frames, one more than a file line keeps, so the cut shows in the
// expected text.
ErrorEntry loggedEntry(const QString& message, qint64 count = 1,
                       const QString& stack = QStringLiteral("f1\nf2\nf3\nf4"))
{
    return test::writeErrorEntry(message, count, stack, QDateTime(QDate(2026, 1, 31), QTime(9, 5), QTimeZone::utc()));
}

// "F" for a full block, "C" for a compressed line, "B" for the burst notice.
QString shapes(const QList<test::LoggedMessage>& messages)
{
    QString out;
    // A full block is known by its opening corner, U+250C, and the notice by its whole text.
    // Everything else counts as compressed, so an unexpected message would show up as an extra C.
    for (const test::LoggedMessage& message : messages)
        out += message.text.startsWith(QChar(0x250C))           ? QLatin1Char('F')
            : message.text == ErrorConsoleLogger::burstNotice() ? QLatin1Char('B')
                                                                : QLatin1Char('C');
    return out;
}

} // namespace

class LoggersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::clearKitFolder(); }

    void consoleWritesAHashOnceAndCompressesBursts_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<double>>("gaps"); // before each new error
        QTest::addColumn<QString>("shape");
        // Five errors fill the threshold and print in full. The sixth brings the notice and its
        // own compressed line, the seventh just a line, so seven errors make eight messages.
        QTest::newRow("seven within a second") << 5 << QList<double>(7, 0.1) << "FFFFFBCC";
        QTest::newRow("threshold 0") << 0 << QList<double>{0, 0.5} << "BCC";
        // The errors fall at 0, 0.5, 1, 1.5, 2, 2.5, 3 and 3.6 s. The seventh, at exactly 3 s, is
        // still compressed; the eighth opens a new window and prints in full.
        QTest::newRow("a new window after 3 s")
            << 5 << QList<double>{0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.6} << "FFFFFBCCF";
        // The window runs from the burst's first error, not the latest.
        QTest::newRow("window does not slide") << 1 << QList<double>{0, 2.9, 0.2} << "FBCF";
        QTest::newRow("3 s exactly is still inside") << 1 << QList<double>{0, 3.0} << "FBC";
    }
    void consoleWritesAHashOnceAndCompressesBursts()
    {
        QFETCH(int, threshold);
        QFETCH(QList<double>, gaps);
        QFETCH(QString, shape);
        test::ManualClock clock;
        ErrorConsoleLogger logger(lcRunApp(), threshold, clock.clock());
        const test::KitLogRecorder recorder;
        for (int i = 0; i < gaps.size(); ++i) {
            clock.advance(gaps[i]);
            // Each round uses a new message and so a new hash; a repeated one would return false
            // and print nothing.
            QVERIFY(logger.log(loggedEntry(QStringLiteral("error %1").arg(i))));
        }
        QCOMPARE(shapes(recorder.messages()), shape);
        // The notice is mere information, while errors keep the critical level in both their full
        // and compressed forms.
        for (const test::LoggedMessage& message : recorder.messages())
            QCOMPARE(message.type, message.text == ErrorConsoleLogger::burstNotice() ? QtInfoMsg : QtCriticalMsg);
    }

    void knownHashesNeitherPrintNorCountTowardsABurst()
    {
        test::ManualClock clock;
        // With a threshold of 1, a second error that counted would bring the notice at once, so a
        // lone F shows that the repeats were not counted.
        ErrorConsoleLogger logger(lcRunApp(), 1, clock.clock());
        const test::KitLogRecorder recorder;
        QVERIFY(logger.log(loggedEntry(QStringLiteral("a"))));
        QVERIFY(!logger.log(loggedEntry(QStringLiteral("a"), 2)));
        QVERIFY(!logger.log(loggedEntry(QStringLiteral("a"), 3)));
        clock.advance(10); // long after: still never again
        QVERIFY(!logger.log(loggedEntry(QStringLiteral("a"), 4)));
        QCOMPARE(shapes(recorder.messages()), QStringLiteral("F"));
    }

    void fullBlockFrame()
    {
        // The stack holds six frames with text and some blank lines. The blank ones are dropped
        // before counting, so a to e are kept and f is cut.
        const QString block = ErrorConsoleLogger::fullForm(
            loggedEntry(QStringLiteral("disk full"), 1, "\n a\n\n\tb\n c\n d\n e\n f\n"));
        const QStringList lines = block.split(QLatin1Char('\n'));
        // The title takes 18 characters and the rule 29, which makes 47, the same width as the
        // bottom line with its corner and 46 dashes.
        QCOMPARE(lines.first(), QStringLiteral("┌─ harnisk_runapp ") + QString(29, QChar(0x2500)));
        QCOMPARE(lines.mid(1, 3),
                 (QStringList{QStringLiteral("│ WriteError: disk full"), QStringLiteral("│ source: manual"),
                              QStringLiteral("│ time: 2026-01-31T09:05:00Z")}));
        // Five kept frames, as they stand.
        QCOMPARE(lines.mid(4, 5),
                 (QStringList{QStringLiteral("│    a"), QStringLiteral("│   \tb"), QStringLiteral("│    c"),
                              QStringLiteral("│    d"), QStringLiteral("│    e")}));
        QCOMPARE(lines.last(), QStringLiteral("└") + QString(46, QChar(0x2500)));
        // One title line, three lines of details, five frames and the bottom line.
        QCOMPARE(lines.size(), 10);
        QVERIFY(!block.endsWith(QLatin1Char('\n')));
    }

    void messagesAreCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("fullKept"); // characters of the message in the block, -1: whole
        QTest::addColumn<int>("compressedKept");
        // The limits are 80 characters in a compressed line and 200 in a block, and the dots count
        // towards them: 81 characters become 77 plus "...", and 201 become 197 plus "...".
        QTest::newRow("80") << 80 << -1 << -1;
        QTest::newRow("81") << 81 << -1 << 77;
        QTest::newRow("200") << 200 << -1 << 77;
        QTest::newRow("201") << 201 << 197 << 77;
    }
    void messagesAreCut()
    {
        QFETCH(int, length);
        QFETCH(int, fullKept);
        QFETCH(int, compressedKept);
        const QString message(length, QLatin1Char('m'));
        const ErrorEntry e = loggedEntry(message);
        auto expected = [&](int kept) { return kept < 0 ? message : QString(kept, QLatin1Char('m')) + "..."; };
        QCOMPARE(ErrorConsoleLogger::fullForm(e).split(QLatin1Char('\n')).at(1),
                 QStringLiteral("│ WriteError: ") + expected(fullKept));
        // The compressed form names just the first frame.
        QCOMPARE(ErrorConsoleLogger::compressedForm(e),
                 QStringLiteral("│ [manual] WriteError: ") + expected(compressedKept) + QStringLiteral(" @ f1"));
        // A file line cuts the message at the same length as the block, keeps three of the four
        // frames and brings its own line break.
        QCOMPARE(ErrorFileLogger::line(e),
                 QStringLiteral("[2026-01-31T09:05:00Z] [manual] WriteError: ") + expected(fullKept)
                     + QStringLiteral(" (count: 1) f1 | f2 | f3\n"));
    }

    void blankStacksLeaveNoFrames()
    {
        const ErrorEntry e = loggedEntry(QStringLiteral("x"), 1, QStringLiteral("\n  \n\t\n"));
        // Title, three details and the bottom line remain, with no empty frame lines between them.
        QCOMPARE(ErrorConsoleLogger::fullForm(e).split(QLatin1Char('\n')).size(), 5);
        // The separator stays even with no frame to follow it, so the line ends in a space, as
        // does the file's line below.
        QCOMPARE(ErrorConsoleLogger::compressedForm(e), QStringLiteral("│ [manual] WriteError: x @ "));
        QVERIFY(ErrorFileLogger::line(e).endsWith(QStringLiteral("(count: 1) \n")));
    }

    void fileGetsALinePerOccurrence()
    {
        ErrorFileLogger logger(ErrorFileLogger::defaultFilePath(), ErrorFileLogger::defaultMaxFileSize);
        logger.initialize();
        QVERIFY(logger.isActive());
        for (qint64 count = 1; count <= 3; ++count)
            logger.log(loggedEntry(QStringLiteral("again"), count));
        const QStringList lines = QString::fromUtf8(test::readFile(runapp::kitfiles::errorLogPath())).split('\n');
        // Each line ends with a line break, so splitting three lines gives a fourth, empty part.
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(lines[i].contains(QStringLiteral("(count: %1)").arg(i + 1)), qPrintable(lines[i]));
        QVERIFY(lines[3].isEmpty());
    }

    // The file's descriptor goes with a new start and with the logger: none is left open.
    void aLoggerLeavesNoDescriptorOpen()
    {
        // Listing the folder may add entries of its own, but it adds the same number each time, so
        // the counts are only compared with each other.
        const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
        const auto before = openDescriptors();
        {
            ErrorFileLogger logger(ErrorFileLogger::defaultFilePath(), ErrorFileLogger::defaultMaxFileSize);
            logger.initialize();
            const auto started = openDescriptors();
            QCOMPARE(started, before + 1);
            // A second start must replace the open file and not add to it, so the count stays
            // where the first start left it.
            logger.initialize();
            QVERIFY(logger.isActive());
            QCOMPARE(openDescriptors(), started);
            logger.log(loggedEntry(QStringLiteral("after a new start")));
        }
        // The logger left its scope just above, so its destructor must have closed the file.
        QCOMPARE(openDescriptors(), before);
        QVERIFY(test::readFile(runapp::kitfiles::errorLogPath()).contains("after a new start"));
    }

    void oversizedLogIsRotatedAtStart_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("rotated");
        QTest::newRow("one byte over") << qint64(1'048'577) << true;
        QTest::newRow("at the limit") << qint64(1'048'576) << false;
    }
    void oversizedLogIsRotatedAtStart()
    {
        QFETCH(qint64, size);
        QFETCH(bool, rotated);
        const QString path = runapp::kitfiles::errorLogPath();
        // An older rotation is already there, so the test can tell whether it was replaced or left
        // alone.
        test::writeFile(path + ".old", "older rotation");
        // The limit itself is still allowed: 1048576 bytes stay in place, and one more causes the
        // rotation.
        test::writeFile(path, QByteArray(size, 'x'));
        ErrorFileLogger logger(path, ErrorFileLogger::defaultMaxFileSize);
        logger.initialize();
        logger.log(loggedEntry(QStringLiteral("after")));
        // A second entry gives the same text, because the line holds the fixed time but not the
        // entry's random id.
        const QString line = ErrorFileLogger::line(loggedEntry(QStringLiteral("after")));
        if (rotated) {
            // The full log has taken the place of the older rotation, and the new log starts with
            // just this line.
            QCOMPARE(QFileInfo(path + ".old").size(), size);
            QCOMPARE(test::readFile(path), line.toUtf8());
        } else {
            QCOMPARE(test::readFile(path + ".old"), QByteArray("older rotation"));
            // Without a rotation the new line is appended, so the size grows by exactly its length
            // in bytes.
            QCOMPARE(QFileInfo(path).size(), size + line.toUtf8().size());
        }
    }

    // A link planted at the log's name is not written through: the logger stays inactive.
    void aLinkAtTheLogsNameLeavesTheLoggerInactive()
    {
        const QString path = runapp::kitfiles::errorLogPath();
        // init() removed the folder, and the link below can be created only if its parent exists.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QString target = test::homeDir() + "/the-users-file";
        test::writeFile(target, "the user's\n");
        QVERIFY(QFile::link(target, path));
        ErrorFileLogger logger(path, ErrorFileLogger::defaultMaxFileSize);
        logger.initialize();
        QVERIFY(!logger.isActive());
        // Logging while inactive does nothing, which the unchanged target confirms.
        logger.log(loggedEntry(QStringLiteral("lost")));
        QCOMPARE(test::readFile(target), QByteArray("the user's\n"));
    }

    void aFolderThatCannotBeMadeLeavesTheLoggerInactive()
    {
        // A plain file stands where the path needs a folder, so the folders below it cannot be
        // created.
        test::writeFile(test::homeDir() + "/plain-file", "not a folder");
        const QString path = test::homeDir() + "/plain-file/logs/errors.log";
        ErrorFileLogger logger(path, ErrorFileLogger::defaultMaxFileSize);
        logger.initialize();
        QVERIFY(!logger.isActive());
        logger.log(loggedEntry(QStringLiteral("lost")));
        QVERIFY(!QFileInfo::exists(path));
    }
};

TAVRIN_TEST(LoggersTest)

#include "LoggersTest.moc"
