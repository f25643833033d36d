/*
 * Drives the registry of idea senders against a fixture store: opening a project's sender, finding
 * it again, deriving its link and closing it. Each test builds its own store and caches the
 * project rows it needs. It then creates the senders over that store and hands them the peers
 * factory before the first open, so that a sender starts with stubbed peers. Results are read back
 * from two sides, the senders' current() and of(), and the store's main selection, because opening
 * and closing also move the page.
 */
#include "Tavrin/Ideas/MirevoSenders.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/IdeaSender.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FixedSteering.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Peers that keep a sender where it starts: its origin check waits for nothing, and without
// an AI or a token nothing else happens.
MirevoPeers quietPeers()
{
    MirevoPeers peers;
    peers.endpoint = u"http://127.0.0.1:1"_qs;
    // Every call gets an empty JSON object with status 200 straight from the lambda, so a sender
    // that does call out gets its answer without a server.
    peers.transport = [](const MirevoCall&) { return MirevoReply{"{}", 200}; };
    // An empty optional stands for no stored token, which is different from a token that is an
    // empty string.
    peers.readToken = [] { return std::optional<QString>(); };
    peers.writeToken = [](const QString&) { return false; };
    peers.forgetToken = [] {};
    peers.origin = [](const QString&, bool) { return OrderOrigin{false, u"own"_qs}; };
    peers.codexPath = [] { return std::optional<QString>(); };
    peers.openAddress = [](const QString&) { return false; };
    peers.noteIdea = [](const QString&, const QString&) {};
    peers.hostName = [] { return QString(); };
    return peers;
}

// Each call draws a fresh id, so two rows with the same name are still two projects; a test must
// keep the returned row to have the id it opens. The record in data stays unset here, and the link
// test fills it in only for the cases that need one.
FolderCache row(const QString& name)
{
    FolderCache project;
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = u"/nonexistent/"_qs + name;
    return project;
}

} // namespace

class MirevoSendersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The store has no cached folders and the id is freshly drawn, so the lookup must miss. A miss
    // has to leave the main selection unset too, otherwise the window would switch to a page with
    // no sender behind it.
    void anUnknownProjectOpensNothing()
    {
        test::StoreFixture fixture;
        MirevoSenders senders(fixture.store());
        senders.setPeers(&quietPeers);
        senders.open(QUuid::createUuid());
        QVERIFY(!senders.current());
        QVERIFY(!fixture.store().state().mainSelection);
    }

    // Leaving the page keeps the sender: opening the project again shows the same one, edits kept.
    void openingAgainShowsTheSameSender()
    {
        test::StoreFixture fixture;
        const FolderCache atlas = row(u"atlas"_qs);
        fixture.store().setCachedFolders({atlas, row(u"borealis"_qs)});
        MirevoSenders senders(fixture.store());
        senders.setPeers(&quietPeers);
        senders.open(atlas.id);
        QVERIFY(senders.current());
        MirevoSender* first = senders.current();
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"tool:mirevo"_qs));
        // The edited title marks this sender: if open() built a new one instead of reusing the
        // old, the draft would come back without it.
        first->editDraft([](MirevoDraft& draft) { draft.title = u"Kept"_qs; });
        // Selecting the project's own route leaves the tool page without calling close(), which is
        // what separates this case from the closing test below.
        fixture.store().setMainSelection(MainRoute::ofProject(atlas.id));
        senders.open(atlas.id);
        QCOMPARE(senders.current(), first);
        QCOMPARE(senders.current()->draft().title, u"Kept"_qs);
    }

    // The menu goes through openIdeaSender, which knows only the store, so it depends on an
    // IdeaSender having been provided to that store's read model. The same call returns false
    // before the opener is provided and true after it.
    void theProjectMenuReachesTheSender()
    {
        test::StoreFixture fixture;
        const FolderCache atlas = row(u"atlas"_qs);
        fixture.store().setCachedFolders({atlas});
        MirevoSenders senders(fixture.store());
        senders.setPeers(&quietPeers);
        QVERIFY(!openIdeaSender(fixture.store(), atlas.id));
        ProjectReadModel::forOwners(fixture.store()).provide<IdeaSender>(&senders.opener());
        QVERIFY(openIdeaSender(fixture.store(), atlas.id));
        // of() looks a sender up by project id, whether or not it is the current one.
        QVERIFY(senders.of(atlas.id));
    }

    // Without an address of its own in the record, the idea's link is the project's repository
    // in the GitHub inventory, and only while that repository is public.
    void theLinkFallsBackToAPublicRepositorysAddress_data()
    {
        QTest::addColumn<std::optional<QString>>("landingUrl"); // the record's own; none: no field
        QTest::addColumn<std::optional<QString>>("githubUrl"); // the steering row's
        QTest::addColumn<bool>("isPrivate");
        QTest::addColumn<QString>("link");
        const QString shown = u"https://github.com/fenno/Atlas"_qs;
        const std::optional<QString> none;
        // The remote's slug FENNO/atlas has to match the inventory's fenno/Atlas regardless of
        // case. The expected link is the inventory's address in its own spelling, not the remote
        // rewritten.
        QTest::newRow("public, found by the slug in another case")
            << none << std::optional(u"git@github.com:FENNO/atlas.git"_qs) << false << shown;
        QTest::newRow("public, found by the name") << none << none << false << shown;
        // The private flag goes to the Atlas repository only. Were the name tried first, atlas
        // would find that private one and the link would be empty; the slug leads to the public
        // borealis instead.
        QTest::newRow("the slug wins over the name") << none << std::optional(u"https://github.com/fenno/borealis"_qs)
                                                     << true << u"https://github.com/fenno/borealis"_qs;
        QTest::newRow("private") << none << std::optional(u"https://github.com/fenno/atlas"_qs) << true << QString();
        QTest::newRow("private, found by the name") << none << none << true << QString();
        QTest::newRow("the record's own address wins")
            << std::optional(u"https://atlas.example"_qs) << none << false << u"https://atlas.example"_qs;
        // An optional holding an empty string is still set, so the test writes a record with an
        // empty address, and no fallback to the inventory may follow.
        QTest::newRow("the record's empty address wins too") << std::optional(QString()) << none << false << QString();
    }
    void theLinkFallsBackToAPublicRepositorysAddress()
    {
        QFETCH(std::optional<QString>, landingUrl);
        QFETCH(std::optional<QString>, githubUrl);
        QFETCH(bool, isPrivate);
        QFETCH(QString, link);
        test::StoreFixture fixture;
        FolderCache atlas = row(u"atlas"_qs);
        // Tests whether the optional is set, not whether it has text; without a value the row
        // keeps no record at all.
        if (landingUrl) {
            atlas.data = WibbeltData{};
            atlas.data->landingUrl = landingUrl;
        }
        fixture.store().setCachedFolders({atlas});
        SteeringItem steering;
        steering.id = atlas.id;
        steering.name = atlas.displayName;
        steering.path = atlas.path;
        steering.githubUrl = githubUrl;
        InventoryRepo other{u"borealis"_qs, u"fenno/borealis"_qs, u"https://github.com/fenno/borealis"_qs};
        InventoryRepo repo{u"Atlas"_qs, u"fenno/Atlas"_qs, u"https://github.com/fenno/Atlas"_qs};
        repo.isPrivate = isPrivate;
        const test::FixedSteering rows({steering}, QDateTime::currentDateTimeUtc(), {other, repo});
        ProjectReadModel::forOwners(fixture.store()).provide<SteeringReading>(&rows);
        ProjectReadModel::forOwners(fixture.store()).provide<ActivityReading>(&rows);
        // The read model is given the bare address of rows, so it must be cleared before rows goes
        // away. Locals are destroyed in reverse order: the senders declared below go first, then
        // this guard runs, then rows and the fixture.
        const auto detach = qScopeGuard([&fixture] {
            ProjectReadModel::forOwners(fixture.store()).provide<SteeringReading>(nullptr);
            ProjectReadModel::forOwners(fixture.store()).provide<ActivityReading>(nullptr);
        });
        MirevoSenders senders(fixture.store());
        senders.setPeers(&quietPeers);
        senders.open(atlas.id);
        QVERIFY(senders.current());
        QCOMPARE(senders.current()->link(), link);
    }

    void closingReturnsToTheProjectOnlyFromTheToolPage_data()
    {
        QTest::addColumn<bool>("onToolPage");
        QTest::newRow("on the tool page") << true;
        QTest::newRow("elsewhere") << false;
    }
    void closingReturnsToTheProjectOnlyFromTheToolPage()
    {
        QFETCH(bool, onToolPage);
        test::StoreFixture fixture;
        const FolderCache atlas = row(u"atlas"_qs);
        fixture.store().setCachedFolders({atlas});
        MirevoSenders senders(fixture.store());
        senders.setPeers(&quietPeers);
        senders.open(atlas.id);
        // A QPointer turns null when its object is deleted, which lets the last check watch the
        // sender go without touching freed memory.
        QPointer<MirevoSender> sender = senders.current();
        const QString elsewhere = MainRoute::of(RouteKind::Tool, u"brain"_qs);
        if (!onToolPage)
            fixture.store().setMainSelection(elsewhere);
        sender->close();
        QVERIFY(!senders.current());
        QVERIFY(!senders.of(atlas.id));
        // Closing on the tool page leads back to the project's route. From the brain tool the
        // selection stays where it is, since closing must not pull the user off another page.
        QCOMPARE(fixture.store().state().mainSelection,
                 std::optional(onToolPage ? MainRoute::ofProject(atlas.id) : elsewhere));
        QTRY_VERIFY(!sender); // gone once its work has let go
    }
};

TAVRIN_TEST(MirevoSendersTest)
#include "MirevoSendersTest.moc"
