/*
 * Checks how save-and-pause signals travel between the usage slice's recorded state, one file per
 * agent on disk and the markers a delivery leaves behind. The tests drive this by hand through
 * send and clear, by a forecast from two Codex readings, and by the store's start-up, then compare
 * the recorded signal with the one decoded from disk. They share the support folder and the Claude
 * limits file, which init() removes before each test. Files meant for start-up have to be written
 * before the store's start() runs.
 */
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Formatters.h"
#include "common/Locations.h"
#include "tests/Tavrin/Usage/Limits/LimitFiles.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeNotificationCenter.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using Tool = PauseSignal::Tool;

namespace {

// The rest of the scope runs as the release build, whose hook leaves delivery markers.
class ReleaseBuild final {
public:
    // The identifier is remembered in the initialiser, before the body replaces it; the destructor
    // puts it back even when a failing check returns early from the test.
    ReleaseBuild() : m_before(locations::bundleIdentifier())
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
    }
    ~ReleaseBuild() { locations::setBundleIdentifier(m_before); }
    Q_DISABLE_COPY_MOVE(ReleaseBuild)

private:
    std::optional<QString> m_before;
};

// A missing file and one that does not decode both give nullopt, so comparing with a filled
// optional fails in either case.
std::optional<PauseSignal> signalOnDisk(Tool tool)
{
    const auto bytes = files::readAll(PauseSignal::filePath(tool), files::cap::settings);
    return bytes ? PauseSignal::decode(*bytes) : std::nullopt;
}

void markSeen(const QString& name)
{
    test::writeFileAt(PauseSignal::seenFolder() + u'/' + name, "delivered");
}

