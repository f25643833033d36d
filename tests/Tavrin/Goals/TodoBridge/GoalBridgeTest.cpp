#include "Tavrin/Goals/GoalBridge.h"
#include "Tavrin/Automation/TestBundle.h"
#include "Tavrin/Goals/GoalStore.h"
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

// The bridge answers a goal it set, or a goal's quick action, as done only when the goals file
// holds it: a goal only in memory is gone at the next start.
class GoalBridgeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BridgeStore> m_bridge;

    ActionResult run(const QString& name, const QMap<QString, QString>& parameters)
    {
        return QCoro::waitFor(m_bridge->actions.execute(name, parameters));
    }
    GoalStore& goals() { return *m_bridge->store.findSlice<GoalStore>(); }

private Q_SLOTS:
    void init()
    {
        locations::setBundleIdentifier(u"org.tavrin.Tavrin"_qs + TestBundle::suffix);
        QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively();
        m_bridge = std::make_unique<test::BridgeStore>();
        m_bridge->store.attach<GoalStore>();
        m_bridge->registry.bridge().add(goalBridge);
    }
    void cleanup()
    {
        m_bridge.reset();
        locations::setBundleIdentifier(std::nullopt);
    }

    void aGoalIsAnsweredAsSetOnlyOnceSaved_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("set") << u"goalSet"_qs;
        QTest::newRow("reached") << u"goalReached"_qs;
        QTest::newRow("extend") << u"goalExtend"_qs;
    }
    void aGoalIsAnsweredAsSetOnlyOnceSaved()
    {
        QFETCH(QString, action);
        const ActionResult first = run(u"goalSet"_qs, {{u"text"_qs, u"Ship it"_qs}});
        QVERIFY2(first.success, qPrintable(first.message));
        // A file where the support folder should be: the goals file cannot be written.
        const QString folder = QFileInfo(GoalStore::goalsFilePath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        test::writeFile(folder, "in the way");
        const ActionResult refused = run(action, {{u"text"_qs, action == u"goalSet" ? u"Unsaved"_qs : u"Ship it"_qs}});
        QVERIFY(QFile::remove(folder));
        QVERIFY2(!refused.success, qPrintable(refused.message));
        QVERIFY2(refused.message.startsWith(u"Goal not saved"_qs), qPrintable(refused.message));
        // The list says so above the goals until a write succeeds.
        QVERIFY2(goals().saveProblem() && goals().saveProblem()->contains(u"Goals not saved ("_qs),
                 qPrintable(goals().saveProblem().value_or(u"none"_qs)));

        const ActionResult next = run(u"goalSet"_qs, {{u"text"_qs, u"Next"_qs}});
        QVERIFY2(next.success, qPrintable(next.message));
        QCOMPARE(goals().saveProblem(), std::nullopt);
        QVERIFY(QFileInfo::exists(GoalStore::goalsFilePath()));
    }
};

TAVRIN_TEST(GoalBridgeTest)
#include "GoalBridgeTest.moc"
