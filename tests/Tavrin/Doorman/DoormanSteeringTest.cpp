#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/NeighbourPeers.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Steering/SteeringStore.h"
#include "common/Dates.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

class DoormanSteeringTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The doorman on the real steering: the steering's name stems find the look-alike, and the
    // merge answer becomes the new project's steering decision.
    void mergeBecomesASteeringDecision()
    {
        test::StoreFixture fixture;
        const QString folder = fixture.repositories(QStringLiteral("w"),
                                                    {QStringLiteral("Foo-Bar"), QStringLiteral("app")});
        // A project is new by its folder's birth, which only the kernel stamps: the store's clock
        // is set a minute after it, and the first commits are dated then too.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/foobar 2")));
        const QDateTime born = QFileInfo(folder + QStringLiteral("/foobar 2")).birthTime().toUTC();
        QVERIFY(born.isValid());
        const QDateTime now = born.addSecs(60);
        fixture.store().setClock([now] { return now; });
        test::GitRepo(folder + QStringLiteral("/foobar 2"))
            .commit(QStringLiteral("a"), "a", QStringLiteral("start"), dates::toIso8601(born));
        test::GitRepo(folder + QStringLiteral("/App 2"))
            .commit(QStringLiteral("a"), "a", QStringLiteral("start"), dates::toIso8601(born));
        fixture.watch(folder);
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        DoormanStore& doorman = fixture.store().attach<DoormanStore>(neighbourPeers(fixture.store()));

        fixture.await(doorman.lookAlikes().check(true));
        // "App 2" and "app" share a stem of three letters only, and no words: no match.
        QCOMPARE(doorman.lookAlikes().matches().size(), 1U);
        const Doorman::Match match = doorman.lookAlikes().matches().front();
        QCOMPARE(match.newName, QStringLiteral("foobar 2"));
        QCOMPARE(match.otherName, QStringLiteral("Foo-Bar"));
        QCOMPARE(match.reason, QStringLiteral("same name"));
        QCOMPARE(match.score, 1.0);
        QCOMPARE(doorman.lookAlikes().checkedAt(), std::optional(now)); // on the store's clock

        fixture.await(doorman.lookAlikes().doormanMerge(match));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("foobar 2 → merge into Foo-Bar"));
        const auto& items = steering.rows().steeringItems();
        const auto row = std::find_if(items.begin(), items.end(),
                                      [&](const SteeringItem& item) { return item.id == match.newId; });
        QVERIFY(row != items.end());
        QVERIFY(row->decision);
        QCOMPARE(row->decision->verdict, PortfolioDecision::Verdict::Merge);
        QCOMPARE(row->decision->mergeInto, std::optional<QString>(QStringLiteral("Foo-Bar")));
        QVERIFY(doorman.lookAlikes().doormanOpen().empty());
        QCOMPARE(doorman.steeringLabel(match.newPath), std::optional<QString>(QStringLiteral("Merge")));
    }
};

TAVRIN_TEST(DoormanSteeringTest)
#include "DoormanSteeringTest.moc"