// Sorted by name, so the lists compared with it must be in name order; hidden entries count too,
// which keeps a stray marker from going unnoticed.
QStringList seenMarkers()
{
    return QDir(PauseSignal::seenFolder())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class PauseStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QDir(locations::supportDir()).removeRecursively();
        QFile::remove(ClaudeUsage::limitsFilePath());
    }

    void aSendWritesEachAgentsSignalAndTidiesTheMarkers()
    {
        const ReleaseBuild release;
        const QDateTime now = dates::now();
        const QDateTime weekReset = now.addDays(2);
        // Two windows with different readings: the 70 % week is worse than the 30 % five hours, so
        // the Claude text must name the reset in two days and not the one in an hour.
        test::writeFileAt(ClaudeUsage::limitsFilePath(),
                          test::claudeLimitsFile({{ClaudeUsage::Window::fiveHour, 30, now.addSecs(3600), now},
                                                  {ClaudeUsage::Window::sevenDay, 70, weekReset, now}}));
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.changeConfig([](WibbeltConfig& config) { config.userName = u"Ada Quill"_qs; });
        fixture.await(test::usageOf(store).refreshClaudeLimits(now, true));
        SaveAndPause& pause = test::usageOf(store).limitWatch().pause();
        // The ids returned here belong to no recorded signal, yet their markers must survive the
        // tidying.
        pause.setProjectPauses([](const QDateTime&) { return QSet<QString>{u"PROJECT-PAUSE"_qs}; });

        pause.send({Tool::claude, Tool::codex}, std::nullopt, std::nullopt, now);
        // A copy, because the second send changes the map and the first ids are still needed
        // afterwards.
        const auto first = test::usageOf(store).state().pauseSignals;
        QCOMPARE(first.size(), size_t(2));
        QCOMPARE(signalOnDisk(Tool::claude), std::optional(first.at(Tool::claude)));
        QCOMPARE(signalOnDisk(Tool::codex), std::optional(first.at(Tool::codex)));
        // The worst Claude reading tells when Claude is free again; Codex has no readings.
        QVERIFY(first.at(Tool::claude)
                    .text.contains(u"soon (free again only from "_qs + formatters::resetLabel(weekReset, now)));
        QVERIFY(first.at(Tool::codex).text.contains(u"reached soon. Bring"_qs));
        // The note speaks on behalf of the user the settings name.
        QVERIFY(first.at(Tool::codex).text.startsWith(u"Note from Tavrin on Ada Quill\u2019s behalf"_qs));

        markSeen(first.at(Tool::claude).id);
        markSeen(first.at(Tool::codex).id);
        markSeen(u"PROJECT-PAUSE"_qs);
        markSeen(u"STRANGER"_qs);

        // A second send for Claude replaces its file; the first Claude signal's marker goes.
        pause.send({Tool::claude}, 12, now.addSecs(3600), now.addSecs(60));
        const PauseSignal second = test::usageOf(store).state().pauseSignals.at(Tool::claude);
        QVERIFY(second.id != first.at(Tool::claude).id);
        // The 12 minutes passed in are worded as about 10, so the text holds a rounded figure.
        QVERIFY(second.text.contains(u"in about 10 minutes"_qs));
        QCOMPARE(signalOnDisk(Tool::claude), std::optional(second));
        QCOMPARE(test::usageOf(store).state().pauseSignals.at(Tool::codex), first.at(Tool::codex));
        // Of the four markers two remain: the still recorded Codex signal's and the project
        // pause's. The Codex id has to sort before PROJECT-PAUSE for this order to hold.
        QCOMPARE(seenMarkers(), (QStringList{first.at(Tool::codex).id, u"PROJECT-PAUSE"_qs}));

        // Withdrawing all: no files, no records, only the project pause's marker.
        markSeen(second.id);
        pause.clear(now);
        QVERIFY(test::usageOf(store).state().pauseSignals.empty());
        QVERIFY(!QFile::exists(PauseSignal::filePath(Tool::claude)));
        QVERIFY(!QFile::exists(PauseSignal::filePath(Tool::codex)));
        QCOMPARE(seenMarkers(), QStringList{u"PROJECT-PAUSE"_qs});
        pause.clear(now); // nothing left to withdraw: no error
        QVERIFY(test::usageOf(store).state().pauseSignals.empty());
    }

    void aSignalThatCannotBeWrittenKeepsTheEarlierOne()
    {
        const QDateTime now = dates::now();
        test::StoreFixture fixture;
        SaveAndPause& pause = test::usageOf(fixture.store()).limitWatch().pause();
        pause.send({Tool::claude}, 30, std::nullopt, now);
        const PauseSignal earlier = test::usageOf(fixture.store()).state().pauseSignals.at(Tool::claude);
        // A folder where the Claude file belongs: the write fails, Codex is still written.
        QVERIFY(QFile::remove(PauseSignal::filePath(Tool::claude)));
        // The path must be free before a folder can take its name; the x inside keeps that folder
        // from being empty, so it cannot simply be replaced by a file.
        QVERIFY(QDir().mkpath(PauseSignal::filePath(Tool::claude) + u"/x"_qs));
        // Registered before the send, as Qt Test only swallows messages announced beforehand, and
        // it fails the test when the message never comes.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(u"^Save and Pause \\(Claude Code\\): not written \\(.+\\)$"_qs));
        pause.send({Tool::claude, Tool::codex}, 5, std::nullopt, now);
        QCOMPARE(test::usageOf(fixture.store()).state().pauseSignals.at(Tool::claude), earlier);
        // The user is told, since the sessions will not pause.
        QVERIFY2(
            fixture.store().state().statusLine().startsWith(u"⚠️ Save and Pause (Claude Code): not written ("_qs),
            qPrintable(fixture.store().state().statusLine()));
        QCOMPARE(signalOnDisk(Tool::codex),
                 std::optional(test::usageOf(fixture.store()).state().pauseSignals.at(Tool::codex)));
    }

    void theStartUpKeepsTheSignalsThatStillRun()
    {
        const QDateTime now = dates::now();
        // Ten minutes old at start-up, so it counts as running; the Claude one below was made 7300
        // seconds ago, 100 seconds more than two hours, and counts as over.
        const PauseSignal running = PauseSignal::make(Tool::codex, 20, std::nullopt, now.addSecs(-600), u"Ada"_qs);
        QVERIFY(running.write(PauseSignal::filePath(Tool::codex)));
        const PauseSignal over = PauseSignal::make(Tool::claude, 20, std::nullopt, now.addSecs(-7300), u"Ada"_qs);
        QVERIFY(over.write(PauseSignal::filePath(Tool::claude)));
        test::StoreFixture fixture;
        test::usageOf(fixture.store()); // the slice's start-up steps
        // Attaching the slice adds its loading step, so usageOf() must come before start();
        // otherwise the files would not be read.
        fixture.await(fixture.store().start());
        QCOMPARE(test::usageOf(fixture.store()).state().pauseSignals,
                 (std::map<Tool, PauseSignal>{{Tool::codex, running}}));
        // The application never deletes an expired file itself.
        QVERIFY(QFile::exists(PauseSignal::filePath(Tool::claude)));
    }

    // The early warning of a window that fills within the hour pauses that agent's sessions.
    void anEarlyWarningPausesTheAgentWhoseLimitRunsOut()
    {
        const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::FakeNotificationCenter notifications;
        test::usageOf(store).installNotifications(notifications, [] { return dates::now(); });
        store.changeConfig([](WibbeltConfig& config) { config.pauseSignalOnForecast = true; });
        // 50 % half an hour ago, 70 % now: full in about 45 minutes, well before the reset.
        for (const auto& [ago, percent] : {std::pair{1800, 50.0}, std::pair{0, 70.0}}) {
            const QDateTime captured = now.addSecs(-ago);
            test::writeCodexLog(
                test::homeDir(),
                test::codexLogLine({ClaudeUsage::Window::fiveHour, percent, now.addSecs(7200), captured},
                                   {ClaudeUsage::Window::sevenDay, 10, now.addDays(3), captured}),
                captured);
            // Refreshed inside the loop so that the 50 % reading is taken in before the 70 % one:
            // 20 points in 30 minutes leave 30 points for 45 minutes, while the reset is 120
            // minutes away.
            fixture.await(test::usageOf(store).refreshClaudeLimits(now, true));
        }
        const auto& recorded = test::usageOf(store).state().pauseSignals;
        QCOMPARE(recorded.size(), size_t(1));
        QVERIFY(recorded.contains(Tool::codex));
        QVERIFY(recorded.at(Tool::codex).text.contains(u"the Codex limit will be reached in about 45 minutes"_qs));
        QCOMPARE(signalOnDisk(Tool::codex), std::optional(recorded.at(Tool::codex)));
        QVERIFY(!QFile::exists(PauseSignal::filePath(Tool::claude)));
        // init() does not clear this folder, so the log is removed here to keep its readings out
        // of the other tests.
        QDir(test::homeDir() + u"/.codex"_qs).removeRecursively();
    }

    void anUnreadableSignalIsSkippedAtStartUp()
    {
        // JSON that breaks off after the first key: decoding fails, and start-up must still finish
        // with no record.
        test::writeFileAt(PauseSignal::filePath(Tool::claude), "{\"id\":");
        test::StoreFixture fixture;
        test::usageOf(fixture.store()); // the slice's start-up steps
        fixture.await(fixture.store().start());
        QVERIFY(test::usageOf(fixture.store()).state().pauseSignals.empty());
    }
};

TAVRIN_TEST(PauseStoreTest)

#include "PauseStoreTest.moc"
