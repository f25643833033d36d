// The zone page's reads and changes: each answer lands only on the zone it was asked for, also
// when the page moved on to another zone before a slow answer came back.

#include "Tavrin/Cloudflare/CloudflareZoneVisit.h"

#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

QJsonArray record(const QString& name)
{
    return QJsonArray{QJsonObject{{QStringLiteral("name"), name},
                                  {QStringLiteral("type"), QStringLiteral("A")},
                                  {QStringLiteral("content"), QStringLiteral("192.0.2.1")},
                                  {QStringLiteral("proxied"), true}}};
}

FakeCloudflareZone servingItsName(FakeCloudflareZone zone)
{
    zone.dns = record(zone.name);
    return zone;
}

// Each zone serves one record of its own name, so a state shows whose it is.
struct VisitRig {
    CloudflareRig rig{true, {servingItsName(shopZone()), servingItsName(otherZone())}};
    CloudflareZoneVisit visit{*rig.cloudflare};

    VisitRig()
    {
        rig.scan();
        // The shop zone answers a second late; the rest at once.
        rig.helperScript("[ \"$3\" = '" + shopZone().id.toUtf8() + "' ] && sleep 1\nexec '"
                         + CloudflareRig::helper().toUtf8() + "' \"$@\"\n");
    }
    // Waits until every run the visit started has answered, the late ones included.
    bool settle()
    {
        return QTest::qWaitFor([this] { return visit.unanswered() == 0; }, 10000);
    }
    QString stateOwner() const
    {
        return visit.state() && !visit.state()->records.empty() ? visit.state()->records.front().name : QString();
    }
};

} // namespace

class CloudflareZoneVisitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aVisitReadsItsZonesState()
    {
        VisitRig rig;
        rig.visit.show(otherZone().id);
        QTRY_COMPARE(rig.stateOwner(), otherZone().name);
        QCOMPARE(rig.visit.zone()->name, otherZone().name);
    }

    void lateAnswersForAnotherZoneAreDropped()
    {
        VisitRig rig;
        rig.visit.show(shopZone().id);
        rig.visit.loadPaths();
        QVERIFY(rig.visit.loading());
        rig.visit.show(otherZone().id);
        QVERIFY(!rig.visit.loading());
        QVERIFY(rig.settle());
        QCOMPARE(rig.stateOwner(), otherZone().name);
        QCOMPARE(rig.visit.paths(), std::nullopt);
        QVERIFY(!rig.visit.loading());
    }

    void aChangeAnswersOnlyOnItsZone()
    {
        VisitRig rig;
        rig.visit.show(shopZone().id);
        QTRY_COMPARE_WITH_TIMEOUT(rig.stateOwner(), shopZone().name, 5000);
        rig.visit.act(Cloudflare::Act::BotOn);
        QVERIFY(rig.visit.acting());
        rig.visit.show(otherZone().id);
        QVERIFY(rig.settle());
        QCOMPARE(rig.visit.actResult(), std::nullopt);
        QVERIFY(!rig.visit.acting());
        QCOMPARE(rig.stateOwner(), otherZone().name);
    }

    void aZoneNoLongerInTheAccountReadsNothing()
    {
        VisitRig rig;
        const qsizetype requests = rig.rig.fake.requests().size();
        rig.visit.show(QStringLiteral("00000000000000000000000000000000"));
        QCOMPARE(rig.visit.zone(), std::nullopt);
        rig.visit.act(Cloudflare::Act::BotOn);
        QVERIFY(!rig.visit.acting());
        // A run is counted as it starts: none was.
        QCOMPARE(rig.visit.unanswered(), 0);
        QCOMPARE(rig.rig.fake.requests().size(), requests);
    }
};

TAVRIN_TEST(CloudflareZoneVisitTest)
#include "CloudflareZoneVisitTest.moc"
