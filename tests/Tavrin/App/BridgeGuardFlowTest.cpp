#include "Tavrin/App/MainFeatures.h"
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Defaults.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

using FilePicture = QMap<QString, QByteArray>;

// Every file below HOME by its path, with a hash of its bytes; the program's log and caches,
// and what the fake tools record of their calls (the program's own background work calls them),
// are left out, since they are no stored data.
FilePicture storedFiles()
{
    const QDir home(test::homeDir());
    FilePicture picture;
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = home.relativeFilePath(files.next());
        // SQLite's shared-memory index changes with every read of the database; the data it
        // indexes is in the database and its write-ahead log.
        if (path.startsWith(u".local/state/"_qs) || path.startsWith(u".cache/"_qs) || path.startsWith(u"fake-"_qs)
            || path.endsWith(u"-shm"_qs))
            continue;
        QFile file(home.filePath(path));
        picture.insert(path,
                       file.open(QIODevice::ReadOnly)
                           ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                           : QByteArray("unreadable"));
    }
    return picture;
}

// The class table and refusals as the application assembles them.
struct AssembledActions {
    DecisionLedgerStore ledger{QDir::home().filePath(QStringLiteral("guard-decisions.json"))};
    WibbeltStore store{ledger};
    QuillonKitService kit{Defaults(u"bridge-guard-test"_qs)};
    MainRegistry registry{store};
    std::unique_ptr<WibbeltActionProvider> actions = [this] {
        registerMainFeatures(registry, kit);
        return std::make_unique<WibbeltActionProvider>(store, &registry);
    }();
};

// What a guarded action would act on, were it let through: a known project, a verdict, a
// text, an id, a tool, a session.
const QMap<QString, QString> likelyParameters{
    {u"project"_qs, u"atlas"_qs},   {u"projects"_qs, u"atlas"_qs},
    {u"verdict"_qs, u"stopp"_qs},   {u"text"_qs, u"Ship the guard check"_qs},
    {u"name"_qs, u"Guard area"_qs}, {u"id"_qs, u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_qs},
    {u"days"_qs, u"1"_qs},          {u"tool"_qs, u"Claude"_qs},
    {u"to"_qs, u"atlas"_qs},        {u"amount"_qs, u"12"_qs},
    {u"area"_qs, u"Guard area"_qs}, {u"due"_qs, u"2030-01-01"_qs},
};

} // namespace

// The normal build refuses every bridge action that changes stored data or destroys something,
// whatever the action's class says it touches, and no stored file changes: the rule the README
// states, checked against the one class table.
class BridgeGuardFlowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<test::BridgeFlowFixture>(test::BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
        test::RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        QVERIFY(m_flow->app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));
    }
    void cleanupTestCase() { m_flow.reset(); }

    void theNormalBuildRefuses_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("refusal");
        const AssembledActions assembled;
        const QMap<QString, ActionClass> classes = assembled.actions->actionClasses();
        for (auto entry = classes.cbegin(); entry != classes.cend(); ++entry) {
            if (*entry == ActionClass::reads)
                continue;
            QTest::addRow("%s: %s", qPrintable(enumToString(*entry)), qPrintable(entry.key()))
                << entry.key() << assembled.actions->refusal(entry.key());
        }
    }
    void theNormalBuildRefuses()
    {
        QFETCH(QString, action);
        QFETCH(QString, refusal);
        test::RunningApp& app = m_flow->app();
        const FilePicture before = storedFiles();
        const ActionResult result = app.action(action, likelyParameters);
        QVERIFY(!result.success);
        QCOMPARE(result.message, refusal);
        // The snapshot answers after anything the action could have queued.
        QVERIFY(!app.snapshot().isEmpty());
        const FilePicture after = storedFiles();
        QStringList changed;
        for (const QString& path : before.keys() + after.keys()) {
            if (before.value(path) != after.value(path) && !changed.contains(path))
                changed << path;
        }
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u", "_qs)));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

    // The actions known to write what the user decided or kept stand in a guarded class: the
    // table cannot class them as reading and so let them run in the normal build.
    void theWritersAreGuarded_data()
    {
        QTest::addColumn<QString>("action");
        for (const char* action : {"steeringDecide", "steeringUndo", "retire", "reactivate", "resonanceVerdict",
                                   "goalSet", "goalReached", "goalExtend", "captureCallout", "savedResetAdd",
                                   "savedResetUsed", "vaultSync", "focusSet", "inProgressSet", "areaAdd", "promptSave"})
            QTest::newRow(action) << QString::fromUtf8(action);
    }
    void theWritersAreGuarded()
    {
        QFETCH(QString, action);
        const AssembledActions assembled;
        const QMap<QString, ActionClass> classes = assembled.actions->actionClasses();
        QVERIFY2(classes.contains(action), qPrintable(action));
        QVERIFY2(classes.value(action) != ActionClass::reads, qPrintable(action));
    }

private:
    std::unique_ptr<test::BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BridgeGuardFlowTest)

#include "BridgeGuardFlowTest.moc"
