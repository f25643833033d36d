#include "Tavrin/Goals/GoalStore.h"
#include "tests/Tavrin/Store/StoreFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class GoalStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sliceIsReachedThroughTheStore()
    {
        test::StoreFixture fixture;
        GoalStore& attached = fixture.store().attach<GoalStore>();
        QCOMPARE(&fixture.store().slice<GoalStore>(), &attached);
        QCOMPARE(&attached.store(), &fixture.store());
    }
};

TAVRIN_TEST(GoalStoreTest)
#include "GoalStoreTest.moc"
