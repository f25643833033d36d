#include "Tavrin/Projects/ProjectTableBridge.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/bridge/BridgeStore.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using namespace tavrin;

namespace {

using Parameters = QMap<QString, QString>;

} // namespace

// The project table's actions through the automation bridge, as its feature registers them:
// the editor opens a cached project's folder, and ticking names rows by their projects' names.
class ProjectTableBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_bridge = std::make_unique<test::BridgeStore>();
        m_bridge->registry.bridge().add(projectTableBridge);
    }
    void cleanup() { m_bridge.reset(); }

    void openEditorOpensTheProjectsFolder_data()
    {
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message");
        QTest::newRow("known") << Parameters{{u"project"_qs, u"atlas"_qs}} << true << "opened editor: atlas";
        QTest::newRow("unknown") << Parameters{{u"project"_qs, u"nowhere"_qs}} << false << "project not found";
        // Leaving the parameter out is answered like an unknown name, not with a message of its
        // own.
        QTest::newRow("not named") << Parameters{} << false << "project not found";
    }
    void openEditorOpensTheProjectsFolder()
    {
        QFETCH(Parameters, parameters);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        // The editor's launcher, first on the search path, notes each folder it was given.
        const QString bin = test::homeDir() + u"/editor-bin"_qs;
        const QString noted = test::homeDir() + u"/editor-args"_qs;
        // The script appends, and the file lies in the test home that all data rows use. A line
        // left by an earlier row would break the exact comparison at the end.
        QFile::remove(noted);
        test::writeFile(bin + u"/code"_qs, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + noted.toUtf8() + "\"\n");
        // Without the owner's execute permission the script could not be started as a program.
        QFile(bin + u"/code"_qs).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // Put in front of the old value so that this "code" is found before an editor installed on
        // the machine.
        qputenv("PATH", bin.toUtf8() + ':' + path);
        // PATH belongs to the whole process. The guard also restores it when a failed QCOMPARE or
        // QVERIFY returns early.
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        const FolderCache atlas = test::absentProject(u"atlas"_qs, std::nullopt);
        m_bridge->store.setCachedFolders(std::vector<FolderCache>{atlas});

        const ActionResult result = run(u"openEditor"_qs, parameters);
        QCOMPARE(result.success, opened);
        QCOMPARE(result.message, message);
        if (!opened) {
            // Opening a known project afterwards is the event to wait for: the launcher then
            // holds that one folder and nothing from the refused call before it.
            const Parameters known{{u"project"_qs, u"atlas"_qs}};
            QVERIFY(run(u"openEditor"_qs, known).success);
        }
        // The launcher is a separate process that may write after the action has answered, so the
        // file is polled. Comparing the whole content also catches a second launch.
        QTRY_COMPARE(test::readFile(noted), atlas.path.toUtf8() + '\n');
    }

    void tickRowsTicksTheNamedProjects_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("ticked");
        QTest::newRow("one") << "atlas" << QStringList{u"atlas"_qs};
        QTest::newRow("two") << "atlas,comet" << QStringList{u"atlas"_qs, u"comet"_qs};
        // An unknown name does not fail the action: "atlas,nowhere" succeeds and answers "1
        // ticked", counting matches and not names given.
        QTest::newRow("an unknown name is left out") << "atlas,nowhere" << QStringList{u"atlas"_qs};
        // Naming no project is a valid call too; it answers "0 ticked" and leaves the selection
        // empty.
        QTest::newRow("none clears the ticks") << "" << QStringList();
    }
    void tickRowsTicksTheNamedProjects()
    {
        QFETCH(QString, names);
        QFETCH(QStringList, ticked);
        // No data row asks for beacon, the project ticked beforehand, so its id has to be gone
        // from the selection in each case.
        const std::vector<FolderCache> projects{test::absentProject(u"atlas"_qs), test::absentProject(u"beacon"_qs),
                                                test::absentProject(u"comet"_qs)};
        m_bridge->store.setCachedFolders(projects);
        // A tick from before is replaced, not added to.
        m_bridge->store.set(&StoreState::selectedProjectIds, QSet<QUuid>{projects.at(1).id});

        const ActionResult result = run(u"tickRows"_qs, {{u"projects"_qs, names}});
        QVERIFY(result.success);
        QCOMPARE(result.message, QString::number(ticked.size()) + u" ticked"_qs);
        // The action takes names but the state holds ids, so the expected names are translated
        // through the same projects.
        QSet<QUuid> expected;
        for (const FolderCache& project : projects)
            if (ticked.contains(project.displayName))
                expected.insert(project.id);
        QCOMPARE(m_bridge->store.state().selectedProjectIds, expected);
    }

private:
    ActionResult run(const QString& action, const Parameters& parameters)
    {
        // Blocks until the action's coroutine has finished, which lets the tests read the store's
        // state right after the call.
        return QCoro::waitFor(m_bridge->actions.execute(action, parameters));
    }

    std::unique_ptr<test::BridgeStore> m_bridge;
};

TAVRIN_TEST(ProjectTableBridgeTest)

#include "ProjectTableBridgeTest.moc"
