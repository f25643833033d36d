// The lifecycle part made without a kit: a pause banks the paid clock into the shared counters and
// stores them, and disposal ends the session, drops what waits in the trail and empties the slot.

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitLifecycle.h"
#include "QuillonKit/QuillonKitReports.h"
#include "QuillonKit/QuillonKitWeekly.h"
#include "QuillonKit/ReadyLatch.h"
#include "tests/QuillonKit/PartFixture.h"
#include "tests/support/TestRegistry.h"

#include "common/Json.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Members are built in the order they are declared, after the PartFixture base. Calls must
// therefore come before weekly and reports, and all of them before lifecycle, which takes the
// others. The callback captures this rig by address, so a rig must stay where it was made.
struct LifecycleRig : PartFixture {
    HeldTokenCalls calls{shared.config(), transport, session.token()};
    QuillonKitWeekly weekly{shared, calls, session, metrics, countedFlush()};
    QuillonKitReports reports{shared, calls, session, trail, metrics};
    ReadyLatch bootstrapped{kitThread()};
    int unpublished = 0;
    QuillonKitLifecycle lifecycle{shared, session, reports,      weekly,
                                  trail,  metrics, bootstrapped, [this] {
                                      ++unpublished; }};
};

} // namespace

class KitLifecyclePartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPauseBanksThePaidClockIntoTheStoredCounters()
    {
        LifecycleRig rig;
        // Starts above zero so that adding can be told from overwriting: 100 plus the 40 seconds
        // advanced below gives 140, while a pause that merely wrote the session's time would leave
        // 40.
        rig.metrics.foregroundSeconds = 100;
        rig.onKit([&]() -> QCoro::Task<> {
            auto start = rig.session.startSession();
            co_await start;
        });
        rig.advance(40);
        rig.onKit([&]() -> QCoro::Task<> {
            auto pause = rig.lifecycle.onAppPaused();
            co_await pause;
        });
        QCOMPARE(rig.metrics.foregroundSeconds, 140);
        // Reads the counters back from storage, because the figure in memory would be right even
        // if the pause had never stored it.
        const RawMetrics stored = RawMetrics::fromJson(
            json::parseValue(*rig.storage->getData(RawMetrics::storageKey())));
        QCOMPARE(stored.foregroundSeconds, 140);
        // The clock stands while paused and the banked stretch is not counted twice.
        rig.advance(25);
        // A second pause with no resume between. A clock still running would give 165 here, and
        // banking the first stretch again would give 180.
        rig.onKit([&]() -> QCoro::Task<> {
            auto pause = rig.lifecycle.onAppPaused();
            co_await pause;
        });
        QCOMPARE(rig.metrics.foregroundSeconds, 140);
        // The session's own figure covers this session alone, so it stays at 40 while the shared
        // counter holds 140.
        QCOMPARE(rig.onKit([&]() -> QCoro::Task<qint64> { co_return rig.session.foregroundSeconds(); }), 40);
    }

    void disposalEndsTheSessionAndEmptiesTheSlot()
    {
        LifecycleRig rig;
        rig.onKit([&]() -> QCoro::Task<> {
            auto start = rig.session.startSession();
            co_await start;
            rig.reports.trackScreenView(u"Inbox"_qs);
        });
        // Proves that something waits in the trail; without it the emptiness check after disposal
        // could pass for nothing.
        QVERIFY(!rig.trail.waitingBreadcrumbs().empty());
        rig.onKit([&]() -> QCoro::Task<> {
            auto disposal = rig.lifecycle.dispose();
            co_await disposal;
        });
        QVERIFY(!rig.session.currentSession());
        QVERIFY(!rig.storage->getData(rig.shared.key("session.")).has_value());
        QVERIFY(rig.trail.waitingBreadcrumbs().empty());
        // The callback must have run exactly once, so a disposal that empties the slot twice fails
        // here as well.
        QCOMPARE(rig.unpublished, 1);
    }
};

TAVRIN_TEST(KitLifecyclePartTest)
#include "KitLifecyclePartTest.moc"
