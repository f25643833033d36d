#include "Tavrin/Records/ProjectScanner.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Whether the project's record holds git facts read by git.
bool hasGitFacts(const QString& projectPath)
{
    const QJsonObject record =
        QJsonDocument::fromJson(test::readFile(ProjectScanner::recordPath(projectPath))).object();
    const QJsonObject git = record.value(u"git"_qs).toObject();
    return git.value(u"is_repo"_qs).toBool() && git.contains(u"last_commit_date"_qs);
}

} // namespace

// The real program with a watch folder of repositories and no coding agent on its tool path:
// one maintenance tick, asked for through the bridge as the hourly check would run it, reads
// the git facts of every project into its record.
class MaintenanceFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void aTickWritesGitFactsIntoEveryRecord()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs, u"beta"_qs, u"gamma"_qs};
        RunningApp& app = m_flow->prepare(options);
        // No coding agent is installed: the daily run has no AI to triage with.
        for (const char* agent : {"claude", "codex", "jcode", "opencli", "acp"})
            QFile::remove(test::homeDir() + u"/fake-tools/"_qs + QString::fromLatin1(agent));
        QVERIFY2(app.start(), qPrintable(app.error()));
        for (const QString& name : options.repositories)
            QVERIFY(!hasGitFacts(app.projectPath(name)));
        const ActionResult started = app.action(u"maintenanceTick"_qs);
        QVERIFY(started.success);
        QCOMPARE(started.message, u"maintenance tick started"_qs);
        QVERIFY2(app.waitForState(u"maintenance.lastDailyRun"_qs, [](const QString& v) { return v != u"-"; }),
                 qPrintable(app.lastState(u"maintenance.lastDailyRun"_qs)));
        for (const QString& name : options.repositories)
            QVERIFY2(hasGitFacts(app.projectPath(name)), qPrintable(name));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(MaintenanceFlowTest)
#include "MaintenanceFlowTest.moc"
