#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/LauncherGitStandIn.h"
#include "tests/support/StandInScript.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

std::function<bool(const UITopologyNode&)> tcShowing(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.label.value_or(QString()) == text; };
}

// A row of a list whose title is `title`.
std::function<bool(const UITopologyNode&)> tcRow(const QString& title)
{
    return [title](const UITopologyNode& node) {
        return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == title;
    };
}

// The program reading its protections from the stand-in machine `root`, with the tools in
// `tools` before the system's, on the security area.
bool startOnMachine(BridgeFlowFixture& flow, const QString& root, const QString& tools)
{
    RunningApp::Options options;
    options.repositories = {u"shop"_qs};
    options.environment.insert(u"TAVRIN_SECURITY_ROOT"_qs, root);
    options.environment.insert(u"TAVRIN_TOOL_PATH"_qs, tools + u":/usr/bin:/bin"_qs);
    return flow.start(std::move(options))
        && flow.app().navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success;
}

// The security row `title` once it says `says`.
std::optional<UITopologyNode> statusRow(RunningApp& app, const QString& title, const QString& says)
{
    return app.waitForNode(
        [title, says](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == title
                && node.label.value_or(QString()).contains(says);
        },
        30000);
}

} // namespace

// The real program: This Computer's areas fold and open by their headers and with the
// selection; the Costs list; a parked project's build leftovers freed from their page.
class ThisComputerFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void areasFoldAndOpen()
    {
        QVERIFY2(m_flow->start(QStringList{u"shop"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}}).success);
        // Nothing was selected: the memory row is, and the load area is open.
        QVERIFY2(app.waitForState(u"main.selection"_qs, test::valueIs(u"mac:memory"_qs)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        for (const QString& header : {u"Load"_qs, u"AI Limits"_qs, u"Storage"_qs, u"Security"_qs})
            QVERIFY2(app.waitForNode(tcRow(header)), qPrintable(header));
        QVERIFY(app.waitForNode(tcRow(u"CPU"_qs)));
        QVERIFY(!app.waitForNode(tcRow(u"App Permissions"_qs), 500));
        QCOMPARE(m_flow->picturesAtBothSizes(u"this-computer-load-open"_qs), QString());

        // The security header opens its area and selects its first row; clicked again, every area
        // folds and the selection stays.
        const auto security = app.waitForNode(tcRow(u"Security"_qs));
        QVERIFY(security);
        QVERIFY(app.click(*security));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"sec:freigaben"_qs)));
        QVERIFY(app.waitForNode(tcRow(u"App Permissions"_qs)));
        // The load area folds away.
        QTRY_VERIFY_WITH_TIMEOUT(!app.waitForNode(tcRow(u"CPU"_qs), 200), 5000);
        QCOMPARE(m_flow->picturesAtBothSizes(u"this-computer-security-open"_qs), QString());
        QVERIFY(app.click(*app.waitForNode(tcRow(u"Security"_qs))));
        QTRY_VERIFY_WITH_TIMEOUT(!app.waitForNode(tcRow(u"App Permissions"_qs), 200), 5000);
        QVERIFY(!app.waitForNode(tcRow(u"CPU"_qs), 200));
        QCOMPARE(app.lastState(u"main.selection"_qs), u"sec:freigaben"_qs);
        QCOMPARE(m_flow->picturesAtBothSizes(u"this-computer-folded"_qs), QString());

        // A selection from elsewhere opens its area.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}}).success);
        QVERIFY2(app.waitForNode(tcRow(u"CPU"_qs)), "choosing the processor page does not open the load area");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // Nothing dormant holds cloud services: the list says so above its note.
    void theCostsList()
    {
        QVERIFY2(m_flow->start(QStringList{u"shop"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"kosten"_qs}}).success);
        QVERIFY2(app.waitForNode(tcShowing(u"No dormant project still holds cloud services."_qs), 20000),
                 "the costs list does not say that nothing is held");
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith(u"Only your account knows the amounts"_qs);
        }));
        QCOMPARE(m_flow->picturesAtBothSizes(u"costs-list"_qs), QString());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A click on the encryption row starts this desktop's disk tool, found first among the tool
    // folders.
    void aSecuritySettingOpensOnThisDesktop()
    {
        QTemporaryDir tools;
        const QString disks = tools.filePath(u"gnome-disks"_qs);
        test::writeStandIn(disks, "echo \"started $#\" | record \"$0.started\"\n");
        RunningApp::Options options;
        options.repositories = {u"shop"_qs};
        options.environment.insert(u"TAVRIN_TOOL_PATH"_qs, tools.path() + u":/usr/bin:/bin"_qs);
        QVERIFY2(m_flow->start(std::move(options)), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        const auto encryption = app.waitForNode(tcRow(u"Disk Encryption"_qs), 20000);
        QVERIFY2(encryption, "the security area shows no encryption row");
        QVERIFY(app.click(*encryption));
        QTRY_COMPARE_WITH_TIMEOUT(test::readFile(disks + u".started"_qs), QByteArray("started 0\n"), 10000);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // On a machine whose disk is encrypted, with Secure Boot and AppArmor on and a firewall no one
    // can read, the area names the firewall unknown and is not green; the tiles say the same.
    void theSecurityAreaSaysWhatItKnows()
    {
        QTemporaryDir machine;
        const QString root = machine.path();
        const QString blocks = root + u"/sys/devices/virtual/block/"_qs;
        test::writeFile(root + u"/proc/self/mountinfo"_qs, "26 1 254:0 / / rw - ext4 /dev/mapper/root rw\n");
        test::writeFile(blocks + u"dm-0/dm/uuid"_qs, "CRYPT-LUKS2-1f2e-root\n");
        QVERIFY(QDir().mkpath(root + u"/sys/dev/block"_qs));
        QVERIFY(QFile::link(u"../../devices/virtual/block/dm-0"_qs, root + u"/sys/dev/block/254:0"_qs));
        test::writeFile(root + u"/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"_qs,
                        QByteArray("\x06\0\0\0\x01", 5));
        test::writeFile(root + u"/sys/kernel/security/lsm"_qs, "capability,yama,apparmor");
        // systemd does not answer, and ufw and nft want root.
        QTemporaryDir tools;
        for (const QString& tool : {u"systemctl"_qs, u"ufw"_qs, u"nft"_qs}) {
            test::writeFile(tools.filePath(tool), "#!/bin/sh\necho 'not here' >&2\nexit 1\n");
            QFile::setPermissions(tools.filePath(tool), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY2(startOnMachine(*m_flow, root, tools.path()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY2(statusRow(app, u"Firewall"_qs, u"unknown"_qs), "the firewall is not said unknown");
        QVERIFY2(statusRow(app, u"Disk Encryption"_qs, u"the disk is encrypted"_qs),
                 "the encrypted disk is not said on");
        QVERIFY2(statusRow(app, u"Secure Boot and AppArmor"_qs, u"Secure Boot on · AppArmor confines programs"_qs),
                 "Secure Boot and AppArmor are not said on");
        const auto header = statusRow(app, u"Security"_qs, u"1 protection unknown"_qs);
        QVERIFY2(header, "the security header does not count the unknown protection");
        QCOMPARE(m_flow->picturesAtBothSizes(u"this-computer-security-unknown"_qs), QString());
        // The permissions page's tiles.
        const auto tile = [&app](const QString& text) {
            return app.waitForNode(
                [text](const UITopologyNode& node) {
                    return node.role == u"button"_qs && node.label.value_or(QString()).simplified() == text;
                },
                20000);
        };
        QVERIFY2(tile(u"Firewall ? unknown"_qs), "the firewall's tile does not say unknown");
        QVERIFY(tile(u"Encryption on ok"_qs));
        QCOMPARE(m_flow->picturesAtBothSizes(u"app-permissions-tiles-unknown"_qs), QString());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // On a machine whose root disk is plain (another disk is encrypted), with Secure Boot and
    // AppArmor off and nftables filtering, what is off is said off, the firewall on, and the
    // area is red.
    void whatIsOffIsSaidOff()
    {
        QTemporaryDir machine;
        const QString root = machine.path();
        test::writeFile(root + u"/proc/self/mountinfo"_qs,
                        "26 1 8:2 / / rw - ext4 /dev/sda2 rw\n27 26 254:0 / /data rw - ext4 /dev/mapper/data rw\n");
        QVERIFY(QDir().mkpath(root + u"/sys/devices/pci0000:00/block/sda/sda2"_qs));
        test::writeFile(root + u"/sys/devices/virtual/block/dm-0/dm/uuid"_qs, "CRYPT-LUKS2-9a8b-data\n");
        QVERIFY(QDir().mkpath(root + u"/sys/dev/block"_qs));
        QVERIFY(QFile::link(u"../../devices/pci0000:00/block/sda/sda2"_qs, root + u"/sys/dev/block/8:2"_qs));
        QVERIFY(QFile::link(u"../../devices/virtual/block/dm-0"_qs, root + u"/sys/dev/block/254:0"_qs));
        test::writeFile(root + u"/sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"_qs,
                        QByteArray("\x06\0\0\0\x00", 5));
        test::writeFile(root + u"/sys/kernel/security/lsm"_qs, "capability,yama");
        test::writeFile(root + u"/etc/nftables.conf"_qs,
                        "table inet filter {\n chain input {\n  type filter hook input priority 0;\n }\n}\n");
        // ufw and nft want root; systemd says which firewall unit runs.
        QTemporaryDir tools;
        const auto tool = [&tools](const QString& name, const QByteArray& script) {
            test::writeFile(tools.filePath(name), "#!/bin/sh\n" + script);
            QFile::setPermissions(tools.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        tool(u"ufw"_qs, "echo 'You need to be root' >&2\nexit 1\n");
        tool(u"nft"_qs, "echo 'Operation not permitted' >&2\nexit 1\n");
        tool(u"systemctl"_qs, "printf 'inactive\\ninactive\\nactive\\n'\nexit 3\n");
        QVERIFY2(startOnMachine(*m_flow, root, tools.path()), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY2(statusRow(app, u"Firewall"_qs, u"filters incoming connections"_qs),
                 "the filtering firewall is not on");
        QVERIFY2(statusRow(app, u"Disk Encryption"_qs, u"off — the disk is not encrypted"_qs),
                 "an encrypted data disk made the plain root disk count as encrypted");
        QVERIFY2(statusRow(app, u"Secure Boot and AppArmor"_qs, u"Secure Boot off · AppArmor off"_qs),
                 "Secure Boot and AppArmor are not said off");
        const auto header = statusRow(app, u"Security"_qs, u"3 protections are off"_qs);
        QVERIFY2(header, "the security header does not count the protections that are off");
        QVERIFY2(!header->label->contains(u"unknown"_qs), qPrintable(*header->label));
        QCOMPARE(m_flow->picturesAtBothSizes(u"this-computer-security-off"_qs), QString());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A parked project's node_modules, measured by the storage check, is listed on its page,
    // asked about and handed to the removal queue, which removes it.
    void buildLeftoversAreFreed()
    {
        // Deciding and freeing change stored data: only the test bundle carries them out.
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.program = u"Tavrin-rovivotest"_qs, .repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        test::writeFile(shop + u"/.gitignore"_qs, "node_modules/\n");
        test::writeFile(shop + u"/node_modules/big.bin"_qs, QByteArray(3'000'000, 'x'));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs), 60000));
        const ActionResult decided = app.action(u"steeringDecide"_qs,
                                                {{u"project"_qs, u"shop"_qs}, {u"verdict"_qs, u"park"_qs}});
        QVERIFY2(decided.success, qPrintable(decided.message));
        QVERIFY(app.waitForState(u"steering.shop"_qs, test::valueHas(u"decision=park"_qs)));
        const ActionResult checked = app.action(u"diskCheck"_qs);
        QVERIFY2(checked.success, qPrintable(checked.message));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"left:"_qs + shop}}).success);
        QVERIFY2(app.waitForNode(tcShowing(u"node_modules"_qs), 30000), "the leftover is not listed");
        QVERIFY(app.waitForNode(tcShowing(u"Build leftovers"_qs)));
        // The storage area is the one open.
        QVERIFY(!app.waitForNode(tcRow(u"CPU"_qs), 500));
        QCOMPARE(m_flow->picturesAtBothSizes(u"leftover-page"_qs), QString());
        const auto offer = app.waitForNode([](const UITopologyNode& node) {
            const QString label = node.label.value_or(QString());
            return label.startsWith(u"Free Up "_qs) && label.endsWith(u"…"_qs);
        });
        QVERIFY2(offer, "the heading offers no freeing");
        QVERIFY(app.click(*offer));
        const auto confirm = app.waitForNode([](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label.value_or(QString()).startsWith(u"Free Up "_qs)
                && !node.label->endsWith(u"…"_qs);
        });
        QVERIFY2(confirm, "no question before freeing");
        QVERIFY(app.click(*confirm));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(shop + u"/node_modules"_qs), 30000);
        QVERIFY(QFileInfo::exists(shop + u"/.gitignore"_qs));
        // Measured again, the project holds nothing more to free; the offer is back with that.
        QVERIFY2(app.waitForNode(tcShowing(u"Free Up 0 B…"_qs), 30000), "the page does not follow the removal");
        QVERIFY(!app.waitForNode(tcShowing(u"node_modules"_qs), 500));
        QVERIFY(!m_flow->screenshot(u"leftover-page-freed"_qs).isNull());
        // A path the report does not hold: nothing to free there.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"left:"_qs + shop + u"-gone"_qs}})
                    .success);
        QVERIFY2(app.waitForNode(tcShowing(u"Already freed."_qs), 20000), "an unknown project is not shown as freed");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A running Android emulator, as a fake adb reports it while the adb server answers, is
    // listed as still running; its page shuts it down through its console.
    void anEmulatorIsShutDown()
    {
        QTemporaryDir tools(test::homeDir() + u"/tools-XXXXXX"_qs);
        const QString log = tools.filePath(u"adb.log"_qs);
        const QString killed = tools.filePath(u"killed"_qs);
        QByteArray script = R"sh(#!/bin/sh
echo "$*" >> '@LOG@'
case "$*" in
  devices) printf 'List of devices attached\n'
    [ -e '@KILLED@' ] || printf 'emulator-5554\tdevice\n' ;;
  '-s emulator-5554 emu avd name') printf 'Pixel_8_API_34\r\nOK\r\n' ;;
  '-s emulator-5554 emu kill') touch '@KILLED@'; printf 'OK\r\n' ;;
  *) exit 1 ;;
