#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

// The Sessions list is the usage's rows with the doorman's sidebar place, subtitle and actions,
// whichever of the two registers first.
class SessionsEntryTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothPartsInEitherOrder_data()
    {
        QTest::addColumn<bool>("usageFirst");
        QTest::newRow("the usage first, as the application does") << true;
        QTest::newRow("the doorman first") << false;
    }

    void bothPartsInEitherOrder()
    {
        QFETCH(bool, usageFirst);
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        fixture.store().attach<DoormanStore>(DoormanPeers{});
        MainRegistry registry(fixture.store());
        const PageClock clock = [&store = fixture.store()] { return store.now(); };
        if (usageFirst)
            registerUsageViews(registry, clock);
        registerDoormanViews(registry);
        if (!usageFirst)
            registerUsageViews(registry, clock);
        const MainListEntry* sessions = registry.lists().entry(MainList::Sessions);
        QVERIFY(sessions);
        QCOMPARE(sessions->section, std::optional(SidebarSection::Today)); // the doorman's
        QVERIFY(sessions->text); // the doorman's badge and subtitle
        QVERIFY(sessions->widget && sessions->rowCount && sessions->shown); // the usage's
        QVERIFY(!sessions->emptyLine); // the list says so itself
    }
};

TAVRIN_TEST(SessionsEntryTest)
#include "SessionsEntryTest.moc"
