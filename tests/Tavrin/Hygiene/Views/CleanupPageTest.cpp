/*
 * Drives the clean-up page and its store together, with a temporary folder for the saved list and
 * a fake Docker engine in place of the real one. A test adds an entry with its traces to the
 * store, opens the page for that project path and sends the list's action signal as a click would;
 * it then compares the rows, the store, the saved file and what is left in the fake engine. Watch
 * folders must be configured before a page is opened, since a path outside them shows no rows.
 * Docker removals run asynchronously and have to be awaited or polled.
 */
#include "Tavrin/Hygiene/Views/CleanupPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// A project's clean-up page over the real slice: ticking its last trace off clears it, on screen
// and in the file; a path outside the watch folders shows nothing to act on; a save that fails
// says so on the status line.
class CleanupPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tickingOffClearsThePage()
    {
        test::StoreFixture fixture;
        QTemporaryDir dir;
        const QString watch = dir.filePath(u"code"_qs);
        // The page checks its path against these folders, so without this the project below would
        // show no rows even though the store has its entry.
        fixture.store().changeConfig([&](WibbeltConfig& config) { config.watchedFolders = {{.path = watch}}; });
        const QString file = dir.filePath(u"cleanup.json"_qs);
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(file);
        const QString shop = watch + u"/shop"_qs;
        const CloudTrace fly{
            .provider = u"Fly.io"_qs, .detail = u"App"_qs, .ref = u"shop-api"_qs, .action = u"Delete"_qs};
        cleanup.add({.projectName = u"shop"_qs, .projectPath = shop, .traces = {fly}});

        // Resolved, this path leads to the same folder as shop, which has an entry. The page still
        // stays empty, because the path is judged as written and ".." is not accepted.
        CleanupPage outside(fixture.store(), cleanup, u"/etc/../"_qs + shop);
        QVERIFY(outside.list().rows().texts().isEmpty());

        CleanupPage page(fixture.store(), cleanup, shop);
        QCOMPARE(page.list().rows().texts().value(0), u"Fly.io: App"_qs);
        // The row's key is the trace's id, here provider and ref joined as "Fly.io·shop-api". The
        // signal carries that key and the button's caption, and the caption picks the action, so
        // renaming a button affects this line too.
        Q_EMIT page.list().actionChosen(u"Fly.io·shop-api"_qs, u"Done"_qs);
        QVERIFY(page.list().rows().texts().isEmpty());
        // With its last trace gone the entry itself goes, so no project is left behind with an
        // empty list.
        QVERIFY(cleanup.cleanupList().entries.empty());
        // Reads the file back instead of asking the store, which proves the change was saved. The
        // ticked-off id stays on record under the project's path.
        const CleanupList saved = CleanupList::load(file).list;
        QCOMPARE(saved.resolved->value(shop), QStringList{u"Fly.io·shop-api"_qs});
    }

    // "Remove…" asks first; only a confirmed removal reaches Docker, and a trace whose
    // containers and volumes all went is ticked off the list.
    void dockerLeftoversGoAfterTheQuestion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void dockerLeftoversGoAfterTheQuestion()
    {
        QFETCH(bool, confirm);
        test::StoreFixture fixture;
        QTemporaryDir dir;
        const QString watch = dir.filePath(u"code"_qs);
        const QString shop = watch + u"/shop"_qs;
        test::writeFile(shop + u"/compose.yaml"_qs, "services: {}\n");
        fixture.store().changeConfig([&](WibbeltConfig& config) { config.watchedFolders = {{.path = watch}}; });
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(dir.filePath(u"cleanup.json"_qs));
        test::FakeDockerEngine docker;
        // Container and volume belong to the same compose project, so the scan further down
        // combines them into a single trace. They have to exist before dockerTraces() runs,
        // because the trace is built from what the engine holds then.
        docker.addComposeContainer(u"shop-web-1"_qs, u"shop"_qs, shop);
        docker.addVolume(u"shop_db"_qs, u"com.docker.compose.project"_qs, u"shop"_qs);
        cleanup.add({.projectName = u"shop"_qs, .projectPath = shop, .traces = CloudTraceScanner::dockerTraces(shop)});
        QCOMPARE(cleanup.entry(shop)->traces.size(), std::size_t(1));
        const QString id = cleanup.entry(shop)->traces.front().id();

        CleanupPage page(fixture.store(), cleanup, shop);
        Q_EMIT page.list().actionChosen(id, u"Remove…"_qs);
        // The question is created as a child of the page and without blocking, so the test can
        // look it up right after the signal and press one of its buttons.
        auto* question = page.findChild<Confirmation*>();
        QVERIFY(question);
        QCOMPARE(question->text(), u"Remove the Docker leftovers of “shop” permanently?"_qs);
        QCOMPARE(question->informativeText(), u"Containers: shop-web-1\nVolumes (data, no Trash): shop_db"_qs);
        (confirm ? question->confirmButton() : question->cancelButton()).click();
        // The removal goes on after the click. Waiting for both conditions means that the run has
        // ended and that the trace was ticked off, which also removes the entry as it was the last
        // one.
        if (confirm)
            QTRY_VERIFY(!cleanup.dockerRemovalRunning(id) && !cleanup.entry(shop));
        // After a cancel there is no condition to wait for, so pending events get a turn before
        // the engine is checked for untouched objects.
        QCoreApplication::processEvents();
        QCOMPARE(docker.containers(), confirm ? QStringList{} : QStringList{u"shop-web-1"_qs});
        QCOMPARE(docker.volumes(), confirm ? QStringList{} : QStringList{u"shop_db"_qs});
        QCOMPARE(page.list().rows().texts().isEmpty(), confirm);
    }

    // A second removal of a trace while the first runs is turned away, and someone else's
    // project is never touched.
    void dockerRemovalRunsOnceAndNeverForSomeoneElse()
    {
        test::StoreFixture fixture;
        QTemporaryDir dir;
        const QString shop = dir.filePath(u"shop"_qs);
        const QString theirs = dir.filePath(u"theirs"_qs);
        test::writeFile(shop + u"/compose.yaml"_qs, "services: {}\n");
        test::writeFile(theirs + u"/compose.yaml"_qs, "services: {}\n");
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(dir.filePath(u"cleanup.json"_qs));
        test::FakeDockerEngine docker;
        docker.addComposeContainer(u"shop-web-1"_qs, u"shop"_qs, shop);
        docker.addComposeContainer(u"theirs-web-1"_qs, u"theirs"_qs, theirs);
        cleanup.add({.projectName = u"shop"_qs, .projectPath = shop, .traces = CloudTraceScanner::dockerTraces(shop)});
        cleanup.add({.projectName = u"theirs"_qs,
                     .projectPath = theirs,
                     .foreign = true,
                     .traces = CloudTraceScanner::dockerTraces(theirs)});
        const QString id = cleanup.entry(shop)->traces.front().id();
        // Counts the engine calls whose first argument is "rm", which is how Docker removes
        // containers; removing a volume starts with "volume" and would not be counted.
        const auto removals = [&] {
            return std::ranges::count_if(docker.calls(),
                                         [](const QStringList& call) { return call.value(0) == u"rm"; });
        };

        // A QCoro task starts running when it is called, up to its first suspension. That is why
        // the trace already counts as running on the next line although nothing has been awaited
        // yet.
        QCoro::Task<> first = cleanup.removeDockerTrace(shop, id);
        QVERIFY(cleanup.dockerRemovalRunning(id));
        // Has to come before the first task is awaited: once that one is done, the trace is gone
        // and this call would no longer meet a running removal.
        fixture.await(cleanup.removeDockerTrace(shop, id));
        fixture.await(std::move(first));
        QCOMPARE(removals(), 1);
        QCOMPARE(fixture.store().state().statusLine(), u"Docker: 1 container removed"_qs);
        QVERIFY(!cleanup.entry(shop));

        // The entry is marked foreign, so even a direct call to the store, with no page in
        // between, leaves the container alone and the number of "rm" calls at 1.
        fixture.await(cleanup.removeDockerTrace(theirs, cleanup.entry(theirs)->traces.front().id()));
        QCOMPARE(docker.containers(), QStringList{u"theirs-web-1"_qs});
        QCOMPARE(removals(), 1);
    }

    void aFailedSaveIsShown()
    {
        test::StoreFixture fixture;
        QTemporaryDir dir;
        test::writeFile(dir.filePath(u"file"_qs), "x"); // a file where the folder should be
        // The parent of this path is the plain file written above, so the folder cannot be created
        // and the save that add() triggers must fail.
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(dir.filePath(u"file/cleanup.json"_qs));
        cleanup.add({.projectName = u"shop"_qs,
                     .projectPath = u"/w/shop"_qs,
                     .traces = {{.provider = u"Expo"_qs, .detail = u"d"_qs, .action = u"a"_qs}}});
        // Compares the beginning alone, since the reason that follows depends on the system.
        QVERIFY2(fixture.store().state().statusLine().startsWith(u"⚠️ Clean-up list not saved: "_qs),
                 qPrintable(fixture.store().state().statusLine()));
        QCOMPARE(cleanup.cleanupList().openCount(), 1); // kept in memory for the next save
    }
};

TAVRIN_TEST(CleanupPageTest)
#include "CleanupPageTest.moc"
