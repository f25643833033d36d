#include "ProgramWithFakeClaude.h"

#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

namespace {

// Whether every project's record on disk carries its git facts and a fast rating.
bool allRated(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString file = ProjectScanner::recordPath(path);
        if (!QFile::exists(file))
            return false;
        const auto record = FolderCache::decodeRecord(test::readFile(file));
        if (!record || !record->scan || !record->scan->fast || !record->scoring.overallGemScore)
            return false;
    }
    return true;
}

} // namespace

// The real program on a fresh HOME: three repositories in a watch folder, the test drive's
// rating through the fake Claude Code found on the tool search path.
class TriageEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::PrivateSessionBus::start(); }

    void theProgramScansAndRatesTheWatchFolder()
    {
        const QString watch = test::homeDir() + u"/Watched"_qs;
        QStringList paths;
        for (const QString& name : {u"atlas"_qs, u"borealis"_qs, u"comet"_qs}) {
            paths << watch + u'/' + name;
            test::GitRepo(paths.last()).commit(u"README.md"_qs, name.toUtf8(), u"Start "_qs + name);
        }
        QVERIFY(test::watchInDevelopmentBuild(watch));
        const test::FakeClaudeFolders claude = test::fakeClaudeFolders(u"triage"_qs);
        const QString claudeScript = claude.script;
        QProcess tavrin;
        tavrin.setProcessEnvironment(test::programEnvironment(claude, u"WIBBELT_TESTDRIVE"_qs));
        tavrin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        tavrin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavrin.start(test::buildDir() + u"/Tavrin/Tavrin"_qs, {});
        QVERIFY(tavrin.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(allRated(paths), 25000);
        for (const QString& path : paths) {
            const auto record = FolderCache::decodeRecord(test::readFile(ProjectScanner::recordPath(path)));
            QVERIFY(record->git.isRepo);
            QCOMPARE(record->scoring.overallGemScore, std::optional<qint64>(72));
        }
        // One fast run of the agent per project, each with its prompt on standard input.
        const QList<QByteArray> calls = test::readFile(claudeScript + u"/calls.jsonl"_qs).trimmed().split('\n');
        int runs = 0;
        for (const QByteArray& call : calls)
            runs += call.contains("\"-p\"") ? 1 : 0;
        QCOMPARE(runs, 3);
        QVERIFY(QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()))
                    .contains(u"Setting up AI provider: claude"_qs));

        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
    }
};

TAVRIN_TEST(TriageEndToEndTest)

#include "TriageEndToEndTest.moc"
