/*
 * Checks how crash records are written, parsed and recovered at the next start. The early tests
 * call the writer and the parser directly. The recovery tests put bytes in the crash file, run the
 * recovery and look at three outcomes: reports reaching a recording forwarder, logged lines, and
 * what stays on disk. The last test runs the path end to end: a helper process dies, this process
 * parses what it left, then configures the kit and sees the records handed on. The crash file
 * under the test's home is the state shared between those steps.
 */
#include "HarniskRunApp/CrashFile.h"
#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/CrashRecords.h"
#include "HarniskRunApp/ErrorConsoleLogger.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/KitFiles.h"
#include "HarniskRunApp/RunAppLog.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/HarniskRunAppTestAccess.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "common/ProcessRunner.h"

#include <QtTest>

#include <csignal>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

using Records = QList<QStringList>; // header, stack text

// Turns records into string lists, which QCOMPARE can compare whole; a record with header "H" and
// stack "f1\nf2" becomes {"H", "f1\nf2"}.
Records asList(const std::vector<CrashRecord>& records)
{
    Records out;
    for (const CrashRecord& record : records)
        out << QStringList{record.header, record.stackTrace};
    return out;
}

// Captures the record type and the rest of the line, so a message with colons of its own, such as
// "std::runtime_error: deliberate failure", stays in one piece. The time must be whole seconds
// with a Z.
const QRegularExpression headerShape(QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ\] \[(\w+)\] (.*)$)"));

// Lists the copies kept of crash files that could not be read. The wildcard covers whatever
// follows the dash, so tests need not know the full name.
QStringList asideCopies()
{
    return QDir(kitfiles::folder()).entryList({QStringLiteral("crash.log.unreadable-*")}, QDir::Files);
}

// A report service wired to a forwarder that the test keeps hold of, so what the service sends can
// be inspected afterwards. The forwarder is declared first because the constructor body hands it
// to the service.
struct Recovery {
    std::shared_ptr<test::RecordingForwarder> forwarder = std::make_shared<test::RecordingForwarder>();
    std::shared_ptr<BugReportService> service;

    Recovery() { service = BugReportService::create(test::forwardingConfig(forwarder), std::nullopt); }
};

} // namespace

class CrashFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row, not just each test function, so a crash file or
    // set-aside copy from one row cannot change the counts in the next.
    void init() { test::startWithoutKit(); }
    void cleanup() { HarniskRunAppTestAccess::reset(); }

    // The rows sit where calendar arithmetic slips. 2000 is a leap year but 2100 is not: counting
    // 2100 as one would turn its last second into December 30. That row's value also exceeds a
    // signed 32-bit integer.
    void timesAreWrittenInUtc_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("epoch") << qint64(0) << "1970-01-01T00:00:00Z";
        QTest::newRow("a winter morning") << qint64(1769850300) << "2026-01-31T09:05:00Z";
        QTest::newRow("leap day's last second") << qint64(1709251199) << "2024-02-29T23:59:59Z";
        QTest::newRow("after a century's leap day") << qint64(951868800) << "2000-03-01T00:00:00Z";
        QTest::newRow("end of 2100") << qint64(4133980799) << "2100-12-31T23:59:59Z";
    }
    void timesAreWrittenInUtc()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The buffer has exactly the length of the text, leaving no place for a terminating zero,
        // so the length is passed explicitly when the string is built.
        char out[crashfile::timeTextLength];
        crashfile::formatUtcTime(std::time_t(seconds), out);
        QCOMPARE(QString::fromLatin1(out, crashfile::timeTextLength), text);
    }

    void aRecordIsAppendedWithTheStackAndSeparator()
    {
        crashfile::setup(kitfiles::crashFilePath());
        QCOMPARE(crashfile::path(), std::optional<QString>(kitfiles::crashFilePath()));
        // Existing content must survive: this text is 12 characters long, which is why the new
        // record is cut out with mid(12) below.
        test::writeFile(kitfiles::crashFilePath(), "earlier\n---\n");
        // Records hold whole seconds, so one written at 09:05:00.9 reads 09:05:00 and would seem
        // older than the call. One second of slack allows for that.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        crashfile::appendRecord("Signal", "SIGSEGV");
        const QString text = QString::fromUtf8(test::readFile(kitfiles::crashFilePath()));
        QVERIFY(text.startsWith(QStringLiteral("earlier\n---\n[")));
        QVERIFY(text.endsWith(QStringLiteral("\n---\n")));
        const QStringList lines = text.mid(12).split(QLatin1Char('\n'));
        const auto header = headerShape.match(lines.first());
        QVERIFY2(header.hasMatch(), qPrintable(lines.first()));
        QCOMPARE(header.captured(1), QStringLiteral("Signal"));
        QCOMPARE(header.captured(2), QStringLiteral("SIGSEGV"));
        // Skips the opening bracket and takes the 20 characters of the time,
        // "2026-01-31T09:05:00Z" in form.
        const QDateTime written = QDateTime::fromString(lines.first().mid(1, 20), Qt::ISODate);
        QVERIFY(written >= before && written <= QDateTime::currentDateTimeUtc());
        // Frames, one per line, up to the separator; this test's own program among them.
        const QStringList frames = lines.mid(1, lines.size() - 3);
        QVERIFY(frames.size() >= 3);
        QVERIFY(std::none_of(frames.begin(), frames.end(), [](const QString& f) { return f.trimmed().isEmpty(); }));
        QVERIFY(frames.join('\n').contains(QStringLiteral("test_HarniskRunApp")));
        // The text ends in a newline, so splitting leaves an empty last item after the separator.
        // That is why the frame count above is the size minus three: header, separator and this
        // empty item.
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("---"), QString()}));
    }

    // A link planted at the crash file's name is not written through.
    void aRecordNeverGoesThroughALink()
    {
        crashfile::setup(kitfiles::crashFilePath());
        QVERIFY(QDir().mkpath(QFileInfo(kitfiles::crashFilePath()).absolutePath()));
        const QString target = test::homeDir() + "/the-users-file";
        test::writeFile(target, "the user's\n");
        // The link can only be made if nothing holds the name yet.
        QFile::remove(kitfiles::crashFilePath());
        QVERIFY(QFile::link(target, kitfiles::crashFilePath()));
        crashfile::appendRecord("Signal", "SIGSEGV");
        QCOMPARE(test::readFile(target), QByteArray("the user's\n"));
    }

    // The first line of a block is the header and the remainder is stack text, so the second line
    // of a message lands among the frames. The closing separator is optional at the end of the
    // text, which lets a half-written record still be read.
    void recordsAreReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Records>("records");
        QTest::newRow("an exception, then its abort")
            << "[2026-01-31T09:05:00Z] [Exception] std::runtime_error: boom\nf1\nf2\n---\n"
               "[2026-01-31T09:05:00Z] [Signal] SIGABRT\ng1\n---\n"
            << Records{{"[2026-01-31T09:05:00Z] [Exception] std::runtime_error: boom", "f1\nf2"},
                       {"[2026-01-31T09:05:00Z] [Signal] SIGABRT", "g1"}};
        QTest::newRow("separators and blank lines only") << "\n---\n  \n---\n\n" << Records{};
        QTest::newRow("a message of two lines")
            << "[2026-01-31T09:05:00Z] [Exception] E: first\nsecond\nf1\n---\n"
            << Records{{"[2026-01-31T09:05:00Z] [Exception] E: first", "second\nf1"}};
        QTest::newRow("no frames") << "[2026-01-31T09:05:00Z] [Signal] SIGBUS\n\n---\n"
                                   << Records{{"[2026-01-31T09:05:00Z] [Signal] SIGBUS", ""}};
        QTest::newRow("a record cut short by the crash")
            << "[2026-01-31T09:05:00Z] [Signal] SIGSEGV\nf1\nf"
            << Records{{"[2026-01-31T09:05:00Z] [Signal] SIGSEGV", "f1\nf"}};
    }
    void recordsAreReadBack()
    {
        QFETCH(QString, text);
        QFETCH(Records, records);
        QCOMPARE(asList(parseCrashRecords(text)), records);
    }

    void previousCrashEntries()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const CrashRecord record{QStringLiteral("[2026-01-31T09:05:00Z] [Signal] SIGSEGV"), QStringLiteral("f1")};
        const ErrorEntry entry = previousCrashEntry(record, now);
        // The same record converted twice gives one hash but two ids: the hash identifies the
        // crash, the id the single entry.
        const ErrorEntry again = previousCrashEntry(record, now);
        QVERIFY(entry.hash.startsWith(QStringLiteral("crash-")));
        // The number after the prefix may be negative, hence the optional second dash.
        QVERIFY(QRegularExpression(QStringLiteral("^crash--?\\d+$")).match(entry.hash).hasMatch());
        QCOMPARE(again.hash, entry.hash);
        QVERIFY(again.id != entry.id);
        QCOMPARE(entry.errorType, QStringLiteral("PreviousCrash"));
        QCOMPARE(entry.source, ErrorSource::signal);
        QCOMPARE(entry.diagnostics, std::optional<QString>(QStringLiteral("Recovered from previous session crash")));
        QCOMPARE(entry.count, qint64(1));
        QCOMPARE(entry.firstSeen, now);
        // The hash depends on the header: one more character is enough to change it.
        QVERIFY(previousCrashEntry({record.header + QLatin1Char('x'), {}}, now).hash != entry.hash);
    }

    // A file that decodes but holds only separators is simply removed, while an empty one or one
    // with invalid UTF-8 is set aside. The "[t]" headers show that recovery does not insist on a
    // real time.
    void recoveryLogsHandsOnAndRemovesTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("two records") << QByteArray("[t] [Exception] E: x\nf1\n---\n[t] [Signal] SIGABRT\ng\n---\n") << 2
                                     << false;
        QTest::newRow("separators only") << QByteArray("---\n\n---\n") << 0 << false;
        QTest::newRow("empty") << QByteArray() << 0 << true;
        QTest::newRow("not UTF-8") << QByteArray("[t] [Signal] SIGSEGV\n\xff\xfe\n---\n") << 0 << true;
    }
    void recoveryLogsHandsOnAndRemovesTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, records);
        QFETCH(bool, setAside);
        const QString path = kitfiles::crashFilePath();
        test::writeFile(path, content);
        Recovery recovery;
        ErrorConsoleLogger console(lcRunApp(), 5);
        const test::KitLogRecorder recorder;
        recoverPreviousCrashes(path, console, recovery.service.get());
        // The name must be free in both cases, whether the file was deleted or set aside, since
        // later crashes are appended under it.
        QVERIFY(!QFileInfo::exists(path));
        const auto reports = recovery.forwarder->reports();
        QCOMPARE(int(reports.size()), records);
        const QStringList logged = recorder.texts().filter(QStringLiteral("PreviousCrash: "));
        QCOMPARE(logged.size(), records);
        if (records == 2) {
            // The whole header line becomes the message of the report, and reports keep the order
            // of the file.
            QCOMPARE(reports[0].error.message, QStringLiteral("[t] [Exception] E: x"));
            QCOMPARE(reports[1].error.message, QStringLiteral("[t] [Signal] SIGABRT"));
            QVERIFY(reports[1].error.recoveredFromPreviousSession);
            QVERIFY(logged[0].contains(QStringLiteral("│ PreviousCrash: [t] [Exception] E: x")));
            QVERIFY(logged[0].contains(QStringLiteral("│ source: signal")));
        }
        const QStringList copies = asideCopies();
        QCOMPARE(copies.size(), setAside ? 1 : 0);
        if (setAside)
            QCOMPARE(test::readFile(kitfiles::folder() + u'/' + copies.first()), content);
        // Records appended after a set-aside are read at the next start.
        test::writeFile(path, "[t] [Signal] SIGBUS\n---\n");
        // The same forwarder goes on collecting, so the total grows by one: 3 after two records, 1
        // after an empty file.
        recoverPreviousCrashes(path, console, recovery.service.get());
        QCOMPARE(int(recovery.forwarder->reports().size()), records + 1);
    }

    void aChildThatCrashesLeavesRecordsForTheNextStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("records"); // "type message" of each record
        QTest::newRow("bad access") << "segv" << SIGSEGV << QStringList{"Signal SIGSEGV"};
        QTest::newRow("abort") << "abort" << SIGABRT << QStringList{"Signal SIGABRT"};
        // An uncaught exception leaves two records, since std::terminate goes on to abort: first
        // the exception with its message, then the signal.
        QTest::newRow("uncaught exception")
            << "exception" << SIGABRT
            << QStringList{"Exception std::runtime_error: deliberate failure", "Signal SIGABRT"};
        QTest::newRow("stack overflow") << "overflow" << SIGSEGV << QStringList{"Signal SIGSEGV"};
    }
    void aChildThatCrashesLeavesRecordsForTheNextStart()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QStringList, records);
        ProcessRequest request;
        request.program = test::buildDir() + QStringLiteral("/tests/HarniskRunApp/CrashHelper/harnisk-crash-helper");
        request.arguments = {mode};
        request.timeout = std::chrono::seconds(60);
        const ProcessResult result = ProcessRunner::run(request);
        // The helper prints this after configuring, so the output shows that the crash came with
        // the kit already set up and not during startup.
        QCOMPARE(result.output, QStringLiteral("configured\n"));
        // The process must still die of the original signal; recording the crash may not turn it
        // into a normal exit.
        QCOMPARE(result.signal, std::optional<int>(signal));

        const QString path = kitfiles::crashFilePath();
        const QString text = QString::fromUtf8(test::readFile(path));
        const std::vector<CrashRecord> written = parseCrashRecords(text);
        // Guards the indexing below: a failed QCOMPARE returns from the test before written[i]
        // could run past the end.
        QCOMPARE(int(written.size()), records.size());
        QStringList headers;
        for (int i = 0; i < records.size(); ++i) {
            const auto header = headerShape.match(written[i].header);
            QVERIFY2(header.hasMatch(), qPrintable(written[i].header));
            QCOMPARE(header.captured(1) + u' ' + header.captured(2), records[i]);
            QVERIFY2(written[i].stackTrace.contains(QStringLiteral("harnisk-crash-helper")),
                     qPrintable(written[i].stackTrace));
            headers << written[i].header;
        }

        // The next configured start reads them back, logs them, hands them on, removes the file.
        auto forwarder = std::make_shared<test::RecordingForwarder>();
        // Must exist before configure is called, or lines logged during recovery could be missed.
        const test::KitLogRecorder recorder;
        HarniskRunApp::configure(test::forwardingConfig(forwarder));
        // Polls while events are processed, because the reports and the removal of the file need
        // not be finished when configure returns.
        QTRY_COMPARE(int(forwarder->reports().size()), records.size());
        QTRY_VERIFY(!QFileInfo::exists(path));
        QStringList forwarded;
        for (const BugReport& report : forwarder->reports()) {
            // Reports carry this type, while the log line and the entry call the same crash
            // "PreviousCrash".
            QCOMPARE(report.error.type, QStringLiteral("RecoveredCrash"));
            forwarded << report.error.message;
        }
        QCOMPARE(forwarded, headers);
        QCOMPARE(recorder.texts().filter(QStringLiteral("│ PreviousCrash: [")).size(), records.size());
        QVERIFY(HarniskRunApp::shared()->observer().errors().empty()); // never in the bucket
    }
};

// Registers the class with the test program. The moc include has to follow because the Q_OBJECT
// class is defined in this source file and not in a header.
TAVRIN_TEST(CrashFileTest)

#include "CrashFileTest.moc"
