/*
 * Checks what registerBetaViews adds to a MainRegistry built on a store fixture. One case reads
 * the registry back: its navigation names and the values its snapshot readers write. The other two
 * set the store's mainList and then ask the kit, through onKit, which screen name its trail holds.
 * They differ in order: in one the service starts before the list is set, in the other after it,
 * so the path of a change and the path of a start are both covered.
 */
#include "Tavrin/Beta/Views/BetaViews.h"
#include "Tavrin/MainWindow/ScreenName.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "tests/Tavrin/Beta/BetaServiceFixture.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::betatest;

// What the beta testing registers: its routes, its keys and the screens it tells the running kit.
class BetaViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRoutesAndKeysAreRegistered()
    {
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        QuillonKitService service(Defaults(u"beta-views-test"_qs));
        registerBetaViews(registry, service);
        QVERIFY(registry.bridge().navigations().contains(u"feedback"_qs));
        QVERIFY(registry.bridge().navigations().contains(u"inbox"_qs));
        QMap<QString, QString> snapshot;
        // The readers all fill one map, so the lookups below don't depend on which reader supplies
        // which key. The service isn't started in this case, so these are the values without a
        // running kit.
        for (const auto& reader : registry.bridge().snapshotReaders())
            reader(snapshot, QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        QCOMPARE(snapshot.value(u"beta.feedback"_qs), u"closed"_qs);
        QCOMPARE(snapshot.value(u"beta.feedback.status"_qs), u"-"_qs);
        QCOMPARE(snapshot.value(u"beta.access"_qs), u"hidden"_qs);
    }

    // A new place of the main window reaches the running kit's trail as its screen name.
    void aNewScreenReachesTheKit()
    {
        ServiceUnderTest under;
        // The kit has to be running before the list is set; otherwise this case would test the
        // start and not the change.
        finish(under.service->start());
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerBetaViews(registry, *under.service);
        fixture.store().set(&StoreState::mainList, MainList::Alle);
        const QString expected = screenName::of(std::nullopt, MainList::Alle, ProjectTab::Overview);
        // The name reaches the kit asynchronously. QTRY_COMPARE evaluates the whole expression
        // again on each try, so the kit is asked anew until the names match or the time is up.
        QTRY_COMPARE(under.fixture.onKit([k = under.fixture.kit]() -> QCoro::Task<std::optional<QString>> {
            co_return k->reports().trail().currentScreenName();
        }),
                     std::optional(expected));
    }

    // The page the user is on when a kit starts reaches it, though no navigation came since.
    void aKitThatStartsLearnsThePageTheUserIsOn()
    {
        ServiceUnderTest under;
        test::StoreFixture fixture;
        MainRegistry registry(fixture.store());
        registerBetaViews(registry, *under.service);
        // Has to stay above start(): moved below it, this case would repeat the one before.
        fixture.store().set(&StoreState::mainList, MainList::Alle);
        finish(under.service->start());
        const QString expected = screenName::of(std::nullopt, MainList::Alle, ProjectTab::Overview);
        QTRY_COMPARE(under.fixture.onKit([k = under.fixture.kit]() -> QCoro::Task<std::optional<QString>> {
            co_return k->reports().trail().currentScreenName();
        }),
                     std::optional(expected));
    }
};

TAVRIN_TEST(BetaViewsTest)
#include "BetaViewsTest.moc"
