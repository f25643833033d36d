/*
 * Drives the process-wide kit from configuration to delivery and checks what comes out at its
 * callback, observer, console, error file and forwarder. The first call to configure() builds the
 * kit and later calls hand that same one back, so init() and cleanup() reset it around the tests.
 * Errors go in through report(), the catcher or a failing task, and they come out partly through
 * queued calls. The tests therefore wait with the QTRY macros, which run the event loop while they
 * poll. Tests that expect nothing to happen first drain the queue and the pool.
 */
#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/CrashFile.h"
#include "HarniskRunApp/ErrorFileLogger.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/HarniskTask.h"
#include "HarniskRunApp/KitFiles.h"
#include "tests/HarniskRunApp/Bridge/FakeProviders.h"
#include "tests/HarniskRunApp/KitTestSupport.h"
#include "tests/support/HarniskRunAppTestAccess.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTcpServer>
#include <QtTest>

#include <stdexcept>
#include <thread>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// Both lists grow in the same callback call, so the stack at an index belongs to the error at that
// index.
struct Calls {
    QList<ReportedError> errors;
    QStringList stacks;
};

// The callback holds its own reference to the lists, so they stay valid for as long as the kit
// keeps it, even once the test's locals are gone. The lists have no lock: they are filled and read
// on the GUI thread, where the kit runs its callback.
HarniskRunApp::ErrorCallback recordInto(const std::shared_ptr<Calls>& calls)
{
    return [calls](const ReportedError& error, const QString& stack) {
        calls->errors << error;
        calls->stacks << stack;
    };
}

// A kit with every sink the process has: callback, console, file and forwarder.
struct EverySink {
    // Static because it runs while the members are still being initialised; what it needs is
    // passed in.
    static HarniskRunApp& configured(std::shared_ptr<test::RecordingForwarder> forwarder,
                                     const std::shared_ptr<Calls>& calls)
    {
        HarniskRunAppConfig config = test::forwardingConfig(std::move(forwarder));
        config.logToFile = true;
        return HarniskRunApp::configure(config, recordInto(calls));
    }

    // The order of these members matters, as they are initialised from top to bottom. The
    // callback's lists and the forwarder must exist before configured() takes them, and the
    // recorder must be listening before the kit can log its first message.
    const std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    const std::shared_ptr<test::RecordingForwarder> forwarder = std::make_shared<test::RecordingForwarder>();
    const test::KitLogRecorder recorder;
    HarniskRunApp& kit = configured(forwarder, calls);
};

} // namespace

class HarniskRunAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Resetting before a test as well as after it also covers a kit that was configured outside
    // this class. Files are removed here but not in cleanup(), so what a test wrote stays on disk
    // until the next one starts.
    void init() { test::startWithoutKit(); }
    void cleanup() { HarniskRunAppTestAccess::reset(); }

    // The two configurations differ in their error bound and their callback, so each effect seen
    // later can be traced to one of them.
    void aSecondConfigurationChangesNothing()
    {
        QVERIFY(!HarniskRunApp::shared());
        auto firstCalls = std::make_shared<Calls>();
        auto secondCalls = std::make_shared<Calls>();
        HarniskRunAppConfig first = test::kitConfig();
        // A bound of 1 shows which configuration won: two different errors leave one entry here,
        // while the 50 of kitConfig() would keep both.
        first.maxLoggedErrors = 1;
        HarniskRunApp& kit = HarniskRunApp::configure(first, recordInto(firstCalls));
        QCOMPARE(HarniskRunApp::shared(), &kit);
        QVERIFY(!kit.observer().hasErrors());
        HarniskRunApp& again = HarniskRunApp::configure(test::kitConfig(), recordInto(secondCalls));
        QCOMPARE(&again, &kit);
        QCOMPARE(kit.config().maxLoggedErrors, 1);
        kit.report(test::writeError(QStringLiteral("a")));
        kit.report(test::writeError(QStringLiteral("b")));
        // The bound limits what the observer stores, not what the callback is told, so both errors
        // are expected here.
        QTRY_COMPARE(firstCalls->errors.size(), 2);
        // The observer gets its own wait, because the callback having run does not mean that the
        // observer has recorded anything yet.
        QTRY_VERIFY(kit.observer().hasErrors());
        QCOMPARE(kit.observer().uniqueErrorCount(), qsizetype(1)); // the first configuration's bound
        QVERIFY(secondCalls->errors.isEmpty());
        QCOMPARE(firstCalls->errors.front(), test::writeError(QStringLiteral("a")));
        // The test hands report() no stack, so the text that arrives was added on the way.
        QVERIFY(!firstCalls->stacks.front().isEmpty());
    }

    // The overload with providers is configure() itself: the kit keeps none of them and calls
    // none, its callback and configuration take effect, and no server comes of it.
    void theProviderOverloadKeepsNoProvider()
    {
        auto providers = std::make_shared<test::FakeProviders>();
        auto calls = std::make_shared<Calls>();
        HarniskRunAppConfig config = test::kitConfig();
        config.maxLoggedErrors = 1;
        config.debugServerEnabled = true;
        HarniskRunApp& kit = HarniskRunApp::configure(config, test::FakeProviders::all(providers), recordInto(calls));
        QCOMPARE(HarniskRunApp::shared(), &kit);
        // The temporaries made for the call are gone once its statement ends, so a count of 1
        // means that the test holds the last reference. A provider kept by the kit would raise it.
        QCOMPARE(providers.use_count(), 1);
        // The switch was set to true above, so the missing server is not just the result of a
        // default.
        QVERIFY(!kit.debugServer());
        kit.report(test::writeError(QStringLiteral("a")));
        kit.report(test::writeError(QStringLiteral("b")));
        QTRY_COMPARE(calls->errors.size(), 2);
        QTRY_VERIFY(kit.observer().hasErrors());
        QCOMPARE(kit.observer().uniqueErrorCount(), qsizetype(1));
        // Checked after both reports were delivered, so a provider called during configuration or
        // while handling an error would show up in this list.
        QCOMPARE(providers->calls, QStringList());
        // A second configuration with providers changes nothing either.
        auto later = std::make_shared<test::FakeProviders>();
        QCOMPARE(&HarniskRunApp::configure(test::kitConfig(), test::FakeProviders::all(later)), &kit);
        QCOMPARE(later.use_count(), 1);
        QCOMPARE(kit.config().maxLoggedErrors, 1);
    }

    void theServiceNeedsReportingAndASink_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("sinks"); // e endpoint, t token, c chat, C empty chat, f forwarder
        QTest::addColumn<bool>("created");
        QTest::newRow("endpoint") << true << "e" << true;
        QTest::newRow("forwarder") << true << "f" << true;
        QTest::newRow("token and chat") << true << "tc" << true;
        QTest::newRow("token only") << true << "t" << false;
        QTest::newRow("token, empty chat") << true << "tC" << false;
        QTest::newRow("no sink") << true << "" << false;
        // Sinks alone are not enough: with reporting switched off, a full set still creates no
        // service.
        QTest::newRow("every sink, switched off") << false << "etcf" << false;
    }
    void theServiceNeedsReportingAndASink()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, sinks);
        QFETCH(bool, created);
        HarniskRunAppConfig config = test::kitConfig();
        config.bugReportingEnabled = enabled;
        if (sinks.contains(u'e'))
            config.bugReportEndpoint = QUrl(QStringLiteral("http://127.0.0.1:9/reports"));
        if (sinks.contains(u't'))
            config.telegramBotToken = QStringLiteral("token");
        if (sinks.contains(u'c'))
            config.telegramChatID = QStringLiteral("42");
        if (sinks.contains(u'C'))
            config.telegramChatID = QString();
        if (sinks.contains(u'f'))
            config.bugReportForwarder = std::make_shared<test::RecordingForwarder>();
        // A sink is present for any listed combination except none, the token alone and the token
        // with an empty chat. The answer does not depend on the switch: "etcf" with reporting off
        // still has a sink, although the next check expects no service for it.
        QCOMPARE(config.hasBugReportingSink(), !sinks.isEmpty() && sinks != u"t" && sinks != u"tC");
        QCOMPARE(HarniskRunApp::configure(config).bugReportService() != nullptr, created);
    }

    void fileLoggingOnRequest_data()
    {
        QTest::addColumn<bool>("logToFile");
        QTest::addColumn<bool>("ownPath");
        QTest::addColumn<QString>("written"); // relative to HOME, empty: nothing written
        QTest::newRow("default path") << true << false << ".local/share/Wibbelt/HarniskRunApp/errors.log";
        QTest::newRow("own path") << true << true << "logs/mine.log";
        QTest::newRow("off, path set") << false << true << "";
    }
    void fileLoggingOnRequest()
    {
        QFETCH(bool, logToFile);
        QFETCH(bool, ownPath);
        QFETCH(QString, written);
        // This file lies outside the kit's folder, so init() does not remove it. Left over from
        // the "own path" row, it would fail the last existence check of the "off, path set" row.
        QFile::remove(test::homeDir() + "/logs/mine.log");
        HarniskRunAppConfig config = test::kitConfig();
        config.logToFile = logToFile;
        if (ownPath)
            config.logFilePath = test::homeDir() + QStringLiteral("/logs/mine.log");
        HarniskRunApp& kit = HarniskRunApp::configure(config);
        QCOMPARE(kit.fileLogger() != nullptr, logToFile);
        kit.report(test::writeError(QStringLiteral("logged")));
        QTRY_VERIFY(kit.observer().hasErrors());
        // The file is read without a further wait, so this also requires the line to be written by
        // the time the observer shows the error.
        if (!written.isEmpty())
            QVERIFY(test::readFile(test::homeDir() + u'/' + written).contains("WriteError: logged (count: 1)"));
        // Reads as "if the default log exists, this row expected it". The next line says the same
        // for the test's own path, so a row that logs to one place also proves that the other
        // stayed untouched.
        QVERIFY(!QFileInfo::exists(kitfiles::errorLogPath()) || written.startsWith(u".local"));
        QVERIFY(!QFileInfo::exists(test::homeDir() + "/logs/mine.log") || written == u"logs/mine.log");
        // The crash file lies beside the default error log whatever the configuration says.
        QCOMPARE(crashfile::path(), std::optional<QString>(kitfiles::crashFilePath()));
    }

    void theDebugServerSwitchStartsNothing()
    {
        // The probe lets the system pick a free port and then gives it up, so the kit is
        // configured with a port on which a server could really start.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        HarniskRunAppConfig config = test::kitConfig();
        config.debugServerEnabled = true;
        config.debugServerPort = port;
        HarniskRunApp& kit = HarniskRunApp::configure(config);
        // Gives a server that was started through a queued call the chance to come up before the
        // checks.
        QCoreApplication::processEvents();
        QVERIFY(!kit.debugServer());
        // Listening on the same port again succeeds only if nothing else holds it, which catches a
        // server that debugServer() does not report.
        QVERIFY(probe.listen(QHostAddress::LocalHost, port));
    }

    void everyOccurrenceReachesEverySinkButTheConsoleOnce()
    {
        const EverySink sinks;
        HarniskRunApp& kit = sinks.kit;
        // Type, message and diagnostics are the same in all three rounds, so they are occurrences
        // of one error and not three errors.
        for (int i = 0; i < 3; ++i)
            kit.report(test::writeError(QStringLiteral("again")), QStringLiteral("while saving"));
        QTRY_COMPARE(sinks.calls->errors.size(), 3);
        QTRY_COMPARE(int(sinks.forwarder->reports().size()), 3);
        // The counts are sorted before they are compared, so the reports may reach the forwarder
        // in any order. Each occurrence must carry its own running count: three reports that all
        // said 3 would fail.
        QList<qint64> counts;
        for (const BugReport& report : sinks.forwarder->reports())
            counts << report.error.count;
        std::sort(counts.begin(), counts.end());
        QCOMPARE(counts, (QList<qint64>{1, 2, 3}));
        // Looking at the first report is enough whichever occurrence it holds, since all three
        // were reported with the same text and source.
        QCOMPARE(sinks.forwarder->reports().front().error.diagnostics,
                 std::optional<QString>(QStringLiteral("while saving")));
        QCOMPARE(sinks.forwarder->reports().front().error.source, ErrorSource::manual);
        // Matches the message line of a full block. A compressed line has "[manual]" between the
        // bar and the type, so it would not be counted here.
        QCOMPARE(sinks.recorder.texts().filter(QStringLiteral("│ WriteError: again")).size(), 1);
        const QStringList lines =
            QString::fromUtf8(test::readFile(kitfiles::errorLogPath())).split('\n', Qt::SkipEmptyParts);
        // Unlike the forwarder's reports, the file's lines are checked in order: the first must
        // say count 1 and the third count 3.
        QCOMPARE(lines.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(lines[i].contains(QStringLiteral("[manual] WriteError: again (count: %1)").arg(i + 1)));
        // Counts occurrences, so one stored error seen three times gives 3.
        QTRY_COMPARE(kit.observer().totalErrorCount(), qint64(3));
    }

    void aPausedKitDropsErrorsEntirely()
    {
        const EverySink sinks;
        HarniskRunApp& kit = sinks.kit;
        kit.observer().pause();
        // Created after pause(), so a signal sent by pausing itself would not be counted.
        QSignalSpy refreshed(&kit.observer(), &ErrorObserver::errorsChanged);
        kit.report(test::writeError(QStringLiteral("dropped")));
        // Goes straight to the catcher with a source of its own, so the pause is checked for this
        // way in as well as for report().
        kit.catcher().handleError(test::writeError(QStringLiteral("dropped too")), ErrorSource::task, std::nullopt);
        // The report is queued to the observer; a recorded error would queue its refresh behind it.
        QVERIFY(test::handleQueuedCalls(&kit.observer()));
        QVERIFY(test::handleQueuedCalls(&kit.observer()));
        // Work handed to the pool must have ended too; otherwise the checks below could pass
        // merely because nothing had run yet.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(sinks.calls->errors.isEmpty());
        QVERIFY(sinks.recorder.texts().isEmpty());
        QCOMPARE(refreshed.count(), 0);
        // QFileInfo gives size 0 for a missing file as well as for an empty one, so it does not
        // matter whether the logger has already created it.
        QCOMPARE(QFileInfo(kitfiles::errorLogPath()).size(), qint64(0));
        QVERIFY(sinks.forwarder->reports().empty());
    }

    void reportsFromOtherThreadsArriveOnTheGuiThread()
    {
        auto calls = std::make_shared<Calls>();
        QThread* handledOn = nullptr;
        // The callback notes its thread before it records the error, so handledOn is set by the
        // time the wait below sees an entry.
        HarniskRunApp& kit = HarniskRunApp::configure(
            test::kitConfig(), [calls, &handledOn](const ReportedError& error, const QString& stack) {
                handledOn = QThread::currentThread();
                recordInto(calls)(error, stack);
            });
        std::thread worker([&kit] { kit.report(std::runtime_error("from a worker")); });
        // The worker has ended before the event loop runs again, so the delivery cannot depend on
        // that thread still being alive.
        worker.join();
        QTRY_COMPARE(calls->errors.size(), 1);
        QCOMPARE(handledOn, QThread::currentThread());
        // The type is the class name without its namespace, and the message is the text from
        // what().
        QCOMPARE(calls->errors.front(),
                 (ReportedError{QStringLiteral("runtime_error"), QStringLiteral("from a worker")}));
    }

    void tasksHandBackTheirValue()
    {
        // No kit is configured here, so a task that succeeds needs none. Its value comes wrapped
        // in an optional, which leaves room for a task that fails.
        QFuture<std::optional<int>> answer = HarniskTask::run([] { return 42; });
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), std::optional<int>(42));
    }

    void aFailedTaskReachesTheCatcherOnce()
    {
        auto calls = std::make_shared<Calls>();
        HarniskRunApp& kit = HarniskRunApp::configure(test::kitConfig(), recordInto(calls));
        // One task throws a standard exception and the other a plain int. The int has no what() to
        // ask, so its entry gets the type "int" and a fixed message.
        QFuture<std::optional<int>> answer = HarniskTask::run([]() -> int { throw std::out_of_range("no slot"); });
        QFuture<void> done = HarniskTask::run([] { throw 7; });
        QTRY_VERIFY(answer.isFinished() && done.isFinished());
        // The exception does not come out of the future: it finishes normally and holds an empty
        // optional.
        QCOMPARE(answer.result(), std::optional<int>());
        QTRY_COMPARE(kit.observer().uniqueErrorCount(), qsizetype(2));
        // Two calls for two failures: an error passed on twice would make this larger, even though
        // the observer would still count two unique errors.
        QCOMPARE(calls->errors.size(), 2);
        // Looked up by content and not by position, since the two tasks may fail in either order.
        QVERIFY(calls->errors.contains(ReportedError{QStringLiteral("out_of_range"), QStringLiteral("no slot")}));
        QVERIFY(calls->errors.contains(ReportedError{QStringLiteral("int"), QStringLiteral("Unknown error")}));
        for (const ErrorEntry& entry : kit.observer().errors())
            QCOMPARE(entry.source, ErrorSource::task);
    }

    void withoutAKitAFailedTaskIsDropped()
    {
        QFuture<std::optional<int>> answer = HarniskTask::run([]() -> int { throw std::runtime_error("nobody"); });
        QTRY_VERIFY(answer.isFinished());
        // The future still finishes with an empty optional, so waiting code does not hang, and the
        // failure does not bring a kit into being.
        QCOMPARE(answer.result(), std::optional<int>());
        QVERIFY(!HarniskRunApp::shared());
    }
};

TAVRIN_TEST(HarniskRunAppTest)

#include "HarniskRunAppTest.moc"
