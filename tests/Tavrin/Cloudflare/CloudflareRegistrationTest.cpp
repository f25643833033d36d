// The Cloudflare pages as one folder: the slice, the start step that reads the snapshot, the
// list with its badge, and the bridge's scan and keys, through the real helper.

#include "Tavrin/Cloudflare/Views/CloudflareViews.h"

#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Runs the bridge's snapshot readers in turn into one map. The map is a picture of the moment: a
// caller has to ask again after a scan or a start step to see new values.
QMap<QString, QString> keys(const MainRegistry& registry)
{
    QMap<QString, QString> snapshot;
    for (const auto& reader : registry.bridge().snapshotReaders())
        reader(snapshot, QDateTime::currentDateTimeUtc());
    return snapshot;
}

// Runs the named bridge action without arguments and waits for its coroutine to end, so the result
// is final when a test looks at it.
ActionResult runAction(CloudflareRig& rig, const MainRegistry& registry, const QString& name)
{
    const auto& action = registry.bridge().actions().at(name);
    return rig.await(action.run({}));
}

} // namespace

class CloudflareRegistrationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registersSliceListStartStepAndBridge()
    {
        CloudflareRig rig;
        rig.scan(); // the file an earlier run of the application left
        MainRegistry registry(rig.fixture.store());
        registerCloudflareViews(registry);
        auto* cloudflare = rig.fixture.store().findSlice<CloudflareStore>();
        QVERIFY(cloudflare);
        cloudflare->setPlaces([&rig] { return rig.places; });
        // The slice found in the registry is a different object from rig.cloudflare, which has
        // just scanned. The two share the snapshot file, so an empty slice here shows that
        // registering alone does not read it.
        QVERIFY(!cloudflare->snapshot());
        // value() gives an empty string for a key that is absent, so these two lines also prove
        // that the keys are written before a snapshot is held.
        QCOMPARE(keys(registry).value(QStringLiteral("cloudflare.source")), "-");
        QCOMPARE(keys(registry).value(QStringLiteral("cloudflare.zones")), "0");

        registry.steps().runStart();
        QVERIFY(cloudflare->snapshot());
        const QMap<QString, QString> read = keys(registry);
        // The rig's default account has two zones, the shop and the other one, and one worker row,
        // "api".
        QCOMPARE(read.value(QStringLiteral("cloudflare.zones")), "2");
        QCOMPARE(read.value(QStringLiteral("cloudflare.workers")), "1");
        QCOMPARE(read.value(QStringLiteral("cloudflare.source")), "verwahrix");
        QStringList titles;
        for (const auto& finding : cloudflare->findings())
            titles << finding.title;
        // Without this check the comparison below would also pass with no findings at all, empty
        // text against empty text.
        QVERIFY(!titles.isEmpty());
        QCOMPARE(read.value(QStringLiteral("cloudflare.findings")), titles.join(QStringLiteral(" | ")));

        QVERIFY(registry.pages().has(RouteKind::CloudflareZone));
        QVERIFY(registry.pages().has(RouteKind::CloudflareWorker));
        QCOMPARE(registry.bridge().actions().at(QStringLiteral("cloudflareScan")).actionClass, ActionClass::reads);
        const ListText text = registry.lists().text(MainList::Cloudflare, QDateTime::currentDateTimeUtc());
        QVERIFY(text.badge);
        QCOMPARE(text.badge->text, QString::number(cloudflare->findings().size()));
    }

    void cloudflareScanAnswers_data()
    {
        QTest::addColumn<bool>("earlierSnapshot");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message"); // %1: the findings
        // The number of findings is filled in at run time, so the row does not depend on how many
        // findings the rig's zones give.
        QTest::newRow("scan") << false << false << true << "2 zones, %1 findings";
        QTest::newRow("failed, nothing held") << false << true << false << "Cloudflare answers 403: Injected failure";
        // The same failure counts as a success once a snapshot is held, while the message still
        // carries the error.
        QTest::newRow("failed, earlier snapshot held")
            << true << true << true << "Cloudflare answers 403: Injected failure";
    }
    void cloudflareScanAnswers()
    {
        QFETCH(bool, earlierSnapshot);
        QFETCH(bool, fails);
        QFETCH(bool, success);
        QFETCH(QString, message);
        CloudflareRig rig;
        MainRegistry registry(rig.fixture.store());
        registerCloudflareViews(registry);
        auto* cloudflare = rig.fixture.store().findSlice<CloudflareStore>();
        cloudflare->setPlaces([&rig] { return rig.places; });
        if (earlierSnapshot)
            QVERIFY(runAction(rig, registry, QStringLiteral("cloudflareScan")).success);
        // Set after the earlier scan, which has to succeed for the slice to hold something.
        if (fails)
            rig.fake.fail(QStringLiteral("/zones?"), 403);
        // In the last row this scan follows the first at once, when an unforced one would be
        // skipped as too early. The expected error therefore also shows that the action forces its
        // scan.
        const ActionResult result = runAction(rig, registry, QStringLiteral("cloudflareScan"));
        QCOMPARE(result.success, success);
        QCOMPARE(result.message, message.arg(cloudflare->findings().size()));
    }
};

TAVRIN_TEST(CloudflareRegistrationTest)
#include "CloudflareRegistrationTest.moc"
