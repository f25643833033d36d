#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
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

namespace {

// What a lifecycle publishes, as a test sets it: the inventory and the resonance groups, each
// change told as the lifecycle's slices tell it, one part at a time.
class PublishedFacts final : public QObject, public InventoryReading, public ResonanceReading {
    Q_OBJECT
public:
    // The three fields can be changed freely, but nobody hears of it until the matching publish
    // call. A test therefore sets the field first and publishes second.
    std::vector<InventoryRepo> repos;
    std::vector<ResonanceGroup> groups;
    QHash<QUuid, QString> targets;

    void publishInventory() { Q_EMIT inventoryChanged(); }
    void publishResonances() { Q_EMIT resonancesChanged(); }

    std::vector<InventoryRepo> githubInventory() const override { return repos; }
    std::vector<InventoryRepo> remoteOnlyInventory() const override { return {}; }
    bool inventoryLoading() const override { return false; }
    bool inventoryLoaded() const override { return true; }
    // The context object bounds the connection: Qt drops it when the context is destroyed, so a
    // reader that is gone is not called.
    void watchInventory(QObject* context, std::function<void()> told) const override
    {
        connect(this, &PublishedFacts::inventoryChanged, context, std::move(told));
    }
    std::vector<ResonanceGroup> resonanceGroups() const override { return groups; }
    QHash<QUuid, QString> mergeTargets() const override { return targets; }
    void watchResonances(QObject* context, std::function<void()> told) const override
    {
        connect(this, &PublishedFacts::resonancesChanged, context, std::move(told));
    }

Q_SIGNALS:
    void inventoryChanged();
    void resonancesChanged();
};

// The cost radar's notes as a test hands them in: a hint for one folder, and the last watch a
// reader asked for.
class HandedCostNotes final : public CostNoteSource {
public:
    // Mutable because watchCostNotes() is const and yet has to keep the callback. A later watch
    // replaces the earlier one.
    mutable std::function<void()> changed;

    // One path has a note and every other has none, so a test can check both the hint and its
    // absence.
    std::optional<CostNote> costNote(const QString& path) const override
    {
        if (path == QStringLiteral("/w/shop"))
            return CostNote{QStringLiteral("at least €21/month"), {}};
        return std::nullopt;
    }
    void showCosts(const QString&) const override {}
    // The context is not used here, so the callback has no tie to the reader's life; the test
    // calls it while the reader still exists.
    void watchCostNotes(QObject*, std::function<void()> told) const override { changed = std::move(told); }
};

} // namespace

