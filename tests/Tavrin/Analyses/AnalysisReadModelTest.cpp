/*
 * Attaches an analysis store to a project store and checks what others can reach through that
 * project store. One look-up yields the read-only side, another the side that takes requests; both
 * give null before the analysis store exists and again after it is destroyed. A last test follows
 * the change signal through the reading interface to a callback.
 */
#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <memory>

using namespace tavrin;
using test::StoreFixture;

class AnalysisReadModelTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutAnalysesNothingIsHandedOut()
    {
        StoreFixture fixture;
        QVERIFY(!ProjectReadModel::find<AnalysisReading>(fixture.store()));
        QVERIFY(!AnalysisDoor::requests(fixture.store()));
    }

    void theSliceProvidesItsReadingAndOpensItsDoorWhileItLives()
    {
        StoreFixture fixture;
        const WibbeltStore& store = fixture.store();
        auto analyses = std::make_unique<AnalysisStore>(fixture.store());
        QCOMPARE(ProjectReadModel::find<AnalysisReading>(store), static_cast<const AnalysisReading*>(analyses.get()));
        // Both look-ups return base-class pointers, so the store's address is converted to the
        // same base first: the bases of one object may lie at different addresses.
        QCOMPARE(AnalysisDoor::requests(store), static_cast<AnalysisRequests*>(analyses.get()));

        // A second one (a test's own) leaves the first in place, and its end closes nothing.
        auto second = std::make_unique<AnalysisStore>(fixture.store());
        second.reset();
        QCOMPARE(ProjectReadModel::find<AnalysisReading>(store), static_cast<const AnalysisReading*>(analyses.get()));
        QCOMPARE(AnalysisDoor::requests(store), static_cast<AnalysisRequests*>(analyses.get()));

        analyses.reset();
        QVERIFY(!ProjectReadModel::find<AnalysisReading>(store));
        QVERIFY(!AnalysisDoor::requests(store));
    }

    void aWatcherHearsTheRunsUntilItGoes()
    {
        StoreFixture fixture;
        AnalysisStore& analyses = fixture.store().attach<AnalysisStore>();
        const AnalysisReading* reading = ProjectReadModel::find<AnalysisReading>(fixture.store());
        QVERIFY(reading);
        int heard = 0;
        auto watcher = std::make_unique<QObject>();
        reading->watchRuns(watcher.get(), [&heard] { ++heard; });
        Q_EMIT analyses.runsChanged();
        QCOMPARE(heard, 1);
        // No call unsubscribes: the subscription ends with the watcher object, so the second emit
        // leaves the count at 1.
        watcher.reset();
        Q_EMIT analyses.runsChanged();
        QCOMPARE(heard, 1);
    }
};

TAVRIN_TEST(AnalysisReadModelTest)
#include "AnalysisReadModelTest.moc"
