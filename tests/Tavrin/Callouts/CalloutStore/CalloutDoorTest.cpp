#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/HandedCallouts.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::StoreFixture;

// The door through which the features that write callouts reach the callouts' requests: it hands
// out only what it is open on, and never requests whose slice has gone.
class CalloutDoorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDoorHandsOutOnlyWhatItIsOpenOn_data()
    {
        QTest::addColumn<bool>("attached"); // the door is a slice of the store
        QTest::addColumn<QString>("openOn"); // "", "slice" or "others"
        QTest::addColumn<bool>("sliceGoes"); // the callouts' slice is destroyed before the look
        QTest::addColumn<QString>("expected"); // "", "slice" or "others"

        QTest::newRow("no door") << false << QString() << false << QString();
        QTest::newRow("a door never opened") << true << QString() << false << QString();
        QTest::newRow("open on the slice") << true << u"slice"_qs << false << u"slice"_qs;
        QTest::newRow("the slice went: closed") << true << u"slice"_qs << true << QString();
        QTest::newRow("open on other requests") << true << u"others"_qs << false << u"others"_qs;
        QTest::newRow("the slice went, the others stay") << true << u"others"_qs << true << u"others"_qs;
    }
    void theDoorHandsOutOnlyWhatItIsOpenOn()
    {
        QFETCH(bool, attached);
        QFETCH(QString, openOn);
        QFETCH(bool, sliceGoes);
        QFETCH(QString, expected);
        StoreFixture fixture;
        test::HandedCallouts others;
        // Made by the test, so that it can go before the store does.
        auto callouts = std::make_unique<CalloutStore>(fixture.store());
        CalloutRequests* const slice = callouts.get();
        if (attached) {
            CalloutDoor& door = fixture.store().attach<CalloutDoor>();
            if (openOn == u"slice"_qs)
                door.open(slice);
            else if (openOn == u"others"_qs)
                door.open(&others);
        }
        if (sliceGoes)
            callouts.reset();
        CalloutRequests* const handed = CalloutDoor::requests(fixture.store());
        if (expected == u"slice"_qs)
            QCOMPARE(handed, slice);
        else if (expected == u"others"_qs)
            QCOMPARE(handed, static_cast<CalloutRequests*>(&others));
        else
            QVERIFY(!handed);
    }

    // What goes in through the door is the slice's: its list, and the read model's reading of it.
    void aCalloutHandedInThroughTheDoorIsInTheSlicesList()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attach<CalloutStore>();
        callouts.installCallouts(std::make_shared<FindStore>(QDir(fixture.root()).filePath(u"finds.db"_qs)),
                                 [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC); });
        fixture.store().attach<CalloutDoor>().open(&callouts);
        CalloutRequests* requests = CalloutDoor::requests(fixture.store());
        QVERIFY(requests);
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
        find.rawValue = u"a mail made whole elsewhere"_qs;
        const std::optional<std::optional<QUuid>> stored = fixture.await(requests->capture().storeCallout(find));
        QCOMPARE(stored, std::optional(std::optional(find.id)));
        QCOMPARE(callouts.finds().size(), size_t(1));
        QCOMPARE(callouts.finds().front().rawValue, find.rawValue);
        QCOMPARE(requests->reading().list().finds().front().id, find.id);
    }
};

TAVRIN_TEST(CalloutDoorTest)
#include "CalloutDoorTest.moc"
