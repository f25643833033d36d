#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/OhneGitPage.h"
#include "Tavrin/Hygiene/Views/OhneGitRows.h"

#include "Tavrin/DesignKit/LinkButton.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The folders without a repository: found in every watch folder, listed by name over where they
// lie, and a folder's page that reads its date and opens only what lies in a watch folder.
class OhneGitTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows()
    {
        QVERIFY(OhneGitRows::rows({}, false, u"/home/u"_qs).empty()); // nothing until searched
        QCOMPARE(OhneGitRows::rows({}, true, u"/home/u"_qs).front().title, u"Every folder is a repo."_qs);
        const std::vector<ListRow> rows = OhneGitRows::rows({u"/home/u/code/notes"_qs, u"/home/u/loose"_qs}, true,
                                                            u"/home/u"_qs);
        QCOMPARE(rows[0].title, u"notes"_qs);
        QCOMPARE(rows[0].subtitle, u"~/code"_qs);
        QCOMPARE(rows[0].route, u"nogit:/home/u/code/notes"_qs);
        QCOMPARE(rows[1].subtitle, u"~"_qs);
        QVERIFY(OhneGitRows::when(std::nullopt, QDateTime::currentDateTimeUtc()).isEmpty());
    }

    void searchAndPage()
    {
        test::StoreFixture fixture;
        QTemporaryDir dir;
        const QString watch = dir.filePath(u"code"_qs);
        const QString repoWatch = dir.filePath(u"repo"_qs);
        test::GitRepo project(watch + u"/shop"_qs);
        test::writeFile(watch + u"/notes/todo.txt"_qs, "x\n");
        test::GitRepo whole(repoWatch); // a watch folder that is itself a repository adds nothing
        fixture.store().changeConfig([&](WibbeltConfig& config) {
            config.watchedFolders = {{.path = watch}, {.path = repoWatch, .enabled = false}};
        });
        HygienePeers peers;
        peers.home = dir.path();
        HygieneStore& hygiene = fixture.store().attach<HygieneStore>(peers);
        QCoro::waitFor(hygiene.searchFoldersWithoutGit());
        QVERIFY(hygiene.state().foldersSearched);
        QCOMPARE(hygiene.state().foldersWithoutGit, QStringList{watch + u"/notes"_qs});

        OhneGitPage page(fixture.store(), hygiene, watch + u"/notes"_qs);
        QVERIFY(page.when().isEmpty());
        page.show();
        QTRY_VERIFY(page.when().startsWith(u"changed "_qs));
        QVERIFY(page.showButton().isEnabled());
        OhneGitPage outside(fixture.store(), hygiene, watch + u"/../.."_qs);
        outside.show();
        QVERIFY(!outside.showButton().isEnabled());
        // A reading would run on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&outside));
        QVERIFY(outside.when().isEmpty()); // nothing is read for it
    }
};

TAVRIN_TEST(OhneGitTest)
#include "OhneGitTest.moc"
