#include "ProgramWithFakeClaude.h"

#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "common/Locations.h"
#include "tests/support/AppLog.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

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

// The real program on a fresh HOME and a virtual display, five repositories in a watch folder and
// the fake Claude Code on the tool search path: the analyses' test drive analyses the first
// project, asks again unforced, then analyses all five as one batch.
class AnalysesEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theProgramAnalysesOneProjectThenABatchOfFive()
    {
        test::XvfbDisplay display;
        QVERIFY(display.running());
        test::PrivateSessionBus::start();
        const QString watch = test::homeDir() + u"/Analysed"_qs;
        QStringList paths;
        for (const QString& name : {u"atlas"_qs, u"borealis"_qs, u"comet"_qs, u"delta"_qs, u"eos"_qs}) {
            paths << watch + u'/' + name;
            test::GitRepo(paths.last()).commit(u"README.md"_qs, name.toUtf8(), u"Start "_qs + name);
        }
        QVERIFY(test::watchInDevelopmentBuild(watch));
        const test::FakeClaudeFolders claude = test::fakeClaudeFolders(u"analyses"_qs);
        const QString claudeScript = claude.script;
        test::writeFile(claudeScript + u"/default.sleep"_qs, "2.0"); // long enough to overlap under load
        QProcessEnvironment environment = test::programEnvironment(claude, u"WIBBELT_TESTDRIVE_ANALYSES"_qs);
        environment.remove(u"QT_QPA_PLATFORM"_qs); // the real X11 platform on the virtual display
        QProcess tavrin;
        tavrin.setProcessEnvironment(environment);
        tavrin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        tavrin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavrin.start(test::buildDir() + u"/Tavrin/Tavrin"_qs, {});
        QVERIFY(tavrin.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(test::appLogText().contains(u"Test drive: batch: "_qs), 25000);
        const QString text = test::appLogText();
        QVERIFY(text.contains(u"Test drive: deep analysis: ✅ Deep analysis: "_qs));
        QVERIFY(text.contains(u": deep analysis is up to date"_qs));
        QVERIFY(text.contains(u"Test drive: batch: ✅ Deep analysis done: 5 projects"_qs));
        for (const QString& path : paths) {
            const auto record = FolderCache::decodeRecord(test::readFile(ProjectScanner::recordPath(path)));
            QVERIFY(record && record->report && record->report->roadmap);
            QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(72));
            QVERIFY(record->scan && record->scan->fast && record->scan->deep);
        }
        // One run for the first analysis, none for the rerun, five for the batch: three at once.
        const QByteArray spans = test::readFile(claudeScript + u"/spans.jsonl"_qs);
        QCOMPARE(spans.count('\n'), 6);
        QCOMPARE(mostAtOnce(spans), 3);

        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
    }
};

TAVRIN_TEST(AnalysesEndToEndTest)

#include "AnalysesEndToEndTest.moc"
