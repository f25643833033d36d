/*
 * Checks what registering the disk offers adds to a store and its bridge, and how the seeding and
 * freeing actions treat the offers they are given. Each test builds its own StoreFixture, puts a
 * MainRegistry over that store and calls registerDevSpaceViews, in that order, then reaches the
 * actions by name through the registry's bridge. An action's run gives a coroutine; QCoro::waitFor
 * holds the test until it has finished, so its effect on the DevSpaceStore slice can be read on
 * the next line.
 */
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/Views/DevSpaceViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;

// The disk offers as one folder: the registration attaches the slice and adds the bridge's
// actions, each with its class, and the snapshot keys of the offers and the removal queue.
class DevSpaceRegistrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersEverythingItAdds()
    {
        test::StoreFixture fixture;
        // The slice must be absent first, or finding it afterwards would prove nothing about the
        // registration.
        QVERIFY(!fixture.store().findSlice<DevSpaceStore>());
        MainRegistry registry(fixture.store());
        registerDevSpaceViews(registry);
        DevSpaceStore* slice = fixture.store().findSlice<DevSpaceStore>();
        QVERIFY(slice);

        // Collected into one map and compared whole, so an action added, dropped or given another
        // class fails here, not just a wrong one among the expected three.
        QMap<QString, ActionClass> classes;
        for (const auto& [name, action] : registry.bridge().actions())
            classes.insert(name, action.actionClass);
        QCOMPARE(classes,
                 (QMap<QString, ActionClass>{{u"devSpaceScan"_qs, ActionClass::reads},
                                             {u"offersFree"_qs, ActionClass::destructive},
                                             {u"offersSeed"_qs, ActionClass::changesData}}));

        // The readers all write into this one map, so a key that is missing and a key nobody
        // expected both show in the comparison.
        QMap<QString, QString> snapshot;
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime::currentDateTimeUtc());
        // Nothing was scanned or queued yet, so counts read 0 and the list-like keys hold an empty
        // text. A null and an empty QString compare equal, so a reader may write either.
        QCOMPARE(snapshot,
                 (QMap<QString, QString>{{u"devspace.cache"_qs, u"total=0 offered=0"_qs},
                                         {u"devspace.derivedData"_qs, u"total=0 offered=0"_qs},
                                         {u"devspace.deviceSupport"_qs, u"total=0 offered=0"_qs},
                                         {u"devspace.emulator"_qs, u"total=0 offered=0"_qs},
                                         {u"devspace.idle"_qs, u"0"_qs},
                                         {u"devspace.idleBytes"_qs, u"0"_qs},
                                         {u"devspace.items"_qs, u"0"_qs},
                                         {u"devspace.measuring"_qs, u"false"_qs},
                                         {u"devspace.offered"_qs, u"0"_qs},
                                         {u"devspace.offeredBytes"_qs, u"0"_qs},
                                         {u"devspace.simulator"_qs, u"total=0 offered=0"_qs},
                                         {u"diskoffers"_qs, QString()},
                                         {u"diskoffers.blocked"_qs, u"0"_qs},
                                         {u"diskoffers.scanning"_qs, u"false"_qs},
                                         {u"free.freed"_qs, u"0"_qs},
                                         {u"free.jobs"_qs, u"0"_qs},
                                         {u"free.open"_qs, u"0"_qs},
                                         {u"free.states"_qs, QString()}}));
    }

    void seedFileLines()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDevSpaceViews(registry);
        const QString file = fixture.root() + u"/seed.tsv"_qs;
        // Eight fields parted by tabs make a row: kind, tier, group, bytes, blocked reason, key,
        // title, detail. Only the first and third lines pass. The others are dropped one by one
        // without stopping the read: an empty line, tier 3, no tier, an unknown group, a kind in
        // the wrong case, seven fields, nine fields.
        test::writeFile(file,
                        "worktree\t0\tprojekte\t100\t\t/w/a\tA\tdetail a\n"
                        "\n"
                        "ollama\t+2\tmodelle\t-5\tin use\tllama\tL\t\n"
                        "ollama\t3\tmodelle\t5\t\tx\tX\t\n"
                        "ollama\t\tmodelle\t5\t\tx\tX\t\n"
                        "ollama\t1\tnowhere\t5\t\tx\tX\t\n"
                        "Ollama\t1\tmodelle\t5\t\tx\tX\t\n"
                        "ollama\t1\tmodelle\t5\t\tx\tX\n"
                        "ollama\t1\tmodelle\t5\t\tx\tX\t\textra\n");
        const BridgeAction& seed = registry.bridge().actions().at(u"offersSeed"_qs);
        QCOMPARE(QCoro::waitFor(seed.run({{u"file"_qs, file}})).message, u"2 rows"_qs);
        const std::vector<DiskOffer>& offers = fixture.store().slice<DevSpaceStore>().diskOffers();
        // An id is the kind, a colon and the key; offersFree takes ids in this form.
        QCOMPARE(offers[0].id(), u"worktree:/w/a"_qs);
        QCOMPARE(offers[0].detail, u"detail a"_qs);
        // An empty blocked field means no reason at all, not an empty reason.
        QVERIFY(!offers[0].blocked);
        // The tier "+2" is read as the number 2, and a negative byte count is taken over as it
        // stands.
        QCOMPARE(offers[1].tier, DevSpace::Tier::inGebrauch);
        QCOMPARE(offers[1].bytes, qint64(-5));
        QCOMPARE(offers[1].blocked, std::optional(u"in use"_qs));
        // A file that cannot be read is answered with an unsuccessful result and a message, not
        // with "0 rows".
        const ActionResult missing = QCoro::waitFor(seed.run({{u"file"_qs, fixture.root() + u"/none"_qs}}));
        QVERIFY(!missing.success);
        QCOMPARE(missing.message, u"file not readable"_qs);
    }

    void offersFreeQueuesByIdOrUnblockedKind()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerDevSpaceViews(registry);
        DevSpaceStore& slice = fixture.store().slice<DevSpaceStore>();
        slice.freeQueue().setPerform({}); // the jobs stay waiting, so the queue shows what was chosen
        // Two offers of one kind, of which only this one is blocked, and a third of another kind:
        // enough to tell choosing by kind from choosing by id.
        DiskOffer blocked = DiskOffer::made(DiskOffer::Kind::nodeVersion, u"/n/v1"_qs, u"Node v1"_qs, {}, 5,
                                            DevSpace::Tier::wahrscheinlich, u"werkzeuge"_qs);
        blocked.blocked = u"kept"_qs;
        const DiskOffer free = DiskOffer::made(DiskOffer::Kind::nodeVersion, u"/n/v2"_qs, u"Node v2"_qs, {}, 5,
                                               DevSpace::Tier::wahrscheinlich, u"werkzeuge"_qs);
        const DiskOffer model = DiskOffer::made(DiskOffer::Kind::hfModel, u"/m"_qs, u"m"_qs, {}, 5,
                                                DevSpace::Tier::wahrscheinlich, u"modelle"_qs);
        slice.setDiskOffers({blocked, free, model});
        const BridgeAction& action = registry.bridge().actions().at(u"offersFree"_qs);
        // By kind, the blocked v1 is passed over and hfModel is not asked for, so 1 is queued.
        const ActionResult byKind = QCoro::waitFor(action.run({{u"kinds"_qs, u"nodeVersion"_qs}}));
        QCOMPARE(byKind.message, u"1 queued"_qs);
        // By id, a blocked offer is queued too. The blank after the comma does not hinder the
        // match.
        const ActionResult byId = QCoro::waitFor(action.run({{u"ids"_qs, u"hfModel:/m, nodeVersion:/n/v1"_qs}}));
        QCOMPARE(byId.message, u"2 queued"_qs);
        QStringList keys;
        for (const FreeJob& job : slice.freeQueue().jobs())
            keys.append(job.work.key());
        // The second call's jobs come after the first's, and within it they follow the slice's
        // order, v1 before m, although the ids were given the other way round.
        QCOMPARE(keys, (QStringList{u"nodeVersion:/n/v2"_qs, u"nodeVersion:/n/v1"_qs, u"hfModel:/m"_qs}));
    }
};

TAVRIN_TEST(DevSpaceRegistrationTest)

#include "DevSpaceRegistrationTest.moc"
