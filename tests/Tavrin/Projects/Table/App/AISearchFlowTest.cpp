#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The search box above the project table.
bool searchBox(const UITopologyNode& node)
{
    return node.id.endsWith(u"/projectSearch#0"_qs);
}

// The answer the fake agent gives to the AI search's question alone: one project and why.
QByteArray searchAnswerRule(const QString& name, const QString& why)
{
    const QJsonObject hit{{u"name"_qs, name}, {u"warum"_qs, why}};
    const QJsonObject answer{{u"treffer"_qs, QJsonArray{hit}}};
    const QJsonObject rule{{u"stdinHas"_qs, u"for something they only vaguely remember"_qs},
                           {u"result"_qs, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))}};
    return QJsonDocument(QJsonArray{rule}).toJson();
}

} // namespace

// The project table's AI search in the real program: a description that no project's texts
// hold finds nothing by itself; "Search with AI" asks the agent, and the project it names
// shows with its reason and the status line says how many it found.
class AISearchFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void theAgentNamesTheProjectAVagueDescriptionMeans()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs, u"comet-shop"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QString why = u"Guides the ships home at night."_qs;
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, searchAnswerRule(u"beacon"_qs, why));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"list"_qs).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, [](const QString& v) { return v == u"table"_qs; }));

        const auto search = app.waitForNode(searchBox);
        QVERIFY2(search, "no search box");
        QVERIFY(app.click(*search));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"40"_qs, u"lighthouse"_qs}));
        const auto ask = app.waitForNode(test::labelled(u"button"_qs, u"Search with AI"_qs));
        QVERIFY2(ask, "no Search with AI button");
        QVERIFY(app.click(*ask));

        QVERIFY2(app.waitForState(
                     u"status"_qs, [](const QString& v) { return v.contains(u"The AI found 1 for “lighthouse”"_qs); },
                     30000),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(app.waitForNode(test::labelled(u"text"_qs, why)), "the hit's reason is not shown");
        QVERIFY(!m_flow->screenshot(u"AISearch-flow-hit"_qs).isNull());
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AISearchFlowTest)
#include "AISearchFlowTest.moc"
