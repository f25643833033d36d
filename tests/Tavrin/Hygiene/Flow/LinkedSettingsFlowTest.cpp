/*
 * Plants a symbolic link and an autostart entry on disk, starts the program over them and asks for
 * the permission scan through the bridge. The outcome is read first from the state keys status and
 * autostart.jobs, then from the rows of the window. Both files are in place before the start, so
 * the program cannot have looked at the folders without them.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program with a watched repository whose shared agent settings are a link to
// /dev/zero: the permission scan ends and answers, the status line names the link, and the
// autostart list still fills.
class LinkedSettingsFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aSettingsLinkToADeviceIsNamedAndTheScanEnds()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString settings = app.projectPath(u"shop"_qs) + u"/.claude/settings.json"_qs;
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        // /dev/zero opens like a file but never reports its end, so a reader that waits for the
        // end would hang here instead of failing.
        QVERIFY(QFile::link(u"/dev/zero"_qs, settings));
        const QString entry = test::homeDir() + u"/.config/autostart/flow-sync.desktop"_qs;
        test::writeFile(entry, "[Desktop Entry]\nName=Flow Sync\nExec=/opt/removed/flow-sync --tray\n");
        QVERIFY2(app.start(), qPrintable(app.error()));

        const ActionResult scanned = app.action(u"freigabenScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        // The wait ends on the path and "is not read: " alone. The reason after the colon is
        // checked separately, so a wrong reason fails with the status line printed.
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"/shop/.claude/settings.json is not read: "_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(app.lastState(u"status"_qs).contains(u"a link to /dev/zero"_qs),
                 qPrintable(app.lastState(u"status"_qs)));
        // toInt gives 0 for an empty or non-numeric value, so the wait goes on until a real count
        // arrives. The planted entry accounts for 1; further ones do no harm.
        QVERIFY2(app.waitForState(u"autostart.jobs"_qs, [](const QString& jobs) { return jobs.toInt() >= 1; }),
                 qPrintable(app.lastState(u"autostart.jobs"_qs)));

        // The window still answers: the security area lists its rows.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.role == u"item"_qs && node.label && node.label->startsWith(u"Autostart"_qs);
                     },
                     20000),
                 "no security rows");
        QVERIFY(!m_flow->screenshot(u"linked-agent-settings"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        QFile::remove(entry);
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LinkedSettingsFlowTest)
#include "LinkedSettingsFlowTest.moc"
