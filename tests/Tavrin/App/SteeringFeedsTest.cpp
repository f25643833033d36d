#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Lifecycle/ResonanceCache.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The fake gh lists these repositories of the account "me".
QJsonArray listInventory(const QJsonArray& nodes)
{
    QByteArray lines;
    for (const QJsonValue& node : nodes)
        lines += QJsonDocument(node.toObject()).toJson(QJsonDocument::Compact) + '\n';
    return {BridgeFlowFixture::ghAnswer({u"api"_qs, u"graphql"_qs, u"--paginate"_qs, u"-f"_qs, u"owner=me"_qs},
                                        QString::fromUtf8(lines))};
}

QJsonObject inventoryNode(const QString& name, bool fork)
{
    const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
    return {{u"name"_qs, name},
            {u"nameWithOwner"_qs, QString(u"me/"_qs + name)},
            {u"url"_qs, QString(u"https://github.com/me/"_qs + name)},
            {u"isFork"_qs, fork},
            {u"pushedAt"_qs, u"2026-12-01T10:00:00Z"_qs},
            {u"pullRequests"_qs, none},
            {u"issues"_qs, none}};
}

// The inventory listings the fake gh has answered so far.
qsizetype inventoryListings(const BridgeFlowFixture& flow)
{
    const QList<QStringList> calls = flow.ghCalls();
    return std::count_if(calls.begin(), calls.end(), [](const QStringList& args) {
        return args.contains(u"graphql"_qs) && args.contains(u"owner=me"_qs);
    });
}

} // namespace

