/*
 * Runs HygieneStore on a made-up home folder and checks its state and the status line after scans,
 * rule removals, undos and revocations. StoreMachine writes the files, answers the slice's
 * questions about the system from its own fields and attaches the slice to a test store. A test
 * changes files or fields, waits for a task of the slice and then reads the state. Sources and
 * apps come from a scan, so the tests scan before they remove or revoke anything.
 */
#include "Tavrin/Hygiene/HygieneStore.h"

#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// A home with one project whose personal settings allow a risky rule, and one autostart entry
// whose program is gone.
struct StoreMachine {
    test::StoreFixture fixture;
    QTemporaryDir home;
    // Built from home, as local is built from project, so these three members must keep their
    // order.
    QString project = home.filePath(QStringLiteral("w/alpha"));
    QString local = project + QStringLiteral("/.claude/settings.local.json");
    // Points to the slice that attach returns at the end of the constructor; it is not owned here.
    HygieneStore* slice = nullptr;
    // An empty optional stands for a database that cannot be read, which is not the same as one
    // without grants.
    std::optional<std::vector<Freigaben::Grant>> grants = std::vector<Freigaben::Grant>{
        {.service = QStringLiteral("kTCCServiceCamera"), .client = QStringLiteral("org.chat")}};
    // One text for each call of the revoke peer, in the form "client:service,service".
    QStringList revoked;
    // What the revoke peer gives back as not revoked. A test sets it before it calls
    // revokeFreigaben.
    QStringList refused;
    QStringList opened;
    std::atomic<bool> securityFails = false; // read on the pool

    // The peers capture this, so the object has to stay where it was made. The atomic member
    // already rules out copying and moving it.
    StoreMachine()
    {
        // Two rules, of which the scan counts one as risky; the harmless one shows that a removal
        // leaves the others in place.
        test::writeFile(local, R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        test::writeFile(home.filePath(QStringLiteral(".config/autostart/sync.desktop")),
                        "[Desktop Entry]\nName=Sync\nExec=/opt/removed/sync --tray\n");
        HygienePeers peers;
        peers.projects = [this] { return std::vector<AgentRights::Project>{{QStringLiteral("alpha"), project, true}}; };
        peers.home = home.path();
        peers.backupDir = home.filePath(QStringLiteral("backups"));
        peers.autostartFolders = Autostart::defaultFolders(home.path());
        // The command does not exist, so this line becomes the second missing program beside the
        // autostart entry.
        peers.crontab = [] { return std::optional(QStringLiteral("@reboot /w/nothing-here\n")); };
        peers.security = [this] {
            // Lets a test make the scan fail halfway. The text of the exception is expected again
            // on the status line.
            if (securityFails)
                throw std::runtime_error("the security settings cannot be read");
            // Holds an unknown value between known ones, so the tests see whether it arrives
            // unchanged and does not turn into false.
            return Freigaben::Status{true, std::nullopt, false, true};
        };
        // The user's database gives a camera grant, the machine's cannot be read.
        peers.grantSources = [this](const QString&) {
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{grants, std::nullopt};
        };
        // Notes the request and reports the refused services; the slice counts the rest as
        // revoked.
        peers.revoke = [this](const Freigaben::App& app, const QStringList& services) {
            revoked << app.client + u':' + services.join(u',');
            return refused;
        };
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        slice = &fixture.store().attach<HygieneStore>(peers);
    }
    QString status() { return fixture.store().state().statusLine(); }
    // Needs a finished scan that found a source, since agentRights is empty before. The reference
    // leads into the slice's state, so a test that needs the source after a change takes a copy.
    const AgentRights::Source& localSource() const { return slice->state().agentRights->sources.front(); }
};

QStringList ruleTexts(const AgentRights::Source& source)
{
    QStringList texts;
    for (const AgentRights::Rule& rule : source.rules)
        texts.append(rule.text);
    return texts;
}

} // namespace

class HygieneStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanFindsRulesAndMissingPrograms()
    {
        StoreMachine m;
        QSignalSpy changed(m.slice, &HygieneStore::permissionsChanged);
        // Before the first scan the report is absent, which differs from a report that found
        // nothing.
        QVERIFY(!m.slice->state().agentRights);
        QCoro::waitFor(m.slice->scanFreigaben());
        QCOMPARE(changed.count(), 2); // the scan's start and its end
        QVERIFY(!m.slice->state().freigabenScanning);
        const AgentRights::Report& rights = *m.slice->state().agentRights;
        // Only the personal settings file exists in this home, so there is a single source.
        QCOMPARE(rights.sources.size(), std::size_t(1));
        QCOMPARE(rights.risky(), 1);
        QVERIFY(m.localSource().projectDormant);
        const Autostart::Report& autostart = *m.slice->state().autostart;
        QStringList missing;
        for (const Autostart::Job& job : autostart.missing())
            missing.append(job.label);
        // The autostart entry is listed under its Name and the crontab line under its command,
        // with the autostart entry first.
        QCOMPARE(missing, (QStringList{QStringLiteral("Sync"), QStringLiteral("/w/nothing-here")}));
        QVERIFY(m.slice->state().security == (Freigaben::Status{true, std::nullopt, false, true}));
    }

    void riskyRuleRemovedAndRestored()
    {
        StoreMachine m;
        QCoro::waitFor(m.slice->scanFreigaben());
        QCoro::waitFor(m.slice->removeAgentRules(m.localSource(), {QStringLiteral("Bash(rm -rf build)")}));
        QCOMPARE(m.status(), QStringLiteral("alpha: 1 rule removed — backup in the data folder Wibbelt"));
        // Read from the state again after the removal, so this also checks that the slice's list
        // follows the file.
        QCOMPARE(ruleTexts(m.localSource()), QStringList{QStringLiteral("Bash(ls)")});
        QCOMPARE(m.slice->state().removals.size(), std::size_t(1));

        // The record made by the removal is all the undo gets: it names the settings file, the
        // rules and the backup.
        QCoro::waitFor(m.slice->undoAgentRemoval(m.slice->state().removals.front()));
        QCOMPARE(m.status(), QStringLiteral("alpha: 1 rule restored"));
        // The rule returns to its old place after "Bash(ls)", and the used record disappears from
        // the list.
        QCOMPARE(ruleTexts(m.localSource()),
                 (QStringList{QStringLiteral("Bash(ls)"), QStringLiteral("Bash(rm -rf build)")}));
        QVERIFY(m.slice->state().removals.empty());
    }

    // The backup and its record carry the store's moment, not the machine's.
    void aRemovalIsStampedOnTheStoresClock()
    {
        StoreMachine m;
        // 200 days ahead is far enough that a stamp from the machine's clock could not match by
        // chance. The lambda holds a copy, so the store's time stands still during the test.
        const QDateTime moved = QDateTime::currentDateTimeUtc().addDays(200);
        m.fixture.store().setClock([moved] { return moved; });
        QCoro::waitFor(m.slice->scanFreigaben());
        QCoro::waitFor(m.slice->removeAgentRules(m.localSource(), {QStringLiteral("Bash(rm -rf build)")}));
        QCOMPARE(m.slice->state().removals.size(), std::size_t(1));
        const AgentRights::Removal& record = m.slice->state().removals.front();
        QCOMPARE(qint64(record.at), moved.toSecsSinceEpoch());
        // The name begins with the label and the moment in UTC, with hyphens in place of the
        // colons. Only the beginning is compared, so the rest of the name is free.
        QVERIFY2(record.backup.startsWith(QStringLiteral("alpha-") + moved.toString(u"yyyy-MM-dd'T'HH-mm-ss'Z'"_qs)),
                 qPrintable(record.backup));
    }

    void aHardLinkedSettingsFileIsNamedInTheResult()
    {
        StoreMachine m;
        const QString other = m.home.filePath(QStringLiteral("other.json"));
        // The same file now has two names, so the message counts one other.
        QCOMPARE(::link(QFile::encodeName(m.local).constData(), QFile::encodeName(other).constData()), 0);
        QCoro::waitFor(m.slice->scanFreigaben());
        QCoro::waitFor(m.slice->removeAgentRules(m.localSource(), {QStringLiteral("Bash(rm -rf build)")}));
        QCOMPARE(m.status(),
                 QStringLiteral("alpha: 1 rule removed — backup in the data folder Wibbelt · 1 other name "
                                "of the settings file (a hard link) still holds the rules"));
        // The other name still shows the old content, so the removal puts a new file under the
        // settings path and does not write into the shared one. That is why the user has to be
        // told.
        QVERIFY(test::readFile(other).contains("Bash(rm -rf build)"));
    }

    void failuresAreReported()
    {
        StoreMachine m;
        QCoro::waitFor(m.slice->scanFreigaben());
        AgentRights::Source shared = m.localSource();
        // Only the path differs from the source the scan found, and that is enough for the refusal
        // notLocal.
        shared.path = m.project + QStringLiteral("/.claude/settings.json");
        QCoro::waitFor(m.slice->removeAgentRules(shared, {QStringLiteral("Bash(ls)")}));
        QCOMPARE(m.status(), QStringLiteral("⚠️ alpha: not changed (notLocal)"));

        // A file JSON readers differ on is named for what is wrong with it.
        const AgentRights::Source local = m.localSource();
        test::writeFile(m.local, "{\"permissions\":{\"allow\":[\"Bash(ls)\"]} // mine\n}");
        QCoro::waitFor(m.slice->removeAgentRules(local, {QStringLiteral("Bash(ls)")}));
        // Bytes are counted from 1. The object up to its second closing brace fills 37 bytes and
        // the space is the 38th, so the comment's first slash is byte 39.
        QCOMPARE(m.status(),
                 QStringLiteral(
                     "⚠️ alpha: not changed (not plain JSON: a comment, which JSON does not allow, at byte 39)"));
        test::writeFile(m.local, R"j({"permissions":{"allow":["Bash(ls)",]}})j");
        QCoro::waitFor(m.slice->removeAgentRules(local, {QStringLiteral("Bash(ls)")}));
        // The position is that of the bracket and not of the comma: the comma is byte 36 and the
        // bracket byte 37, again counted from 1.
        QCOMPARE(m.status(),
                 QStringLiteral("⚠️ alpha: not changed (not plain JSON: a comma before “]” at byte 37)"));

        // A record whose backup does not exist. The undo has to report this under the record's
        // label; only the frame of the message is compared, not the reason inside the brackets.
        AgentRights::Removal gone{m.project + QStringLiteral("/x/.claude/settings.local.json"),
                                  QStringLiteral("alpha"),
                                  {QStringLiteral("Bash(ls)")},
                                  1,
                                  QStringLiteral("missing.json"),
                                  false};
        QCoro::waitFor(m.slice->undoAgentRemoval(gone));
        QVERIFY(m.status().startsWith(QStringLiteral("⚠️ alpha: undo failed (")));
        QVERIFY(m.status().endsWith(u')'));
    }

    // An agent settings file that is no file (a link to a device, a pipe) is not read and is
    // named on the status line; the scan ends and fills the other lists.
    void aFileThatIsNoFileIsNotRead_data()
    {
        QTest::addColumn<QString>("file"); // in the home folder
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("named"); // on the status line
        const QString shared = QStringLiteral("w/alpha/.claude/settings.json");
        QTest::newRow("settings: link to /dev/zero") << shared << false << QStringLiteral("a link to /dev/zero");
        QTest::newRow("settings: FIFO") << shared << true << QStringLiteral("a FIFO");
        QTest::newRow("the home's settings: FIFO")
            << QStringLiteral(".claude/settings.json") << true << QStringLiteral("a FIFO");
    }
    void aFileThatIsNoFileIsNotRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, pipe);
        QFETCH(QString, named);
        StoreMachine m;
        const QString path = m.home.filePath(file);
        // The home's own .claude folder does not exist yet in the third row.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray name = QFile::encodeName(path);
        QVERIFY(pipe ? ::mkfifo(name.constData(), 0600) == 0 : QFile::link(QStringLiteral("/dev/zero"), path));
        // Kept as a task and not waited for at once: a scan stuck on the pipe would block the test
        // for good. qWaitFor runs the event loop for at most ten seconds instead.
        QCoro::Task<> scan = m.slice->scanFreigaben();
        const bool ended = QTest::qWaitFor([&] { return !m.slice->state().freigabenScanning; }, 10000);
        if (!ended && pipe) {
            // Lets a reader that waits for a writer go on, so that the test fails instead of hanging.
            const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        // A reader of /dev/zero never ends: there is nothing to wait for then.
        QVERIFY2(ended || pipe, "the scan waits");
        // The task is finished here, before the machine with the home folder and the peers goes
        // away.
        QCoro::waitFor(std::move(scan));
        QVERIFY2(ended, "the scan waits");
        // The path is shown relative to the home, with "~/" before it.
        QVERIFY2(m.status().startsWith(QStringLiteral("⚠️ Agent permissions: ~/") + file
                                       + QStringLiteral(" is not read: ")),
                 qPrintable(m.status()));
        QVERIFY2(m.status().contains(named), qPrintable(m.status()));
        QCOMPARE(m.slice->state().agentRights->sources.size(), std::size_t(1)); // the personal file
        QCOMPARE(m.slice->state().autostart->missing().size(), std::size_t(2)); // Sync and the crontab line
    }

    // A scan that fails ends: the lists can be scanned again, and the status line says why.
    void aFailedScanEndsAndSaysSo()
    {
        StoreMachine m;
        m.securityFails = true;
        QCoro::Task<> scan = m.slice->scanFreigaben();
        // Waits with a time limit, so a scan that keeps its flag set after the exception fails the
        // test and does not hang it.
        QVERIFY2(QTest::qWaitFor([&] { return !m.slice->state().freigabenScanning; }, 10000), "the scan never ends");
        QCoro::waitFor(std::move(scan));
        QCOMPARE(m.status(), QStringLiteral("⚠️ Permission scan failed: the security settings cannot be read"));
        // A failed first scan leaves no partial report behind.
        QVERIFY(!m.slice->state().agentRights);
        m.securityFails = false;
        // A second scan has to work, which it could not if the first had left the scanning flag
        // set.
        QCoro::waitFor(m.slice->scanFreigaben());
        QVERIFY(m.slice->state().agentRights);
        QVERIFY(!m.slice->state().freigabenScanning);
    }

    void aScanAskedForWhileOneRunsRunsAgain()
    {
        StoreMachine m;
        QCoro::Task<> first = m.slice->scanFreigaben();
        // The flag is set before scanFreigaben first hands back control, so a second caller can
        // already see the running scan.
        QVERIFY(m.slice->state().freigabenScanning);
        // The running scan may have read the file before or after this write. Only a repeat makes
        // the new rule certain to appear.
        test::writeFile(m.local, R"j({"permissions":{"allow":["Bash"]}})j");
        QCoro::waitFor(m.slice->scanFreigaben()); // returns at once, the running scan goes again
        QCoro::waitFor(std::move(first));
        QCOMPARE(ruleTexts(m.localSource()), QStringList{QStringLiteral("Bash")});
    }
};

