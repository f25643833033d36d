/*
 * Drives the Trash's two bridge actions and its snapshot keys against a store that is built anew
 * for each test. Checks handed to TrashStore come out of WibbeltStateProvider::capture as the
 * strings "trash.ready" and "trash.blocked"; the "trashCheck" action fills the same two keys, and
 * "steeringTrash" answers with what it moved and what stayed. The tests rely on the registrations
 * made in init, since actions and captures both work on that store and registry.
 */
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Lifecycle/LifecycleBridge.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "tests/support/TestBundle.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/bridge/BridgeStore.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QtTest>

using namespace tavrin;

namespace {

using TrashVerdict = PortfolioDecision::Verdict;

// One constant serves as blocker and as expected snapshot text, so the two cannot drift apart.
const QString trashGitSilent = QStringLiteral("Git didn’t answer, so nothing is proven");

// Without a blocker the check counts as ready; with one, its text is the reason shown after the
// name.
TrashCheck trashCheckOf(const QString& name, std::optional<QString> blocker)
{
    TrashCheck check;
    check.item.name = name;
    check.blocker = std::move(blocker);
    return check;
}

} // namespace

// The Trash through the automation bridge, against a store of its own: its actions work on the
// projects decided "stop" that may go and keep the check for the snapshot.
class TrashActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no checks or folders carry
    // over.
    void init()
    {
        m_bridge = std::make_unique<test::BridgeStore>();
        m_bridge->store.attach<TrashStore>();
        // Steering's decisions come from its registration, as in the application.
        registerSteeringViews(m_bridge->registry);
        m_bridge->registry.bridge().add(lifecycleBridge);
    }
    // Qt Test calls this after a failed test too, so the old store is gone before the next init.
    void cleanup() { m_bridge.reset(); }

    void theSnapshotShowsTheKeptChecks_data()
    {
        QTest::addColumn<std::vector<TrashCheck>>("checks");
        QTest::addColumn<QString>("ready");
        QTest::addColumn<QString>("blocked");
        QTest::newRow("none") << std::vector<TrashCheck>{} << ""
                              << "";
        QTest::newRow("all ready") << std::vector<TrashCheck>{trashCheckOf(u"a"_qs, {}), trashCheckOf(u"b"_qs, {})}
                                   << "a, b"
                                   << "";
        // Names that are ready are joined by commas, blocked ones by a bar: the reason given for
        // "c" holds a comma itself, so a comma could not part the entries.
        QTest::newRow("mixed, in order") << std::vector<TrashCheck>{trashCheckOf(u"a"_qs, u"open PR"_qs),
                                                                    trashCheckOf(u"b"_qs, {}),
                                                                    trashCheckOf(u"c"_qs, trashGitSilent)}
                                         << "b" << u"a: open PR | c: "_qs + trashGitSilent;
        QTest::newRow("all blocked") << std::vector<TrashCheck>{trashCheckOf(u"a"_qs, u"it’s a watch folder"_qs)} << ""
                                     << "a: it’s a watch folder";
    }

    void theSnapshotShowsTheKeptChecks()
    {
        QFETCH(std::vector<TrashCheck>, checks);
        QFETCH(QString, ready);
        QFETCH(QString, blocked);
        // The fallback "absent" tells a missing key from an empty one; without it both would read
        // as an empty string.
        const WibbeltStateProvider state(m_bridge->store, &m_bridge->registry);
        // Before any check the keys are there, empty.
        QCOMPARE(state.capture(QDateTime::currentDateTimeUtc()).value(u"trash.ready"_qs, u"absent"_qs), QString());
        // The spy has to exist before the setter runs, or it misses the signal. One signal is
        // expected in every row, also in "none", where the list handed over is empty.
        QSignalSpy changed(&m_bridge->store.slice<TrashStore>(), &TrashStore::lastTrashChecksChanged);
        m_bridge->store.slice<TrashStore>().setLastTrashChecks(checks);
        QCOMPARE(changed.size(), 1);
        const QMap<QString, QString> snapshot = state.capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"trash.ready"_qs), ready);
        QCOMPARE(snapshot.value(u"trash.blocked"_qs), blocked);
    }

    // Only "atlas" is decided stop and free to go: the undecided, the continued and the frozen
    // project are neither checked nor moved.
    void theTrashActionsTakeOnlyProjectsDecidedStop()
    {
        m_bridge->store.setCachedFolders(std::vector<FolderCache>{
            test::absentProject(u"atlas"_qs, TrashVerdict::Stopp), test::absentProject(u"beacon"_qs, std::nullopt),
            test::absentProject(u"comet"_qs, TrashVerdict::Weiter),
            test::absentProject(u"delta"_qs, TrashVerdict::Stopp, true)});
        // A ready check is planted first: the empty "trash.ready" further down then proves that
        // the action replaces the kept checks and does not add to them.
        m_bridge->store.slice<TrashStore>().setLastTrashChecks({trashCheckOf(u"earlier"_qs, {})});
        const ActionResult checked = QCoro::waitFor(m_bridge->actions.execute(u"trashCheck"_qs, {}));
        // Success means that the check ran, not that a project may go: "0 ready" is a success too.
        QVERIFY(checked.success);
        QCOMPARE(checked.message, u"0 ready"_qs);
        const QMap<QString, QString> snapshot =
            WibbeltStateProvider(m_bridge->store, &m_bridge->registry).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"trash.ready"_qs), QString());
        // Its folder is gone: git could not run there, and the check says so.
        const QString atlas = test::homeDir() + u"/gone/atlas"_qs;
        // Comparing the whole value also shows that the other three projects were not checked, as
        // each would have added an entry of its own.
        QCOMPARE(snapshot.value(u"trash.blocked"_qs),
                 u"atlas: git could not run in "_qs + atlas + u" (no such folder), so nothing is proven"_qs);

        const test::InTestBundle bundle;
        const ActionResult moved = QCoro::waitFor(m_bridge->actions.execute(u"steeringTrash"_qs, {}));
        // Staying behind is no failure: "atlas" is still blocked, so it is named in the message
        // and the action succeeds with nothing moved.
        QVERIFY(moved.success);
        QCOMPARE(moved.message, u"0 in the Trash · 1 changed since the list and stayed: atlas"_qs);
    }

private:
    // Null between tests: init fills it and cleanup empties it.
    std::unique_ptr<test::BridgeStore> m_bridge;
};

TAVRIN_TEST(TrashActionsTest)

#include "TrashActionsTest.moc"
