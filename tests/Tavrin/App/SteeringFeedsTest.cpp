#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Lifecycle/ResonanceCache.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

auto showsText(const QString& part)
{
    return [part](const QString& value) { return value.contains(part); };
}

// The fake gh lists these repositories of the account "me".
void listInventory(const RunningApp& app, const QJsonArray& nodes)
{
    QByteArray lines;
    for (const QJsonValue& node : nodes)
        lines += QJsonDocument(node.toObject()).toJson(QJsonDocument::Compact) + '\n';
    const QJsonObject rule{
        {u"prefix"_qs, QJsonArray{u"api"_qs, u"graphql"_qs, u"--paginate"_qs, u"-f"_qs, u"owner=me"_qs}},
        {u"stdout"_qs, QString::fromUtf8(lines)}};
    test::writeFile(app.ghScript() + u"/rules.json"_qs, QJsonDocument(QJsonArray{rule}).toJson());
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
qsizetype inventoryListings(const RunningApp& app)
{
    const QList<QByteArray> calls = test::readFile(app.ghScript() + u"/calls.jsonl"_qs).split('\n');
    return std::count_if(calls.begin(), calls.end(),
                         [](const QByteArray& call) { return call.contains("graphql") && call.contains("owner=me"); });
}

} // namespace

// The facts other features hold reach the steering rows in the assembled program: the GitHub
// inventory that the daily check loads, and the resonance groups with their verdicts; and the
// resonance page groups the projects when it opens.
class SteeringFeedsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }

    void cleanup()
    {
        m_app.reset();
        for (const char* entry : {"Portfolio", "fake-claude", "fake-gh", ".config", ".local", ".cache"})
            QDir(test::homeDir() + u'/' + QString::fromLatin1(entry)).removeRecursively();
    }

    // The first pass of the daily check loads the inventory; a fork of the user's own account
    // is then the user's decision, the other project is untouched.
    void theDailyCheckHandsTheInventoryToSteering()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        m_app = std::make_unique<RunningApp>(options);
        listInventory(*m_app, {inventoryNode(u"atlas"_qs, true), inventoryNode(u"beacon"_qs, false)});
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        QVERIFY(m_app->waitForState(u"steering.beacon"_qs, showsText(u"proposal="_qs)));
        QVERIFY(!m_app->lastState(u"steering.atlas"_qs).contains(u"Fork"_qs));

        // The first pass starts 20 s after launch.
        QVERIFY2(m_app->waitForState(u"steering.atlas"_qs, showsText(u"Fork — your decision"_qs), 60000),
                 qPrintable(m_app->lastState(u"steering.atlas"_qs)));
        QVERIFY(!m_app->lastState(u"steering.beacon"_qs).contains(u"Fork"_qs));
        QVERIFY(!m_app->snapshot().value(u"steering.beacon"_qs).contains(u"Someone else"_qs));
    }

    // A group of the last run, restored at launch, makes the copy a duplicate of the project its
    // verdict names (both long idle, the target itself is proposed to stop, and so the copy).
    void restoredResonancesReachSteering()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"atlas-copy"_qs};
        m_app = std::make_unique<RunningApp>(options);
        ResonanceCache cache;
        ResonanceVerdict verdict{u"duplikat"_qs, u"The same tool twice"_qs, u"Merge"_qs, u"atlas"_qs};
        cache.entries.push_back(
            {{m_app->projectPath(u"atlas"_qs), m_app->projectPath(u"atlas-copy"_qs)}, u"duplikat"_qs, 0.9f, verdict});
        QDir().mkpath(QFileInfo(ResonanceCache::defaultPath()).path());
        test::writeFile(ResonanceCache::defaultPath(), QJsonDocument(cache.toJson()).toJson());
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));

        QVERIFY2(m_app->waitForState(u"resonances"_qs, [](const QString& v) { return v == u"1"_qs; }),
                 qPrintable(m_app->lastState(u"resonances"_qs)));
        // Steering weighs a group once the projects' git facts are read.
        rate({u"atlas"_qs, u"atlas-copy"_qs});
        QVERIFY2(m_app->waitForState(u"steering.atlas-copy"_qs, showsText(u"rule=duplicate"_qs)),
                 qPrintable(m_app->lastState(u"steering.atlas-copy"_qs)));
        QVERIFY(m_app->lastState(u"steering.atlas-copy"_qs).contains(u"why=Duplicate attempt of atlas"_qs));
        QVERIFY(!m_app->snapshot().value(u"steering.atlas"_qs).contains(u"duplicate"_qs, Qt::CaseInsensitive));
    }

    // Projects never grouped are grouped when the page opens (by word overlap: the fake agent's
    // answer is no grouping).
    void openingTheResonancePageGroupsTheProjects()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"atlas-copy"_qs};
        m_app = std::make_unique<RunningApp>(options);
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        rate({u"atlas"_qs, u"atlas-copy"_qs});
        QCOMPARE(m_app->snapshot().value(u"resonances"_qs), u"0"_qs);

        QVERIFY(m_app->navigate(u"resonanzen"_qs).success);
        QVERIFY2(m_app->waitForState(
                     u"resonances"_qs, [](const QString& v) { return v == u"1"_qs; }, 30000),
                 qPrintable(m_app->lastState(u"resonances"_qs)));
        QVERIFY(m_app->navigate(u"resonanzCluster"_qs, {{u"index"_qs, u"0"_qs}}).success);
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
        m_app = std::make_unique<RunningApp>(options);
        listInventory(*m_app, {inventoryNode(u"atlas"_qs, true)});
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));
        QCOMPARE(inventoryListings(*m_app), 0);

        QVERIFY(m_app->navigate(route, parameters).success);
        QVERIFY2(m_app->waitForState(u"steering.atlas"_qs, showsText(u"Fork — your decision"_qs), 15000),
                 qPrintable(m_app->lastState(u"steering.atlas"_qs)));
        QCOMPARE(inventoryListings(*m_app), 1);

        // Away and back within the hour: the inventory is fresh.
        QVERIFY(m_app->navigate(u"main"_qs, {{u"list"_qs, u"unentschieden"_qs}}).success);
        QVERIFY(m_app->navigate(route, parameters).success);
        QTest::qWait(1500);
        QCOMPARE(inventoryListings(*m_app), 1);
    }

private:
    // The fast pass through the fake agent, which also reads each project's git facts.
    void rate(const QStringList& names)
    {
        QVERIFY(m_app->action(u"triage"_qs).success);
        for (const QString& name : names)
            QVERIFY2(m_app->waitForState(u"project."_qs + name, showsText(u"score=72 "_qs), 30000),
                     qPrintable(m_app->lastState(u"project."_qs + name)));
        QVERIFY(m_app->waitForState(u"scanning"_qs, [](const QString& v) { return v == u"false"_qs; }));
    }

    std::unique_ptr<RunningApp> m_app;
};

TAVRIN_TEST(SteeringFeedsTest)

#include "SteeringFeedsTest.moc"
