#include "Tavrin/Hygiene/HygieneStore.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// A home with one project whose personal settings allow a risky rule, and one autostart entry
// whose program is gone.
struct Machine {
    test::StoreFixture fixture;
    QTemporaryDir home;
    QString project = home.filePath(QStringLiteral("w/alpha"));
    QString local = project + QStringLiteral("/.claude/settings.local.json");
    HygieneStore* slice = nullptr;

    Machine()
    {
        test::writeFile(local, R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        test::writeFile(home.filePath(QStringLiteral(".config/autostart/sync.desktop")),
                        "[Desktop Entry]\nName=Sync\nExec=/opt/removed/sync --tray\n");
        HygienePeers peers;
        peers.projects = [this] { return std::vector<AgentRights::Project>{{QStringLiteral("alpha"), project, true}}; };
        peers.home = home.path();
        peers.backupDir = home.filePath(QStringLiteral("backups"));
        peers.autostartFolders = Autostart::defaultFolders(home.path());
        peers.crontab = [] { return std::optional(QStringLiteral("@reboot /w/nothing-here\n")); };
        peers.security = [] { return Freigaben::Status{true, std::nullopt, false, true}; };
        slice = &fixture.store().attach<HygieneStore>(peers);
    }
    QString status() { return fixture.store().state().statusMessage; }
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
        Machine m;
        QSignalSpy changed(m.slice, &HygieneStore::permissionsChanged);
        QVERIFY(!m.slice->state().agentRights);
        QCoro::waitFor(m.slice->scanFreigaben());
        QCOMPARE(changed.count(), 2); // the scan's start and its end
        QVERIFY(!m.slice->state().freigabenScanning);
        const AgentRights::Report& rights = *m.slice->state().agentRights;
        QCOMPARE(rights.sources.size(), std::size_t(1));
        QCOMPARE(rights.risky(), 1);
        QVERIFY(m.localSource().projectDormant);
        const Autostart::Report& autostart = *m.slice->state().autostart;
        QStringList missing;
        for (const Autostart::Job& job : autostart.missing())
            missing.append(job.label);
        QCOMPARE(missing, (QStringList{QStringLiteral("Sync"), QStringLiteral("/w/nothing-here")}));
        QVERIFY(m.slice->state().security == (Freigaben::Status{true, std::nullopt, false, true}));
    }

    void riskyRuleRemovedAndRestored()
    {
        Machine m;
        QCoro::waitFor(m.slice->scanFreigaben());
        QCoro::waitFor(m.slice->removeAgentRules(m.localSource(), {QStringLiteral("Bash(rm -rf build)")}));
        QCOMPARE(m.status(), QStringLiteral("alpha: 1 rule removed — backup in the data folder Wibbelt"));
        QCOMPARE(ruleTexts(m.localSource()), QStringList{QStringLiteral("Bash(ls)")});
        QCOMPARE(m.slice->state().removals.size(), std::size_t(1));

        QCoro::waitFor(m.slice->undoAgentRemoval(m.slice->state().removals.front()));
        QCOMPARE(m.status(), QStringLiteral("alpha: 1 rule restored"));
        QCOMPARE(ruleTexts(m.localSource()),
                 (QStringList{QStringLiteral("Bash(ls)"), QStringLiteral("Bash(rm -rf build)")}));
        QVERIFY(m.slice->state().removals.empty());
    }

    void failuresAreReported()
    {
        Machine m;
        QCoro::waitFor(m.slice->scanFreigaben());
        AgentRights::Source shared = m.localSource();
        shared.path = m.project + QStringLiteral("/.claude/settings.json");
        QCoro::waitFor(m.slice->removeAgentRules(shared, {QStringLiteral("Bash(ls)")}));
        QCOMPARE(m.status(), QStringLiteral("⚠️ alpha: not changed (notLocal)"));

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

    void aScanAskedForWhileOneRunsRunsAgain()
    {
        Machine m;
        QCoro::Task<> first = m.slice->scanFreigaben();
        QVERIFY(m.slice->state().freigabenScanning);
        test::writeFile(m.local, R"j({"permissions":{"allow":["Bash"]}})j");
        QCoro::waitFor(m.slice->scanFreigaben()); // returns at once, the running scan goes again
        QCoro::waitFor(std::move(first));
        QCOMPARE(ruleTexts(m.localSource()), QStringList{QStringLiteral("Bash")});
    }
};

TAVRIN_TEST(HygieneStoreTest)
#include "HygieneStoreTest.moc"
