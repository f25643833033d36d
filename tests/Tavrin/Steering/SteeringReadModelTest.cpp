#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Steering/SteeringLookups.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Source = PortfolioDecision::Source;

// What the other features read of the steering, they read from the store's read model: the
// steering slice fills it, and takes it with it when it goes.
class SteeringReadModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutSteeringThePartsReadEmpty()
    {
        StoreFixture fixture;
        const WibbeltStore& store = fixture.store();
        QVERIFY(!ProjectReadModel::steering(store));
        QVERIFY(!ProjectReadModel::activity(store));
        QVERIFY(!ProjectReadModel::steeringRequests(store));
        QVERIFY(ProjectReadModel::steeringItems(store).empty());
        QCOMPARE(ProjectReadModel::steeringNow(store), store.now());
        QVERIFY(!ProjectReadModel::goalNote(store, QStringLiteral("/nowhere")));
        QVERIFY(!ProjectReadModel::openGoal(store, QStringLiteral("/nowhere")));
        QVERIFY(!ProjectReadModel::claudeLimitTight(store));
        QVERIFY(ProjectReadModel::sessionFolders(store).isEmpty());
    }

    void readersSeeTheRowsAndHearADecision()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SteeringStore& steering = store.attach<SteeringStore>();
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        store.setClock([now] { return now; });
        fixture.watch(
            fixture.repositories(QStringLiteral("projects"), {QStringLiteral("alpha"), QStringLiteral("beta")}));

        QCOMPARE(ProjectReadModel::steeringItems(store), steering.rows().steeringItems());
        QCOMPARE(ProjectReadModel::steeringItems(store).size(), size_t(2));
        QCOMPARE(ProjectReadModel::steeringNow(store), now);

        QObject reader;
        int heard = 0;
        ProjectReadModel::watchSteering(store, &reader, [&heard] { ++heard; });
        QSignalSpy written(&ProjectReadModel::of(store), &ProjectReadModel::decisionWritten);
        const QUuid id = rowNamed(steering, QStringLiteral("alpha")).id;
        SteeringRequests* requests = ProjectReadModel::steeringRequests(store);
        QVERIFY(requests);
        fixture.await(requests->decide(id, Verdict::Park, std::nullopt, QStringLiteral("later"), Source::User));

        QCOMPARE(written.size(), 1);
        QVERIFY(heard >= 1);
        const SteeringItem* row = ProjectReadModel::steering(store)->steeringItem(id);
        QVERIFY(row && row->decision);
        QCOMPARE(row->decision->verdict, Verdict::Park);
    }

    void readersGetTheCostHintAndHearItsChanges()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.attach<SteeringStore>();
        std::function<void()> notesChanged;
        ProjectReadModel::of(store).fillCostNotes(
            {[](const QString& path) -> std::optional<CostNote> {
                 if (path == QStringLiteral("/w/shop"))
                     return CostNote{QStringLiteral("at least €21/month"), {}};
                 return std::nullopt;
             },
             {},
             [&notesChanged](QObject*, std::function<void()> changed) { notesChanged = std::move(changed); }});
        const SteeringReading* reading = ProjectReadModel::steering(store);
        QVERIFY(reading);
        QCOMPARE(reading->costHint(QStringLiteral("/w/shop")), std::optional(QStringLiteral("at least €21/month")));
        QVERIFY(!reading->costHint(QStringLiteral("/w/other")));
        QObject reader;
        int heard = 0;
        reading->watchCostNotes(&reader, [&heard] { ++heard; });
        QVERIFY(notesChanged);
        notesChanged();
        QCOMPARE(heard, 1);
    }

    void theSteeringsEndClearsWhatItFilled()
    {
        StoreFixture fixture;
        const WibbeltStore& store = fixture.store();
        auto steering = std::make_unique<SteeringStore>(fixture.store());
        QCOMPARE(ProjectReadModel::steering(store), static_cast<const SteeringReading*>(&steering->rows()));
        QCOMPARE(ProjectReadModel::activity(store), static_cast<const ActivityReading*>(&steering->activity()));
        QCOMPARE(ProjectReadModel::steeringRequests(store), static_cast<SteeringRequests*>(steering.get()));
        steering.reset();
        QVERIFY(!ProjectReadModel::steering(store));
        QVERIFY(!ProjectReadModel::activity(store));
        QVERIFY(!ProjectReadModel::steeringRequests(store));
        QVERIFY(ProjectReadModel::steeringItems(store).empty());
    }
};

TAVRIN_TEST(SteeringReadModelTest)
#include "SteeringReadModelTest.moc"