esac
)sh";
        script.replace("@LOG@", log.toUtf8()).replace("@KILLED@", killed.toUtf8());
        test::writeFile(tools.filePath(u"adb"_qs), script);
        QFile::setPermissions(tools.filePath(u"adb"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::link(test::launcherGit::git(), tools.filePath(u"git"_qs));
        QTcpServer adbServer;
        QVERIFY(adbServer.listen(QHostAddress::LocalHost));
        RunningApp& app = m_flow->prepare(RunningApp::Options{
            .repositories = {u"shop"_qs},
            .environment = {{u"TAVRIN_TOOL_PATH"_qs, tools.path()},
                            {u"ANDROID_ADB_SERVER_PORT"_qs, QString::number(adbServer.serverPort())}}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"laeuft"_qs}}).success);
        const auto row = app.waitForNode(tcRow(u"Simulator Pixel_8_API_34"_qs), 30000);
        QVERIFY2(row, "the running emulator is not listed");
        QVERIFY(app.click(*row));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"sim:emulator-5554"_qs)));
        QVERIFY2(app.waitForNode(tcShowing(u"What this means"_qs), 20000), "the simulator's page is not shown");
        QVERIFY(app.waitForNode(tcShowing(u"booted"_qs)));
        QCOMPARE(m_flow->picturesAtBothSizes(u"simulator-page"_qs), QString());
        const auto shutDown = app.waitForNode(test::labelled(u"button"_qs, u"Shut Down"_qs));
        QVERIFY2(shutDown, "no Shut Down button");
        QVERIFY(app.click(*shutDown));
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"Simulator Pixel_8_API_34 shut down"_qs), 30000),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY(QFileInfo::exists(killed));
        // The sweep after it no longer finds the emulator: its page and its row go.
        QTRY_VERIFY_WITH_TIMEOUT(!app.waitForNode(tcShowing(u"What this means"_qs), 200), 20000);
        QVERIFY(!m_flow->screenshot(u"simulator-page-gone"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ThisComputerFlowTest)
#include "ThisComputerFlowTest.moc"
