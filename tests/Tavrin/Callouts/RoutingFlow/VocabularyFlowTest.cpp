#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The prompts the fake Claude Code was given, in call order.
QStringList vocabularyPrompts(const QString& script)
{
    QStringList prompts;
    for (const QByteArray& line : test::readFile(script + u"/calls.jsonl"_qs).split('\n')) {
        const QString prompt = QJsonDocument::fromJson(line).object().value(u"stdin"_qs).toString();
        if (prompt.startsWith(u"For each project below"_qs))
            prompts << prompt;
    }
    return prompts;
}

} // namespace

// The project vocabulary on the real program's test bundle: the bridge starts a build, the fake
// Claude Code answers for both projects, the snapshot counts them, a plain start then asks
// nothing more, and a forced one asks again.
class VocabularyFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen); }
    void cleanup() { m_flow->reset(); }

    void theBridgeBuildsTheVocabulary()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs, u"borealis"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QString answer = u"{\"P1\": {\"aliases\": [\"atlas map\"], \"tags\": [\"maps\"]}, "
                               u"\"P2\": {\"aliases\": [\"north light\"], \"tags\": []}}"_qs;
        test::writeFile(app.claudeScript() + u"/default.jsonl"_qs, test::claudeResultLine(answer, u"vocab-1"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(app.snapshot().value(u"para.vocab"_qs), u"0"_qs);

        const ActionResult started = app.action(u"vocabBuild"_qs);
        QVERIFY2(started.success, qPrintable(started.message));
        QCOMPARE(started.message, u"vocabulary build started"_qs);
        QVERIFY2(app.waitForState(u"para.vocab"_qs, [](const QString& value) { return value == u"2"_qs; }),
                 qPrintable(app.lastState(u"para.vocab"_qs)));
        QVERIFY(app.waitForState(u"para.vocabProgress"_qs, [](const QString& value) { return value == u"-"_qs; }));
        QVERIFY(app.waitForState(u"status"_qs,
                                 [](const QString& value) { return value == u"📚 Project vocabulary: 2 projects"_qs; }));
        QStringList prompts = vocabularyPrompts(app.claudeScript());
        QCOMPARE(prompts.size(), 1);
        QVERIFY(prompts.at(0).contains(u"### P1: atlas\n"_qs) && prompts.at(0).contains(u"### P2: borealis\n"_qs));

        // Every project has vocabulary now: a plain start asks nothing, a forced build asks again.
        QVERIFY(app.action(u"vocabBuild"_qs).success);
        QVERIFY(app.action(u"vocabBuild"_qs, {{u"force"_qs, u"1"_qs}}).success);
        QTRY_COMPARE_WITH_TIMEOUT(vocabularyPrompts(app.claudeScript()).size(), 2, 20000);
        const ActionResult cancelled = app.action(u"vocabBuild"_qs, {{u"cancel"_qs, u"1"_qs}});
        QCOMPARE(cancelled.message, u"cancelled"_qs);
    }
};

TAVRIN_TEST(VocabularyFlowTest)

#include "VocabularyFlowTest.moc"
