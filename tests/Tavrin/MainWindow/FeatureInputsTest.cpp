/*
 * Attaches feature slices to a WibbeltStore and checks that the sidebar hints, list texts and rows
 * read what those slices hold. Both tests keep one order: ledger, store, slice, window store, then
 * connectAttachedFeatures, and only then refreshMainWindow. Results of a refresh arrive later
 * through the event loop, so they are awaited with QTRY macros, while values read from the store
 * are compared at once.
 */
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/ListTexts.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace tavrin;

// Showing the window refreshes what the doorman's slice watches, and the badges read it back.
class FeatureInputsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showingTheWindowRefreshesWhatRuns()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        // With load hints off a showing leaves out the load snapshot step, so no load sample runs
        // beside the sweep.
        store.changeConfig([](WibbeltConfig& config) { config.loadHintsEnabled = false; });
        // The counter is atomic and shared, so the snapshot callback may count from another thread
        // and may outlive this function.
        auto sweeps = std::make_shared<std::atomic<int>>(0);
        DoormanPeers peers;
        peers.snapshot = [sweeps](const std::vector<SessionWatch::Project>&) {
            ++*sweeps;
            Abraeumer::Snapshot snapshot;
            snapshot.at = QDateTime::currentDateTimeUtc();
            // Server and container belong to the same folder, which matters for the number
            // expected in the hint below.
            snapshot.servers.push_back({4242, u"vite"_qs, {5173}, u"/code/shop"_qs, u"shop"_qs});
            snapshot.containers.push_back({u"c0ffee"_qs, u"db"_qs, u"/code/shop"_qs, u"shop"_qs});
            snapshot.simulators.push_back({u"UDID-1"_qs, u"Pixel"_qs, std::nullopt});
            return snapshot;
        };
        // Session reading is pointed below the test's home, at a folder this test does not create.
        peers.codexSessionsRoot = QDir::home().filePath(QStringLiteral("no-codex"));
        const DoormanStore& doorman = store.attach<DoormanStore>(peers);
        MainWindowStore& window = store.attach<MainWindowStore>();
        window.connectAttachedFeatures();

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Before the first sweep there is no hint at all, not a zero.
        QCOMPARE(SidebarHint::forList(MainList::Laeuft, MainListInputs::fromStore(store), now), std::nullopt);
        window.refreshMainWindow();
        window.refreshMainWindow(); // shown twice: one sweep
        QTRY_VERIFY(doorman.state().running.has_value());
        // The state can be filled before the step has ended, so both are awaited before the sweeps
        // are counted.
        QTRY_VERIFY(!window.refreshing(QStringLiteral("refreshSessionsAndDoorman")));
        QCOMPARE(sweeps->load(), 1);

        const MainListInputs inputs = MainListInputs::fromStore(store);
        // The server and the container of shop show as 1, not 2; the simulator has its own part of
        // the text.
        QCOMPARE(SidebarHint::forList(MainList::Laeuft, inputs, now),
                 std::optional(SidebarHint{u"1 · 1 sim."_qs, false}));
        QCOMPARE(inputs.eveningReport, doorman.state().eveningReport);
        // Both sides are booleans, so the check holds whether or not the doorman found sessions:
        // the fallback text appears exactly when there are none.
        QCOMPARE(listTexts::listSubtitle(MainList::Arbeit, inputs, now).startsWith(u"The last 7 days"),
                 doorman.state().sessions.empty());
    }

    // Without rows of its own the caller gets the steering slice's; showing the window reads
    // the agents' activity anew.
    void steeringRowsAndActivity()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        std::vector<FolderCache> projects;
        for (const QString& name : {u"shop"_qs, u"blog"_qs, u"notes"_qs})
            projects.push_back({QUuid::createUuid(), name, u"/code/"_qs + name, std::nullopt, true});
        store.setCachedFolders(projects);
        SteeringStore& steering = store.attach<SteeringStore>();
        // Set before the refresh, which reads the activity from this folder.
        steering.setActivityRoot(QDir::home().filePath(QStringLiteral("sessions")));
        MainWindowStore& window = store.attach<MainWindowStore>();
        window.connectAttachedFeatures();

        const QDateTime now = QDateTime::currentDateTimeUtc();
        const MainListInputs inputs = MainListInputs::fromStore(store);
        QCOMPARE(inputs.items, steering.steeringItems());
        QCOMPARE(SidebarHint::forList(MainList::Alle, inputs, now), std::optional(SidebarHint{u"3"_qs, false}));
        // An empty vector counts as rows of the caller's own: it yields no items and does not fall
        // back to the steering slice.
        QCOMPARE(MainListInputs::fromStore(store, std::vector<SteeringItem>{}).items.size(), size_t(0));
        QCOMPARE(HeuteModel::ofStore(store, now), HeuteModel::build(steering.steeringItems(), {}, now));

        // Attaching and connecting load no activity; only the showing below does.
        QVERIFY(!steering.claudeActivityLoaded());
        window.refreshMainWindow();
        QTRY_VERIFY(steering.claudeActivityLoaded());
    }
};

TAVRIN_TEST(FeatureInputsTest)
#include "FeatureInputsTest.moc"
