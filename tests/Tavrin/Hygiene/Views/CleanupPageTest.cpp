#include "Tavrin/Hygiene/Views/CleanupPage.h"

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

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
        fixture.store().changeConfig([&](WibbeltConfig& config) { config.watchedFolders = {{.path = watch}}; });
        const QString file = dir.filePath(u"cleanup.json"_qs);
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(file);
        const QString shop = watch + u"/shop"_qs;
        const CloudTrace fly{
            .provider = u"Fly.io"_qs, .detail = u"App"_qs, .ref = u"shop-api"_qs, .action = u"Delete"_qs};
        cleanup.add({.projectName = u"shop"_qs, .projectPath = shop, .traces = {fly}});

        CleanupPage outside(fixture.store(), cleanup, u"/etc/../"_qs + shop);
        QVERIFY(outside.list().rows().texts().isEmpty());

        CleanupPage page(fixture.store(), cleanup, shop);
        QCOMPARE(page.list().rows().texts().value(0), u"Fly.io: App"_qs);
        Q_EMIT page.list().actionChosen(u"Fly.io·shop-api"_qs, u"Done"_qs);
        QVERIFY(page.list().rows().texts().isEmpty());
        QVERIFY(cleanup.cleanupList().entries.empty());
        const CleanupList saved = CleanupList::load(file).list;
        QCOMPARE(saved.resolved->value(shop), QStringList{u"Fly.io·shop-api"_qs});
    }

    void aFailedSaveIsShown()
    {
        test::StoreFixture fixture;
        QTemporaryDir dir;
        test::writeFile(dir.filePath(u"file"_qs), "x"); // a file where the folder should be
        CleanupStore& cleanup = fixture.store().attach<CleanupStore>(dir.filePath(u"file/cleanup.json"_qs));
        cleanup.add({.projectName = u"shop"_qs,
                     .projectPath = u"/w/shop"_qs,
                     .traces = {{.provider = u"Expo"_qs, .detail = u"d"_qs, .action = u"a"_qs}}});
        QVERIFY2(fixture.store().state().statusMessage.startsWith(u"⚠️ Clean-up list not saved: "_qs),
                 qPrintable(fixture.store().state().statusMessage));
        QCOMPARE(cleanup.cleanupList().openCount(), 1); // kept in memory for the next save
    }
};

TAVRIN_TEST(CleanupPageTest)
#include "CleanupPageTest.moc"
