/*
 * Follows one reading through the life of a WebPageStore: the read model finds none before the
 * store exists, one while it lives and none after. In between, the pointer found once gives the
 * address of each later set.
 */
#include "Tavrin/WebPage/WebPageStore.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/WebPageReading.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

// What the other features read of the web page: the address it shows, while its slice lives.
class WebPageStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theAddressIsReadThroughTheReadModelWhileThePageLives()
    {
        test::StoreFixture fixture;
        QVERIFY(!ProjectReadModel::find<WebPageReading>(fixture.store()));
        {
            // The inner block ends the store's life before the last check; the reading must not be
            // used beyond it.
            WebPageStore page(fixture.store());
            const WebPageReading* reading = ProjectReadModel::find<WebPageReading>(fixture.store());
            QVERIFY(reading);
            QCOMPARE(reading->address(), std::nullopt);
            const QUrl room(QStringLiteral("http://127.0.0.1:8080/room"));
            page.set(room, QStringLiteral("Control room"));
            QCOMPARE(reading->address(), std::optional(room));
            // Clearing the address brings back the state a new store starts in.
            page.set(std::nullopt, QString());
            QCOMPARE(reading->address(), std::nullopt);
        }
        QVERIFY(!ProjectReadModel::find<WebPageReading>(fixture.store()));
    }
};

TAVRIN_TEST(WebPageStoreTest)
#include "WebPageStoreTest.moc"
