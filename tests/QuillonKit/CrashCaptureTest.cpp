/*
 * Lets a child program crash on purpose and checks the log that its crash handler leaves, then
 * checks how that log is moved into a cache of crash records. The first class starts the child
 * with a mode naming the way it dies, reads its signal or exit code, and reads the log from a
 * temporary folder; the drain tests write a log by hand where the exact bytes matter. The second
 * class works on the cache alone, over storage held in memory. A fixed clock is passed in where
 * times are compared.
 */
#include "QuillonKit/Crash/CrashCache.h"
#include "QuillonKit/Crash/CrashHandler.h"
#include "QuillonKit/Storage/InMemoryStorage.h"
#include "common/ProcessRunner.h"
#include "tests/QuillonKit/CrashChildRequest.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::quillon;

namespace {

// In UTC and with one-digit hour, minute and second, so the expected texts 09:05:03Z and 090503
// also check the zero padding.
const QDateTime cacheTime(QDate(2026, 12, 8), QTime(9, 5, 3), Qt::UTC);

// The first 16 bytes of the child's ELF build id, as the writer prints them.
QString childBuildId()
{
    const QString notes = QString::fromUtf8(
        test::run(QStringLiteral("/usr/bin/readelf"), {"-n", kittest::crashChildProgram()}));
    // 0123456789abcdef0123456789abcdef01234567 becomes 01234567-89AB-CDEF-0123-456789ABCDEF.
    // Without a match the result is four bare dashes, which no record's id can equal, so the
    // comparison fails.
    const QString hex = QRegularExpression("Build ID: ([0-9a-f]+)").match(notes).captured(1).toUpper().left(32);
    return hex.left(8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20, 12);
}

} // namespace

class CrashCaptureTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    QString logPath() const { return m_dir->path() + "/crash-proj.log"; }

    // The tests read the log as soon as this returns, so they rely on the child having ended. A
    // mode the child does not know makes it exit with 4, so a misspelt mode shows up as a missing
    // signal.
    ProcessResult crash(const QString& mode) { return ProcessRunner::run(kittest::crashChildRequest(logPath(), mode)); }
    QStringList logLines() const
    {
        return QString::fromUtf8(test::readFile(logPath())).split('\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    // Runs before every test and every data row. Replacing the folder deletes the one before it,
    // so no test finds an earlier test's log.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The child hands its fatal signals to the kit's handler and keeps the test's own sanitizer
    // options: its suppressions, and where its reports go for the test to collect them.
    void theChildKeepsTheTestsSanitizerOptions_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("AddressSanitizer") << QByteArray("ASAN_OPTIONS");
        QTest::newRow("ThreadSanitizer") << QByteArray("TSAN_OPTIONS");
    }
    void theChildKeepsTheTestsSanitizerOptions()
    {
        QFETCH(QByteArray, variable);
        const QByteArray inherited = "suppressions=/a/b.supp:log_path=/reports/report";
        // Must live until the request is built, because crashChildRequest() reads the variable
        // from this process's own environment.
        const test::ScopedVariable options(variable.constData(), inherited);
        const ProcessRequest request = kittest::crashChildRequest(logPath(), u"segv"_qs);
        const QString set = request.setEnvironment.value(QString::fromLatin1(variable));
        QVERIFY2(set.startsWith(QString::fromLatin1(inherited + ':')), qPrintable(set));
        QVERIFY2(set.contains(u":handle_segv=0:"_qs), qPrintable(set));
        // Looks at the added flags alone: the inherited part has a log_path, and a second one
        // after it would win and send the reports elsewhere.
        QVERIFY2(!set.mid(inherited.size()).contains(u"log_path="_qs), qPrintable(set));
    }

    // A link planted at the crash log's name is not written through: the handler is not set up.
    void aLinkAtTheLogsNameIsRefused()
    {
        const QString target = m_dir->path() + "/the-users-file";
        test::writeFile(target, "the user's\n");
        QVERIFY(QFile::link(target, logPath()));
        // The mode would end in SIGSEGV had the handler been installed, so exit code 3 shows that
        // the child stopped before the fault.
        const ProcessResult result = crash("segv");
        QCOMPARE(result.exitCode, 3); // install refused
        QCOMPARE(test::readFile(target), QByteArray("the user's\n"));
    }

    void segmentationFaultWritesOneRecordAndDiesBySignal()
    {
        const ProcessResult result = crash("segv");
        QCOMPARE(result.signal, std::optional<int>(SIGSEGV));
        const QByteArray log = test::readFile(logPath());
        // logLines() drops empty parts, so the closing line feed needs a check of its own.
        QVERIFY(log.endsWith('\n'));
        QCOMPARE(logLines().size(), 1);
        const QString line = logLines().at(0);
        // Code 1 is SEGV_MAPERR, an address with nothing mapped, and 0x0 is the null pointer the
        // child stores through. The tab parts the summary from the details, and U+23CE parts the
        // frames so that the whole record stays on one line.
        const QRegularExpression form(
            "^Fatal signal 11 \\(SIGSEGV\\)\tSIGSEGV code 1 at 0x0 on the main thread, "
            "pc quillon-crash-child \\+0x[0-9a-f]+ \u23CE #0 quillon-crash-child \\+0x[0-9a-f]+"
            "( \u23CE #\\d+ [^\t]+?)* \u23CE image quillon-crash-child 0x[0-9a-f]+ "
            "([0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})");
        const QRegularExpressionMatch match = form.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        // Group 1 is the repeated frame, so the build id is group 2. It must be the id of the very
        // program that was run.
        QCOMPARE(match.captured(2), childBuildId());
        // The frames go on past the faulting function, to the C library that called main.
        QVERIFY2(QRegularExpression(" \u23CE #1 libc[^ ]* \\+0x").match(line).hasMatch(), qPrintable(line));
    }

    void logIsTheOwnersAlone()
    {
        // The log exists beforehand with mode 0644. A mode given to open() applies only to a file
        // it creates, so this shows that an existing log is narrowed to 0600 as well.
        test::writeFile(logPath(), "");
        QVERIFY(QFile::setPermissions(logPath(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
        crash("abort");
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(logPath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void abortIsRecordedAndRaisedAgain()
    {
        const ProcessResult result = crash("abort");
        QCOMPARE(result.signal, std::optional<int>(SIGABRT));
        QCOMPARE(logLines().size(), 1);
        // abort() sends the signal from within the process, which Linux reports as code -6
        // (SI_TKILL). No memory access failed, so the address is left out of the comparison.
        QVERIFY2(logLines().at(0).startsWith("Fatal signal 6 (SIGABRT)\tSIGABRT code -6 at "),
                 qPrintable(logLines().at(0)));
    }

    // One uncaught exception leaves two lines: first the record of the exception, then that of the
    // SIGABRT which ends the process.
    void uncaughtExceptionThenItsAbort()
    {
        const ProcessResult result = crash("exception");
        QCOMPARE(result.signal, std::optional<int>(SIGABRT));
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 2);
        const QStringList parts = lines.at(0).split('\t');
        QCOMPARE(parts.size(), 2);
        // The child throws a reason holding a real tab and a real line feed. Both must come out as
        // blanks, or the record would split into further fields or lines.
        QCOMPARE(parts.at(0), QString("std::runtime_error: reason with a tab and a line feed"));
        const QStringList frames = parts.at(1).split(" \u23CE ");
        QVERIFY(frames.size() >= 2 && frames.size() <= 30);
        QVERIFY(lines.at(1).startsWith("Fatal signal 6 (SIGABRT)\t"));
    }

    void writersHandOverToTheOnesTheyReplaced_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("summary");
        QTest::newRow("signal") << "chained" << SIGSEGV << "earlier writer ran"
                                << "Fatal signal 11 (SIGSEGV)";
        // The child's earlier signal writer is set for SIGSEGV alone, so the abort here prints
        // nothing more and the output stays one line.
        QTest::newRow("exception") << "chained-exception" << SIGABRT << "earlier terminate ran"
                                   << "std::logic_error: chained";
    }
    void writersHandOverToTheOnesTheyReplaced()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, heard);
        QFETCH(QString, summary);
        const ProcessResult result = crash(mode);
        QCOMPARE(result.signal, std::optional<int>(signal));
        QCOMPARE(result.output, heard + '\n');
        // Only the first line is compared, as an abort may add its own record. value(0) yields an
        // empty text when the log has no lines, so the check fails instead of reading out of
        // range.
        QVERIFY2(logLines().value(0).startsWith(summary + '\t'), qPrintable(logLines().value(0)));
    }

    void crashOfTheLastRunMovesIntoTheCache()
    {
        crash("segv");
        auto storage = std::make_shared<InMemoryStorage>();
        CrashCache cache(storage, [] { return cacheTime; });
        crashhandler::drainPending(logPath(), cache);
        // A log left in place would be added to the cache again by the next drain.
        QVERIFY(!QFileInfo::exists(logPath()));
        const std::vector<CachedCrash> crashes = cache.peekAll();
        QCOMPARE(crashes.size(), size_t(1));
        QCOMPARE(crashes[0].summary, QString("Fatal signal 11 (SIGSEGV)"));
        QVERIFY(crashes[0].details.startsWith("SIGSEGV code 1 at 0x0"));
        // A log record carries no time, so this is the cache's clock at the drain and not the
        // moment of the crash.
        QCOMPARE(crashes[0].createdAt, QString("2026-12-08T09:05:03Z"));
    }

    void logLinesSplitAtTheirFirstTab()
    {
        // The first line keeps its second tab within the details, the empty line gives no record,
        // "C" has no tab and so no details, and the last line starts with its tab and so has an
        // empty summary.
        test::writeFile(logPath(), "A\tB\tb\n\nC\n\tD\n");
        CrashCache cache(std::make_shared<InMemoryStorage>());
        crashhandler::drainPending(logPath(), cache);
        QStringList seen;
        for (const CachedCrash& crash : cache.peekAll())
            seen << crash.summary + '|' + crash.details;
        QCOMPARE(seen, QStringList({"A|B\tb", "C|", "|D"}));
        QVERIFY(!QFileInfo::exists(logPath()));
    }

    void emptyOrUndecodableLogStays_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The bytes FF and FE never occur in UTF-8. The readable "A" before them is not cached
        // either: the log stays whole.
        QTest::newRow("not utf-8") << QByteArray("A\t\xff\xfe\n");
    }
    void emptyOrUndecodableLogStays()
    {
        QFETCH(QByteArray, content);
        test::writeFile(logPath(), content);
        CrashCache cache(std::make_shared<InMemoryStorage>());
        crashhandler::drainPending(logPath(), cache);
        QCOMPARE(cache.count(), 0);
        QCOMPARE(test::readFile(logPath()), content);
    }

    void projectIdCannotLeaveTheFolder()
    {
        // The slashes become underscores while the dots stay; without a slash the id is part of
        // one file name and cannot climb out of the folder.
        QCOMPARE(crashhandler::defaultLogPath("../../etc/x", m_dir->path()), m_dir->path() + "/crash-.._.._etc_x.log");
        QCOMPARE(crashhandler::defaultLogPath("proj-1", m_dir->path() + "/QuillonKit"),
                 m_dir->path() + "/QuillonKit/crash-proj-1.log");
        // Nothing else here makes this folder, so asking for the path must have created it.
        QVERIFY(QFileInfo(m_dir->path() + "/QuillonKit").isDir());
    }
};

