#include "Tavrin/Goals/TodoBridge.h"
#include "Tavrin/Automation/TestBundle.h"
#include "Tavrin/Goals/TodoStore.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/bridge/BridgeStore.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace tavrin;

// The bridge answers a to-do it added with its id only when the to-do is saved.
class TodoBridgeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BridgeStore> m_bridge;

    ActionResult run(const QString& name, const QMap<QString, QString>& parameters)
    {
        return QCoro::waitFor(m_bridge->actions.execute(name, parameters));
    }

private Q_SLOTS:
    void init()
    {
        locations::setBundleIdentifier(u"org.tavrin.Tavrin"_qs + TestBundle::suffix);
        QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively();
        m_bridge = std::make_unique<test::BridgeStore>();
        m_bridge->store.attach<TodoStore>();
        m_bridge->registry.bridge().add(todoBridge);
    }
    void cleanup()
    {
        m_bridge.reset();
        locations::setBundleIdentifier(std::nullopt);
    }

    // A to-do only in memory is lost at the next start: the caller hears that it was not saved.
    void anAddedToDoIsAnsweredWithItsIdOnlyOnceSaved()
    {
        // A file where the support folder should be: no folder, no to-do file.
        const QString folder = QFileInfo(TodoStore::todosFilePath()).absolutePath();
        test::writeFile(folder, "in the way");
        const ActionResult refused = run(u"todoAdd"_qs, {{u"text"_qs, u"Call the bank"_qs}});
        QVERIFY(QFile::remove(folder));
        QVERIFY2(!refused.success, qPrintable(refused.message));
        QVERIFY2(refused.message.startsWith(u"To-do not saved ("_qs) && refused.message.endsWith(u')'),
                 qPrintable(refused.message));

        const ActionResult added = run(u"todoAdd"_qs, {{u"text"_qs, u"Pay the rent"_qs}});
        QVERIFY2(added.success, qPrintable(added.message));
        const std::optional<Todo> todo = m_bridge->store.findSlice<TodoStore>()->todo(QUuid(added.message));
        QVERIFY2(todo, qPrintable(added.message));
        QCOMPARE(todo->text, u"Pay the rent"_qs);
        QVERIFY(QFileInfo::exists(TodoStore::todosFilePath()));
    }
};

TAVRIN_TEST(TodoBridgeTest)
#include "TodoBridgeTest.moc"