// The apps' permissions are read with the rest; revoking says what went and what the settings must do.
class HygienePermissionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scanReadsTheAppsPermissions()
    {
        StoreMachine m;
        QCoro::waitFor(m.slice->scanFreigaben());
        const Freigaben::Report& report = *m.slice->state().freigaben;
        QVERIFY(report.readable);
        // The user's database holds one grant and the machine's cannot be read: one readable
        // source is enough for the report to count as readable.
        QCOMPARE(report.apps.size(), std::size_t(1));
        QCOMPARE(report.apps[0].name, QStringLiteral("org.chat"));
        QVERIFY(report.apps[0].origin == Freigaben::App::Origin::fehlt);
        QVERIFY(report.status == (Freigaben::Status{true, std::nullopt, false, true}));
    }

    void noDatabaseIsUnreadable()
    {
        StoreMachine m;
        // Now neither source can be read, since the machine's gives no list in any test. Only then
        // is the report unreadable, and its list of apps is empty.
        m.grants.reset();
        QCoro::waitFor(m.slice->scanFreigaben());
        QVERIFY(!m.slice->state().freigaben->readable);
        QVERIFY(m.slice->state().freigaben->apps.empty());
    }

    void revoke_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("settingsHere"); // false: this desktop has no settings program for it
        // Each row asks for two services, so the numbers on the status line are two minus the
        // refused ones, followed by the refused ones.
        QTest::newRow("all revoked") << QStringList() << QStringLiteral("Chat: 2 permissions revoked") << QStringList()
                                     << true;
        QTest::newRow("one refused")
            << QStringList{QStringLiteral("kTCCServiceMicrophone")}
            << QStringLiteral("Chat: 1 permission revoked; 1 permission can only be revoked in the desktop’s settings "
                              "— opened there")
            << QStringList{QStringLiteral(
                   "link x-apple.systempreferences:com.apple.preference.security?Privacy_Microphone")}
            << true;
        QTest::newRow("one refused, no settings here")
            << QStringList{QStringLiteral("kTCCServiceMicrophone")}
            << QStringLiteral(
                   "Chat: 1 permission revoked; 1 permission can only be revoked in the desktop’s settings. No "
                   "settings for app "
                   "permissions on this desktop: “flatpak override --user” in a terminal changes what a "
                   "Flatpak app may do.")
            << QStringList() << false;
    }
    void revoke()
    {
        StoreMachine m;
        QFETCH(QStringList, refused);
        QFETCH(bool, settingsHere);
        m.refused = refused;
        // An empty folder as the tool path means that the desktop opener finds no settings
        // program.
        QTemporaryDir noTools;
        // Filled only in the row without settings, but declared out here so that the variable
        // stays set during the revocation. It is destroyed before the folder it names.
        std::optional<test::ScopedVariable> toolPath;
        if (!settingsHere) {
            toolPath.emplace("TAVRIN_TOOL_PATH", noTools.path().toUtf8());
            // Replaces the fake with the real opener, whose own message is expected on the status
            // line; the list of opened links stays empty.
            m.fixture.store().setDesktop(std::make_shared<XdgDesktopOpener>());
        }
        QCoro::waitFor(m.slice->scanFreigaben());
        // A copy, because the scan after the revocation replaces the list this app comes from.
        Freigaben::App app = m.slice->state().freigaben->apps.front();
        // The changed name shows which value goes where: the status line uses the name, the revoke
        // peer the client "org.chat".
        app.name = QStringLiteral("Chat");
        QCoro::waitFor(m.slice->revokeFreigaben(
            app, {QStringLiteral("kTCCServiceCamera"), QStringLiteral("kTCCServiceMicrophone")}));
        // Both services go out in a single call, including the one that will be refused.
        QCOMPARE(m.revoked, QStringList{QStringLiteral("org.chat:kTCCServiceCamera,kTCCServiceMicrophone")});
        QFETCH(QString, status);
        QCOMPARE(m.status(), status);
        QFETCH(QStringList, opened);
        QCOMPARE(m.opened, opened);
        QVERIFY(!m.slice->state().freigabenScanning); // rescanned after
    }

    // What the machine's Flatpak override grants is named with its file, and no settings open
    // for it: only an administrator can change that file.
    void aMachineOverrideIsNamedNotOpened()
    {
        StoreMachine m;
        m.refused = {QStringLiteral("kTCCServiceCamera")};
        QCoro::waitFor(m.slice->scanFreigaben());
        Freigaben::App app = m.slice->state().freigaben->apps.front();
        app.name = QStringLiteral("Chat");
        // Replaces the scanned grant with one that holds for the whole system and names its file.
        // With it, the same refusal that opens the settings in the revoke rows leads to a message
        // about the file.
        app.grants = {{.service = QStringLiteral("kTCCServiceCamera"),
                       .client = app.client,
                       .system = true,
                       .source = Freigaben::Grant::Source::flatpakOverride,
                       .file = QStringLiteral("/var/lib/flatpak/overrides/org.chat")}};
        QCoro::waitFor(m.slice->revokeFreigaben(app, {QStringLiteral("kTCCServiceCamera")}));
        QCOMPARE(m.status(),
                 QStringLiteral("Chat: 1 permission granted for every user in "
                                "/var/lib/flatpak/overrides/org.chat, which only an administrator can "
                                "change"));
        // No link was opened, since the desktop's settings could not change that file.
        QVERIFY(m.opened.isEmpty());
    }
};

TAVRIN_TEST(HygieneStoreTest)
TAVRIN_TEST(HygienePermissionsTest)
#include "HygieneStoreTest.moc"