// The list under "crash_cache", read record by record.
class CrashCacheTest : public QObject {
    Q_OBJECT
    std::shared_ptr<InMemoryStorage> m_storage;
    std::unique_ptr<CrashCache> m_cache;

private Q_SLOTS:
    void init()
    {
        // The test keeps its own hold on the storage, to plant raw bytes and to look at what the
        // cache wrote.
        m_storage = std::make_shared<InMemoryStorage>();
        m_cache = std::make_unique<CrashCache>(m_storage, [] { return cacheTime; });
    }

    void addsRemovesAndCounts()
    {
        m_cache->add("first", "a");
        m_cache->add("second", "b");
        const std::vector<CachedCrash> crashes = m_cache->peekAll();
        QCOMPARE(crashes.size(), size_t(2));
        QVERIFY(QRegularExpression("^[0-9a-f-]{36}$").match(crashes[0].id).hasMatch());
        QVERIFY(crashes[0].id != crashes[1].id);
        m_cache->remove("no-such-id");
        // An unknown id changes nothing, and peekAll() leaves the records in place, so the whole
        // list still compares equal.
        QCOMPARE(m_cache->peekAll(), crashes);
        m_cache->remove(crashes[0].id);
        QCOMPARE(m_cache->count(), 1);
        QCOMPARE(m_cache->peekAll().at(0).summary, QString("second"));
    }

    void damagedRecordCostsOnlyItselfAndIsKeptAside()
    {
        // One complete record, one whose id is a number and whose other fields are absent, and one
        // that is no object. The first alone counts.
        const QByteArray stored = R"([{"id":"1","summary":"ok","details":"","createdAt":"x"},{"id":2},"junk"])";
        m_storage->setData(stored, "crash_cache");
        // Must be announced before the call that logs it; QtTest fails the test if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as crash_cache\\.unreadable-20261208-090503"));
        QCOMPARE(m_cache->count(), 1);
        QCOMPARE(m_storage->getData("crash_cache.unreadable-20261208-090503"), std::optional(stored));
        m_cache->add("new", "");
        QCOMPARE(m_cache->count(), 2);
        // The clock stands still, so a second copy could not reuse the first name. The add must
        // leave a list that reads without damage and needs no further copy.
        QVERIFY(!m_storage->getData("crash_cache.unreadable-20261208-090503-2"));
    }

    void listThatIsNoListStartsEmpty()
    {
        // Valid JSON, but an object where an array is expected, so there is no single record to
        // save and the new one stands alone.
        m_storage->setData("{}", "crash_cache");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as crash_cache\\.unreadable-"));
        m_cache->add("after", "");
        QCOMPARE(m_cache->peekAll().size(), size_t(1));
    }
};

TAVRIN_TEST(CrashCaptureTest)
TAVRIN_TEST(CrashCacheTest)
#include "CrashCaptureTest.moc"