// What the other features read of the steering, they read from the store's read model: the
// steering slice fills it, and takes it with it when it goes.
class SteeringReadModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing attaches a SteeringStore, so the lookups find null and the free functions have to
    // answer by themselves: no rows, no notes, no folders. The time still comes from the store's
    // clock.
    void withoutSteeringThePartsReadEmpty()
    {
        StoreFixture fixture;
        // A clock that stands still: two reads of a running one may fall in different milliseconds.
        const QDateTime now(QDate(2026, 12, 9), QTime(12, 0), Qt::UTC);
        fixture.store().setClock([now] { return now; });
        const WibbeltStore& store = fixture.store();
        QVERIFY(!ProjectReadModel::find<SteeringReading>(store));
        QVERIFY(!ProjectReadModel::find<ActivityReading>(store));
        QVERIFY(!SteeringDoor::requests(store));
        QVERIFY(steeringItems(store).empty());
        QCOMPARE(steeringNow(store), now);
        QVERIFY(!goalNote(store, QStringLiteral("/nowhere")));
        QVERIFY(!openGoal(store, QStringLiteral("/nowhere")));
        QVERIFY(!claudeLimitTight(store));
        QVERIFY(sessionFolders(store).isEmpty());
    }

    // Follows one decision all the way: it goes in through the door, is announced by the model and
    // can be read back through the reading, with a reader told on the way.
    void readersSeeTheRowsAndHearADecision()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SteeringStore& steering = store.attach<SteeringStore>();
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        store.setClock([now] { return now; });
        fixture.watch(
            fixture.repositories(QStringLiteral("projects"), {QStringLiteral("alpha"), QStringLiteral("beta")}));

        QCOMPARE(steeringItems(store), steering.rows().steeringItems());
        QCOMPARE(steeringItems(store).size(), size_t(2));
        QCOMPARE(steeringNow(store), now);

        // Serves as the context of the watch and has to outlive the calls that raise heard.
        QObject reader;
        int heard = 0;
        watchSteering(store, &reader, [&heard] { ++heard; });
        // Made before the decision, since a spy records just what is emitted after it was created.
        QSignalSpy written(&ProjectReadModel::of(store), &ProjectReadModel::decisionWritten);
        // The id is copied out of the row, because rowNamed() returns a reference into rows that
        // the decision is about to change.
        const QUuid id = rowNamed(steering, QStringLiteral("alpha")).id;
        SteeringRequests* requests = SteeringDoor::requests(store);
        QVERIFY(requests);
        fixture.await(requests->decide(id, Verdict::Park, std::nullopt, QStringLiteral("later"), Source::User));

        // The write is announced exactly once, whereas the rows may be told more than once, which
        // is why the next check asks for at least one.
        QCOMPARE(written.size(), 1);
        QVERIFY(heard >= 1);
        // Looked up anew after the write, by id, so the check sees the row as it is now.
        const SteeringItem* row = ProjectReadModel::find<SteeringReading>(store)->steeringItem(id);
        QVERIFY(row && row->decision);
        QCOMPARE(row->decision->verdict, Verdict::Park);
    }

    // A reader that watches the rows before the steering attaches hears them once it does (the
    // model's test follows an owner that goes and comes back).
    void aWatchMadeBeforeTheSteeringHearsItsRows()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QObject reader;
        int heard = 0;
        watchSteering(store, &reader, [&heard] { ++heard; });
        fixture.watch(fixture.repositories(QStringLiteral("projects"), {QStringLiteral("alpha")}));
        SteeringStore& steering = store.attach<SteeringStore>();
        // Attaching may already have told the reader about the rows. Starting again at zero makes
        // the last check speak of the decision alone.
        heard = 0;
        const QUuid id = rowNamed(steering, QStringLiteral("alpha")).id;
        fixture.await(SteeringDoor::requests(store)->decide(id, Verdict::Park, std::nullopt, QStringLiteral("later"),
                                                            Source::User));
        QVERIFY(heard >= 1);
    }

    void readersGetTheCostHintAndHearItsChanges()
    {
        // Declared before the fixture and so destroyed after it, because the read model is given a
        // plain pointer to it.
        const HandedCostNotes notes;
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.attach<SteeringStore>();
        // Provided after the steering was attached, so the reading has to pick up a source that
        // arrives late.
        ProjectReadModel::forOwners(store).provide<CostNoteSource>(&notes);
        const SteeringReading* reading = ProjectReadModel::find<SteeringReading>(store);
        QVERIFY(reading);
        QCOMPARE(reading->costHint(QStringLiteral("/w/shop")), std::optional(QStringLiteral("at least €21/month")));
        QVERIFY(!reading->costHint(QStringLiteral("/w/other")));
        QObject reader;
        int heard = 0;
        reading->watchCostNotes(&reader, [&heard] { ++heard; });
        // Shows that the watch was passed on to the source, and guards the next line: calling an
        // empty std::function throws.
        QVERIFY(notes.changed);
        notes.changed();
        QCOMPARE(heard, 1);
    }

    // The inventory and the resonance groups the lifecycle publishes reach the rows whether they
    // were published before the steering started or after, and each later change of them too.
    void theRowsFollowWhatTheLifecyclePublishes_data()
    {
        // Both orders must end in the same rows; the flag just moves the publish call to before or
        // after the attach.
        QTest::addColumn<bool>("publishedFirst");
        QTest::newRow("published before the steering starts") << true;
        QTest::newRow("published after the steering started") << false;
    }
    void theRowsFollowWhatTheLifecyclePublishes()
    {
        QFETCH(bool, publishedFirst);
        PublishedFacts facts; // outlives the store, which reads it
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QDateTime now(QDate(2025, 9, 1), QTime(12, 0), Qt::UTC);
        store.setClock([now] { return now; });
        // With the clock at 1 September 2025, the last commit on 10 January lies 234 days back.
        // Both folders get the same history, so they differ in name and not in activity.
        const auto longIdle = [](WibbeltData& data) {
            data.git.isRepo = true;
            data.git.lastCommitDate = QStringLiteral("2025-01-10T10:00:00Z");
            data.git.totalCommits = 12;
        };
        store.setCachedFolders({folder(QStringLiteral("atlas"), longIdle), folder(QStringLiteral("beacon"), longIdle)});
        // The ids are read back by position, in the order in which the folders were set, because
        // the resonance group refers to its members by id.
        const QUuid atlas = store.state().cachedFolders.at(0).id;
        const QUuid beacon = store.state().cachedFolders.at(1).id;
        // The last flag marks atlas as a fork, which the rows can learn just from the inventory.
        facts.repos = {{QStringLiteral("atlas"), QStringLiteral("me/atlas"),
                        QStringLiteral("https://github.com/me/atlas"), false, true}};
        const QUuid group = QUuid::createUuid();
        // The group ties both folders together as duplicates, and its target, found under the
        // group's id, is atlas. So beacon is the one proposed as a duplicate.
        facts.groups = {{group, {atlas, beacon}, ResonanceGroup::Kind::Duplikat}};
        facts.targets = {{group, QStringLiteral("atlas")}};
        LifecycleFacts& published = ProjectReadModel::forOwners(store).lifecycle();
        // Hands over pointers to facts, not copies, so later edits of its fields are visible to
        // whoever reads again after a publish.
        const auto publish = [&] {
            published.fillInventory(&facts);
            published.fillResonances(&facts);
        };
        if (publishedFirst)
            publish();
        SteeringStore& steering = store.attach<SteeringStore>();
        // Searches the row at each call, so every check sees the current proposal instead of a
        // reference from before a change.
        const auto duplicate = [&steering] {
            return rowNamed(steering, QStringLiteral("beacon")).proposal.ruleStartsWith(QLatin1String("duplicate"));
        };
        // In the late case the rows must first be free of both facts, otherwise the checks after
        // publish() would prove nothing.
        if (!publishedFirst) {
            QVERIFY(!rowNamed(steering, QStringLiteral("atlas")).isFork);
            QVERIFY(!duplicate());
            publish();
        }
        QVERIFY(rowNamed(steering, QStringLiteral("atlas")).isFork);
        QVERIFY(duplicate());
        QCOMPARE(ProjectReadModel::find<ActivityReading>(store)->githubInventory(), facts.repos);

        // Created after the first publication, so the counts below start with the edits that
        // follow.
        QSignalSpy rows(&steering.rows(), &SteeringRowCache::rowsChanged);
        facts.repos.front().isFork = false;
        facts.publishInventory();
        // One change gives one signal. The inventory edit takes away the fork mark and leaves the
        // duplicate proposal, which comes from the groups, as it was.
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rowNamed(steering, QStringLiteral("atlas")).isFork);
        QVERIFY(duplicate());
        // The group itself stays. Without a target there is no project to point at, and that alone
        // ends the duplicate proposal.
        facts.targets.clear();
        facts.publishResonances();
        QCOMPARE(rows.size(), 2);
        QVERIFY(!duplicate());
        // Told again with nothing changed: the rows stay as they are.
        facts.publishInventory();
        facts.publishResonances();
        QCOMPARE(rows.size(), 2);
    }

    // The model must not keep pointers to a steering that is gone, so each entry is checked to be
    // filled first and null afterwards.
    void theSteeringsEndClearsWhatItFilled()
    {
        StoreFixture fixture;
        const WibbeltStore& store = fixture.store();
        // Owned by the test instead of attached to the store, so it can end while the store lives
        // on.
        auto steering = std::make_unique<SteeringStore>(fixture.store());
        // The casts give both sides the same type, which QCOMPARE needs, and turn the address into
        // that of the interface, which may differ from the object's own.
        QCOMPARE(ProjectReadModel::find<SteeringReading>(store),
                 static_cast<const SteeringReading*>(&steering->rows()));
        QCOMPARE(ProjectReadModel::find<ActivityReading>(store),
                 static_cast<const ActivityReading*>(&steering->activity()));
        QCOMPARE(SteeringDoor::requests(store), static_cast<SteeringRequests*>(steering.get()));
        // Destroying the steering has to be enough; no further call is made to clear the model.
        steering.reset();
        QVERIFY(!ProjectReadModel::find<SteeringReading>(store));
        QVERIFY(!ProjectReadModel::find<ActivityReading>(store));
        QVERIFY(!SteeringDoor::requests(store));
        QVERIFY(steeringItems(store).empty());
    }
};

// The moc include below has to stay in this .cpp: PublishedFacts has a Q_OBJECT and lives in an
// unnamed namespace, so no other translation unit could name it.
TAVRIN_TEST(SteeringReadModelTest)
#include "SteeringReadModelTest.moc"
