#include "Tavrin/App/AppLiveState.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FixedSteering.h"
#include "tests/support/store/StoreFixture.h"

#include <QScopeGuard>
#include <QtTest>

using namespace tavrin;
using test::FixedSteering;
using test::StoreFixture;

namespace {

// A moment well in the past, so that a review date after it has come by the wall clock.
const QDateTime steeringMoment(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

SteeringItem row(const QString& path, std::optional<qint64> staleDays,
                 std::optional<PortfolioDecision::Verdict> verdict = std::nullopt,
                 std::optional<QString> reviewAt = std::nullopt)
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = path.section(u'/', -1);
    item.path = path;
    item.staleDays = staleDays;
    if (verdict) {
        PortfolioDecision decision;
        decision.verdict = *verdict;
        decision.decidedAt = u"2026-02-20T09:00:00Z"_qs;
        decision.reviewAt = std::move(reviewAt);
        item.decision = decision;
    }
    return item;
}

Find openQuestion(const QString& project)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = u"Why does it stall?"_qs;
    find.capturedAt = steeringMoment.addDays(-1);
    find.status = Find::Status::New;
    find.type = ZurufType::Frage;
    find.project = project;
    return find;
}

} // namespace

// What the beta kit's live snapshots carry of the application's own state.
class AppLiveStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One project of each group of the PARA projects page, one that is in none, one parked
    // project whose review comes after the steering's moment, and two areas.
    void theLiveStateCountsThePARAProjectRowsAndAreas()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const FixedSteering steering(
            {
                row(u"/p/continue"_qs, 30, PortfolioDecision::Verdict::Weiter),
                row(u"/p/asked"_qs, 40),
                row(u"/p/fresh"_qs, 3),
                row(u"/p/old"_qs, 60),
                row(u"/p/parked"_qs, 2, PortfolioDecision::Verdict::Park, u"2026-04-01T00:00:00Z"_qs),
            },
            steeringMoment);
        ProjectReadModel::forOwners(store).provide<SteeringReading>(&steering);
        const auto detach = qScopeGuard(
            [&store] { ProjectReadModel::forOwners(store).provide<SteeringReading>(nullptr); });
        CalloutStore& callouts = store.attachOnce<CalloutStore>();
        callouts.para().loadPara(fixture.root() + u"/para.json"_qs);
        QVERIFY(callouts.para().addArea(u"Shop"_qs));
        QVERIFY(callouts.para().addArea(u"Health"_qs));
        callouts.setFinds({openQuestion(u"/p/asked"_qs)});

        const QJsonObject live = appLiveState::of(store);
        // Continue: /p/continue; with open callouts: /p/asked; worked on lately: /p/fresh. The
        // parked project's review has not come at the steering's moment.
        QCOMPARE(live.value(u"paraProjekte"_qs), QJsonValue(3));
        QCOMPARE(live.value(u"bereiche"_qs), QJsonValue(2));
    }

    // Without the callouts feature the counts read as none.
    void withoutCalloutsTheCountsAreZero()
    {
        StoreFixture fixture;
        const QJsonObject live = appLiveState::of(fixture.store());
        QCOMPARE(live.value(u"paraProjekte"_qs), QJsonValue(0));
        QCOMPARE(live.value(u"bereiche"_qs), QJsonValue(0));
    }
};

TAVRIN_TEST(AppLiveStateTest)
#include "AppLiveStateTest.moc"