// The facts other features hold reach the steering rows in the assembled program: the GitHub
// inventory that the daily check loads, and the resonance groups with their verdicts; and the
// resonance page groups the projects when it opens.
class SteeringFeedsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen); }

    void cleanup() { m_flow->reset(); }

    // The first pass of the daily check loads the inventory; a fork of the user's own account
    // is then the user's decision, the other project is untouched.
    void theDailyCheckHandsTheInventoryToSteering()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        m_flow->prepare(options);
        m_flow->scriptGh(listInventory({inventoryNode(u"atlas"_qs, true), inventoryNode(u"beacon"_qs, false)}));
        QVERIFY2(app().start(), qPrintable(app().error()));
        QVERIFY(app().waitForState(u"steering.beacon"_qs, test::valueHas(u"proposal="_qs)));
        QVERIFY(!app().lastState(u"steering.atlas"_qs).contains(u"Fork"_qs));

        // The first pass starts 20 s after launch.
        QVERIFY2(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"Fork — your decision"_qs), 60000),
                 qPrintable(app().lastState(u"steering.atlas"_qs)));
        QVERIFY(!app().lastState(u"steering.beacon"_qs).contains(u"Fork"_qs));
        QVERIFY(!app().snapshot().value(u"steering.beacon"_qs).contains(u"Someone else"_qs));
    }

    // A group of the last run, restored at launch, makes the copy a duplicate of the project its
    // verdict names (both long idle, the target itself is proposed to stop, and so the copy).
    void restoredResonancesReachSteering()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"atlas-copy"_qs};
        m_flow->prepare(options);
        ResonanceCache cache;
        ResonanceVerdict verdict{u"duplikat"_qs, u"The same tool twice"_qs, u"Merge"_qs, u"atlas"_qs};
        cache.entries.push_back(
            {{app().projectPath(u"atlas"_qs), app().projectPath(u"atlas-copy"_qs)}, u"duplikat"_qs, 0.9f, verdict});
        QDir().mkpath(QFileInfo(ResonanceCache::defaultPath()).path());
        test::writeFile(ResonanceCache::defaultPath(), QJsonDocument(cache.toJson()).toJson());
        QVERIFY2(app().start(), qPrintable(app().error()));

        QVERIFY2(app().waitForState(u"resonances"_qs, test::valueIs(u"1"_qs)),
                 qPrintable(app().lastState(u"resonances"_qs)));
        // Steering weighs a group once the projects' git facts are read.
        rate({u"atlas"_qs, u"atlas-copy"_qs});
        QVERIFY2(app().waitForState(u"steering.atlas-copy"_qs, test::valueHas(u"rule=duplicate"_qs)),
                 qPrintable(app().lastState(u"steering.atlas-copy"_qs)));
        QVERIFY(app().lastState(u"steering.atlas-copy"_qs).contains(u"why=Duplicate attempt of atlas"_qs));
        QVERIFY(!app().snapshot().value(u"steering.atlas"_qs).contains(u"duplicate"_qs, Qt::CaseInsensitive));
    }

    // Projects never grouped are grouped when the page opens (by word overlap: the fake agent's
    // answer is no grouping).
    void openingTheResonancePageGroupsTheProjects()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"atlas-copy"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        rate({u"atlas"_qs, u"atlas-copy"_qs});
        QCOMPARE(app().snapshot().value(u"resonances"_qs), u"0"_qs);

        QVERIFY(app().navigate(u"resonanzen"_qs).success);
        QVERIFY2(app().waitForState(u"resonances"_qs, test::valueIs(u"1"_qs), 30000),
                 qPrintable(app().lastState(u"resonances"_qs)));
        QVERIFY(app().navigate(u"resonanzCluster"_qs, {{u"index"_qs, u"0"_qs}}).success);
    }

    // The pages that show GitHub pushes reload a stale inventory when they come on screen, and
    // leave a fresh one alone.
    void openingAPageWithPushesRefreshesAStaleInventory_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("list");
        QTest::newRow("project table") << u"list"_qs << QString();
        QTest::newRow("work list") << u"main"_qs << u"arbeit"_qs;
    }

    void openingAPageWithPushesRefreshesAStaleInventory()
    {
        QFETCH(QString, route);
        QFETCH(QString, list);
        const QMap<QString, QString> parameters = list.isEmpty() ? QMap<QString, QString>()
                                                                 : QMap<QString, QString>{{u"list"_qs, list}};
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        m_flow->prepare(options);
        m_flow->scriptGh(listInventory({inventoryNode(u"atlas"_qs, true)}));
        QVERIFY2(app().start(), qPrintable(app().error()));
        QCOMPARE(inventoryListings(*m_flow), 0);

        QVERIFY(app().navigate(route, parameters).success);
        QVERIFY2(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"Fork — your decision"_qs), 15000),
                 qPrintable(app().lastState(u"steering.atlas"_qs)));
        QCOMPARE(inventoryListings(*m_flow), 1);

        // Away and back within the hour: the page asks again, and the inventory is fresh.
        const qint64 asked = app().snapshot().value(u"github.inventoryRequests"_qs).toLongLong();
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"unentschieden"_qs}}).success);
        QVERIFY(app().navigate(route, parameters).success);
        QVERIFY2(app().waitForState(u"github.inventoryRequests"_qs,
                                    [asked](const QString& value) { return value.toLongLong() > asked; }),
                 qPrintable(app().lastState(u"github.inventoryRequests"_qs)));
        // A read it started would have listed the repositories before it ends.
        QVERIFY(app().waitForState(u"github.inventoryLoading"_qs, test::valueIs(u"false"_qs)));
        QCOMPARE(inventoryListings(*m_flow), 1);
    }

private:
    // The fast pass through the fake agent, which also reads each project's git facts.
    void rate(const QStringList& names)
    {
        QVERIFY(app().action(u"triage"_qs).success);
        for (const QString& name : names)
            QVERIFY2(app().waitForState(u"project."_qs + name, test::valueHas(u"score=72 "_qs), 30000),
                     qPrintable(app().lastState(u"project."_qs + name)));
        QVERIFY(app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));
    }

    RunningApp& app() { return m_flow->app(); }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(SteeringFeedsTest)

#include "SteeringFeedsTest.moc"
