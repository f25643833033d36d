#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/Defaults.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <memory>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;

namespace {

// The assembled application over one project, retired by the user's decision to stop it.
struct StoppedProjectApp {
    test::StoreFixture fixture;
    QuillonKitService kit{Defaults(u"lifecycle-orders-test"_qs)};
    std::unique_ptr<MainRegistry> registry;
    QString path;
    QUuid id;

    StoppedProjectApp()
    {
        fixture.watch(fixture.repositories(u"w"_qs, {u"notes"_qs}));
        const WibbeltStore::DiscoveredProject project = fixture.store().state().discoveredProjects.at(0);
        path = project.path;
        id = project.id;
        PortfolioDecision stop;
        stop.verdict = Verdict::Stopp;
        stop.reason = u"Not worth it"_qs;
        stop.decidedAt = u"2026-01-02T03:04:05Z"_qs;
        fixture.store().scanner()->setDecision(project, stop, true);
        fixture.await(fixture.store().cache().refreshOne(project));
        registry = std::make_unique<MainRegistry>(fixture.store());
        registerMainFeatures(*registry, kit);
    }

    // The steering's Undo writes the ledger after the record already shows the stop: no job of
    // the pool may outlive the store and the ledger it writes to.
    ~StoppedProjectApp() { QVERIFY2(test::waitForPoolWorkEnded(), "the pool's jobs did not end"); }
    StoppedProjectApp(const StoppedProjectApp&) = delete;
    StoppedProjectApp& operator=(const StoppedProjectApp&) = delete;

    std::optional<WibbeltData> record() const { return test::StoreFixture::record(path); }
};

} // namespace

// The application hands the lifecycle the steering's decisions, which the lifecycle names not.
class LifecycleOrdersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reactivating the stopped project writes "Continue" over the stop as the steering writes a
    // decision, and the steering's Undo brings back the stop and the retirement.
    void aReactivationIsTheSteeringsDecisionAndCanBeUndone()
    {
        StoppedProjectApp app;
        QCOMPARE(app.record()->retired, true);
        app.fixture.await(app.fixture.store().slice<LifecycleStore>().toggleRetired(app.id));
        std::optional<WibbeltData> reactivated = app.record();
        QCOMPARE(reactivated->retired.value_or(false), false);
        QVERIFY(reactivated->decision);
        QCOMPARE(reactivated->decision->verdict, Verdict::Weiter);
        QCOMPARE(reactivated->decision->reason, u"Reactivated"_qs);
        QVERIFY(reactivated->decision->previous);
        QCOMPARE(reactivated->decision->previous->verdict, Verdict::Stopp);

        SteeringRequests* steering = SteeringDoor::requests(app.fixture.store());
        QVERIFY(steering);
        QVERIFY(steering->undoDecision(app.id));
        QTRY_COMPARE_WITH_TIMEOUT(app.record()->decision->verdict, Verdict::Stopp, 20000);
        QCOMPARE(app.record()->retired, true);
        QCOMPARE(app.record()->decision->reason, u"Not worth it"_qs);
    }
};

TAVRIN_TEST(LifecycleOrdersTest)
#include "LifecycleOrdersTest.moc"
