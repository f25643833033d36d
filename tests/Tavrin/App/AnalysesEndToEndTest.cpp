#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The most runs of the fake tool that were under way at the same moment.
int mostAtOnce(const QByteArray& spans)
{
    std::vector<std::pair<double, int>> edges; // time, +1 start / -1 end (ends first at a tie)
    for (const QByteArray& line : spans.split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject span = QJsonDocument::fromJson(line).object();
        edges.emplace_back(span.value(u"start"_qs).toDouble(), 1);
        edges.emplace_back(span.value(u"end"_qs).toDouble(), -1);
    }
    std::sort(edges.begin(), edges.end());
    int running = 0;
    int most = 0;
    for (const auto& [time, step] : edges)
        most = std::max(most, running += step);
    return most;
}

} // namespace

// The real program through its automation bridge, five repositories in the watch folder and the
// fake Claude Code slowed down so that its runs overlap: a deep batch of the first project, the
// same batch unforced (nothing left to do), then all five forced, at most three at once.
class AnalysesEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen); }

    void theProgramAnalysesOneProjectThenABatchOfFive()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"borealis"_qs, u"comet"_qs, u"delta"_qs, u"eos"_qs};
        RunningApp& app = m_flow->prepare(options);
        test::writeFile(app.claudeScript() + u"/default.sleep"_qs, "2.0"); // long enough to overlap under load
        QVERIFY2(app.start(), qPrintable(app.error()));

        // A list naming a project that is not there runs nothing.
        const ActionResult unknown = app.action(u"deepBatch"_qs, {{u"projects"_qs, u"atlas,nowhere"_qs}});
        QVERIFY(!unknown.success);
        QCOMPARE(unknown.message, u"project not found: nowhere"_qs);

        const ActionResult first = app.action(u"deepBatch"_qs, {{u"projects"_qs, u"atlas"_qs}});
        QVERIFY2(first.success, qPrintable(first.message));
        QCOMPARE(first.message, u"✅ Deep analysis done: 1 projects"_qs);
        QVERIFY2(app.snapshot().value(u"project.atlas"_qs).contains(u"tier=Tief"_qs),
                 qPrintable(app.lastState(u"project.atlas"_qs)));
        const ActionResult rerun = app.action(u"deepBatch"_qs, {{u"projects"_qs, u"atlas"_qs}});
        QVERIFY2(rerun.success, qPrintable(rerun.message));
        QCOMPARE(rerun.message, u"✅ All 1 deep analyses up to date"_qs);
        const ActionResult batch = app.action(u"deepBatch"_qs, {{u"force"_qs, u"1"_qs}});
        QVERIFY2(batch.success, qPrintable(batch.message));
        QCOMPARE(batch.message, u"✅ Deep analysis done: 5 projects"_qs);

        const QMap<QString, QString> state = app.snapshot();
        for (const QString& name : options.repositories) {
            QVERIFY2(state.value(u"project."_qs + name).contains(u"score=72 tier=Tief"_qs),
                     qPrintable(state.value(u"project."_qs + name)));
            const auto record = FolderCache::decodeRecord(
                test::readFile(ProjectScanner::recordPath(app.projectPath(name))));
            QVERIFY(record && record->report && record->report->roadmap);
            QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(72));
            QVERIFY(record->scan && record->scan->fast && record->scan->deep);
        }
        // One run for the first batch, none for the rerun, five for the forced one: three at once.
        const QByteArray spans = test::readFile(app.claudeScript() + u"/spans.jsonl"_qs);
        QCOMPARE(spans.count('\n'), 6);
        QCOMPARE(mostAtOnce(spans), 3);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(AnalysesEndToEndTest)

#include "AnalysesEndToEndTest.moc"
