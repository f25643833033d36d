#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/Tavrin/Store/StoreFixture.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

class CalloutStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSliceActsOnTheStoresDatabase()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().installCallouts(database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        QCOMPARE(&fixture.store().slice<CalloutStore>(), &callouts);
        QCOMPARE(callouts.actions().findStore(), database);
    }

    void aChangeOfTheCachedCalloutsIsSignalled()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        QSignalSpy changed(&callouts, &CalloutStore::calloutsChanged);
        fixture.store().setStatusMessage(QStringLiteral("something else"));
        QCOMPARE(changed.count(), 0);
        Find find;
        find.id = QUuid::createUuid();
        find.rawValue = QStringLiteral("a thought");
        fixture.store().set(&StoreState::cachedFinds, std::vector<Find>{find});
        QCOMPARE(changed.count(), 1);
    }
};

TAVRIN_TEST(CalloutStoreTest)
#include "CalloutStoreTest.moc"
