/*
 * Checks that registering the menu bar's views adds the mascot's mood to the automation snapshot.
 * The test runs the registered readers by hand, before and after a project enters the store.
 */
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MenuBar/Views/MenuBarViews.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;

// The feature's registration alone: the mascot's mood in the automation snapshot, read from the
// store at each snapshot.
class MenuBarRegistrationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSnapshotCarriesTheMascotsMood()
    {
        test::StoreFixture fixture;
        fixture.store().attach<SteeringStore>();
        MainRegistry registry(fixture.store());
        registerMenuBarViews(registry);
        // Starts from an empty map on each call, so nothing from an earlier snapshot can remain.
        const auto mood = [&registry] {
            QMap<QString, QString> snapshot;
            for (const auto& reader : registry.bridge().snapshotReaders())
                reader(snapshot, QDateTime::currentDateTimeUtc());
            return snapshot;
        };
        // Comparing the whole map also shows that this registration adds no other key.
        QCOMPARE(mood(), (QMap<QString, QString>{{u"mascot.mood"_qs, u"rovivo-sleeping"_qs}}));
        // One undecided project wakes the mascot, with no new registration.
        fixture.store().setCachedFolders({test::absentProject(u"shop"_qs)});
        QCOMPARE(mood().value(u"mascot.mood"_qs), u"rovivo-waving"_qs);
    }
};

TAVRIN_TEST(MenuBarRegistrationTest)
#include "MenuBarRegistrationTest.moc"
