#include "Tavrin/Callouts/ClipboardCapture.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/McpCall.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "tests/support/screen/XScreen.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The item of a main-window list row with this title.
auto listRow(const QString& title)
{
    return [title](const UITopologyNode& node) {
        return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == title
            && node.metadata.contains(u"route"_qs);
    };
}

// The titles of the main-window list's lines shown now whose key passes `test`.
QStringList listLines(RunningApp& app, const std::function<bool(const QString& key)>& test)
{
    QStringList titles;
    for (const UITopologyNode& node : app.topology())
        if (node.kind == u"item"_qs && test(node.metadata.value(u"key"_qs)))
            titles << node.metadata.value(u"text"_qs);
    return titles;
}

// Decide Today's summary lines, which open the project table.
QStringList summaryLines(RunningApp& app)
{
    return listLines(app, [](const QString& key) { return key.startsWith(u"card:"_qs); });
}

std::optional<WibbeltData> recordOf(RunningApp& app, const QString& project)
{
    return FolderCache::decodeRecord(test::readFile(ProjectScanner::recordPath(app.projectPath(project))));
}

// Two attempts at one idea: the older one's open question (merge it?) is a question of the day.
const QStringList portfolio{u"atlas"_qs, u"atlas-v2"_qs, u"comet"_qs};

// One run of the command-line client: its words, its exit status and a part of its output.
struct ClientCase {
    QStringList words;
    int status;
    QString printed;
};

} // namespace

// The assembled program through its automation bridge: each flow drives the real binary on a
// virtual display with real repositories and the fake agent tools, and reads what it did back
// from the snapshot, the topology, the screenshot and the files.
class BridgeFlowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    // Each flow starts from a fresh portfolio, configuration and support folder.
    void cleanup() { m_flow->reset(); }

    // The watch folder's repositories become projects; the fast pass rates each through the fake
    // Claude Code, once per project, and the ratings reach the snapshot and the records.
    void discoverAndScan()
    {
        startApp({u"atlas"_qs, u"borealis"_qs, u"comet"_qs});
        QCOMPARE(app().lastState(u"projects"_qs), u"3"_qs);
        for (const QString& name : {u"atlas"_qs, u"borealis"_qs, u"comet"_qs})
            QVERIFY2(app().lastState(u"project."_qs + name).contains(u"tier=Entdeckt"_qs), qPrintable(name));

        const ActionResult triage = app().action(u"triage"_qs);
        QVERIFY(triage.success);
        QCOMPARE(triage.message, u"triage (fast pass) started"_qs);
        for (const QString& name : {u"atlas"_qs, u"borealis"_qs, u"comet"_qs}) {
            QVERIFY2(app().waitForState(u"project."_qs + name, test::valueHas(u"score=72 tier="_qs), 30000),
                     qPrintable(app().lastState(u"project."_qs + name)));
            const auto record = FolderCache::decodeRecord(
                test::readFile(ProjectScanner::recordPath(app().projectPath(name))));
            QVERIFY(record && record->git.isRepo && record->scan && record->scan->fast);
        }
        QVERIFY(app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));
        const QList<QByteArray> calls = test::readFile(app().claudeScript() + u"/calls.jsonl"_qs).trimmed().split('\n');
        QCOMPARE(
            std::count_if(calls.begin(), calls.end(), [](const QByteArray& call) { return call.contains("\"-p\""); }),
            3);
    }

    // A click on a row of the Undecided list selects its project, and a click on the row's Park
    // button decides that project alone; the program lives on after both. The decision survives
    // a restart, and undoing it does too (undoing through the bridge changes stored data: the
    // test bundle).
    void decideAndUndoByClickingARow()
    {
        startApp({u"atlas"_qs, u"beacon"_qs}, u"Tavrin-rovivotest"_qs);
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"unentschieden"_qs}}).success);
        QVERIFY(app().waitForState(u"main.list"_qs, test::valueIs(u"unentschieden"_qs)));
        const auto row = app().waitForNode(listRow(u"atlas"_qs));
        QVERIFY2(row, "no row for atlas in the Undecided list");
        const QString route = row->metadata.value(u"route"_qs);
        QVERIFY(!route.isEmpty());
        QVERIFY(app().click(*row));
        QVERIFY2(app().waitForState(u"main.selection"_qs, test::valueIs(route)),
                 qPrintable(app().lastState(u"main.selection"_qs) + u" "_qs + app().exitInfo()));
        // The snapshot is answered after what the click queued has run: the program still stands.
        QVERIFY2(!app().snapshot().isEmpty() && app().running(), qPrintable(app().exitInfo()));

        const auto park = app().waitForChild(listRow(u"atlas"_qs), [](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.label == u"Park"_qs;
        });
        QVERIFY2(park, "the atlas row shows no Park button");
        QVERIFY(app().click(*park));
        QVERIFY2(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"decision=park"_qs)),
                 qPrintable(app().lastState(u"steering.atlas"_qs) + u" "_qs + app().exitInfo()));
        QVERIFY(app().lastState(u"steering.beacon"_qs).contains(u"decision=-"_qs));
        QVERIFY2(!app().snapshot().isEmpty() && app().running(), qPrintable(app().exitInfo()));
        // Decided, atlas leaves the list.
        QVERIFY(app().waitForState(u"main.rows"_qs, test::valueIs(u"1"_qs)));

        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        QVERIFY(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"decision=park"_qs)));
        const ActionResult undo = app().action(u"steeringUndo"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY2(undo.success, qPrintable(undo.message));
        QVERIFY2(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"decision=-"_qs)),
                 qPrintable(app().lastState(u"steering.atlas"_qs) + u" "_qs + app().exitInfo()));
        const ActionResult again = app().action(u"steeringUndo"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY(!again.success);
        QCOMPARE(again.message, u"no decision to undo"_qs);

        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        QVERIFY(app().waitForState(u"steering.atlas"_qs, test::valueHas(u"decision=-"_qs)));
    }

    // The resonance page opens full width, and the screenshot shows the window that holds it.
    void theResonancePageOpens()
    {
        startApp({u"atlas"_qs});
        const NavigationResult opened = app().navigate(u"resonanzen"_qs);
        QVERIFY(opened.success);
        QCOMPARE(opened.message, u"opened resonances"_qs);
        QVERIFY(app().waitForState(u"main.selection"_qs, test::valueIs(u"tool:resonanz"_qs)));
        QVERIFY(app().waitForNode(
            [](const UITopologyNode& node) { return node.metadata.value(u"class"_qs).contains(u"Resonan"_qs); }));
        const NavigationResult cluster = app().navigate(u"resonanzCluster"_qs, {{u"index"_qs, u"0"_qs}});
        QVERIFY(!cluster.success);
        QCOMPARE(cluster.message, u"no cluster at index 0"_qs);

        const QImage picture = m_flow->screenshot(u"Resonances"_qs);
        QVERIFY(!picture.isNull());
        QVERIFY(picture.width() >= 800);
    }

    // Outside the test bundle every guarded action refuses with its own text, before it reads
    // a parameter; the bridge advertises its fixed 24 names in their order. Both lists are the
    // automation bridge's published ones, written out here, not read from the code.
    void guardedActionsRefuseWithTheirTexts()
    {
        const QString plain = u" runs only in the rovivotest bundle"_qs;
        const QString mirevo = u" needs the rovivotest bundle and a local BRUMMHOLT_MIREVO_URL"_qs;
        QList<std::pair<QString, QString>> guarded;
        for (const char* action :
             {"missionStart",   "missionCancel", "missionApprove",  "doormanMerge", "doormanDismiss", "zurufCapture",
              "zurufAssign",    "areaAdd",       "remoteOrder",     "remoteAnswer", "remoteUndo",     "archiveProject",
              "steeringAccept", "steeringTrash", "steeringArchive", "vocabBuild",   "offersSeed",     "mailSeed",
              "promptSave",     "costSet",       "stopRunning"})
            guarded.append({QString::fromLatin1(action), QString::fromLatin1(action) + plain});
        guarded += QList<std::pair<QString, QString>>{
            {u"sessionSend"_qs, u"sessionSend only in the rovivotest bundle"_qs},
            {u"mailCallout"_qs, u"mailCallout needs the seeded rovivotest bundle and a seeded id"_qs},
            {u"mailProposal"_qs, u"mailProposal needs the seeded rovivotest bundle"_qs},
            {u"mailAct"_qs, u"mailAct needs the seeded rovivotest bundle"_qs},
            {u"mailTick"_qs, u"mailTick needs the seeded rovivotest bundle and id"_qs},
            {u"mailBrainSave"_qs, u"mailBrainSave needs the seeded rovivotest bundle, --vault and a seeded id"_qs},
            {u"mailVerify"_qs, u"mailVerify needs the seeded rovivotest bundle, --vault and a seeded id"_qs},
            {u"chatTurn"_qs, u"chatTurn needs the rovivotest bundle, --vault and text"_qs},
            {u"todoAdd"_qs, u"todoAdd needs the rovivotest bundle and text"_qs},
            {u"todoDone"_qs, u"todoDone needs the rovivotest bundle and id"_qs}};
        startApp({u"atlas"_qs});
        QStringList wrong;
        for (const auto& [action, refusal] : guarded) {
            // Parameters that would let each run: the guard comes first all the same.
            const ActionResult result = app().action(
                action, {{u"project"_qs, u"atlas"_qs}, {u"text"_qs, u"park atlas"_qs}, {u"id"_qs, u"1"_qs}});
            if (result.success || result.message != refusal)
                wrong << action + u": "_qs + result.message;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n"_qs)));
        QVERIFY(QFile::exists(app().projectPath(u"atlas"_qs)));
        // The idea sender's four refuse alike, whatever their parameters.
        QStringList ideaSender;
        for (const char* action : {"mirevoOpen", "mirevoSend", "mirevoFill", "mirevoClose"}) {
            const QString name = QString::fromLatin1(action);
            const ActionResult result = app().action(name, {{u"text"_qs, u"an idea"_qs}});
            if (result.success || result.message != name + mirevo)
                ideaSender << name + u": "_qs + result.message;
        }
        QVERIFY2(ideaSender.isEmpty(), qPrintable(ideaSender.join(u"\n"_qs)));

        const std::optional<QJsonObject> listed = app().request(QJsonObject{{u"request"_qs, u"actions"_qs}});
        QVERIFY(listed);
        QStringList advertised;
        for (const QJsonValue& name : listed->value(u"actions"_qs).toArray())
            advertised << name.toString();
        QCOMPARE(
            advertised,
            (QStringList{u"triage"_qs,           u"deepAnalyze"_qs,     u"fullAnalysis"_qs,   u"retire"_qs,
                         u"reactivate"_qs,       u"openEditor"_qs,      u"potential"_qs,      u"demand"_qs,
                         u"implementation"_qs,   u"setupCheck"_qs,      u"marketing"_qs,      u"archiveProject"_qs,
                         u"resonanceVerdict"_qs, u"maintenanceTick"_qs, u"chatSend"_qs,       u"missionGenerate"_qs,
                         u"missionStatus"_qs,    u"steeringAccept"_qs,  u"steeringDecide"_qs, u"steeringUndo"_qs,
                         u"steeringArchive"_qs,  u"missionStart"_qs,    u"missionApprove"_qs, u"missionCancel"_qs}));
    }

    // The bridge listens only on the socket WIBBELT_BRIDGE_SOCKET names, for its user alone;
    // with the bridge on and no socket named, nothing listens.
    void theSocketIsOnlyTheTests()
    {
        startApp({u"atlas"_qs});
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(app().socketPath()).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        QCOMPARE(status.st_mode & 0777, 0600u);

        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        options.automation = false;
        options.environment = {{u"WIBBELT_BRIDGE"_qs, u"1"_qs}};
        const qsizetype before = test::appLogText().count(u"Automation bridge on, without a socket"_qs);
        RunningApp& unnamed = m_flow->prepare(options);
        QVERIFY2(unnamed.start(), qPrintable(unnamed.error()));
        QCOMPARE(test::appLogText().count(u"Automation bridge on, without a socket"_qs), before + 1);
        QVERIFY(!QFileInfo::exists(unnamed.socketPath()));
        QCOMPARE(QDir(QFileInfo(unnamed.socketPath()).path())
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Destructive actions run only in the test bundle.
    void destructiveActionsNeedTheTestBundle()
    {
        startApp({u"atlas"_qs});
        const ActionResult refused = app().action(u"archiveProject"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, u"archiveProject runs only in the rovivotest bundle"_qs);
        const ActionResult noError = app().action(u"reportError"_qs);
        QVERIFY(!noError.success);
        QCOMPARE(noError.message, u"reportError runs only in the rovivotest bundle"_qs);
        QVERIFY(QFile::exists(app().projectPath(u"atlas"_qs)));

        startApp({u"atlas"_qs}, u"Tavrin-rovivotest"_qs);
        const ActionResult unknown = app().action(u"archiveProject"_qs, {{u"project"_qs, u"Atlas"_qs}});
        QVERIFY(!unknown.success);
        QCOMPARE(unknown.message, u"project not found"_qs);
        const ActionResult archived = app().action(u"archiveProject"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY2(archived.success, qPrintable(archived.message));
        QCOMPARE(archived.message, u"archiveProject: atlas"_qs);
    }

    // The run-time kit's error events reach the bridge's clients: an error reported in the
    // program comes to every connected client as one "error_added" event with the kit's entry,
    // and a repeat within the kit's two seconds counts into that entry.
    void reportedErrorsReachTheBridgeClients()
    {
        startApp({u"atlas"_qs}, u"Tavrin-rovivotest"_qs);
        BridgeConnection second(app().socketPath());
        QVERIFY2(second.connectToServer(5000), qPrintable(second.error()));
        const ActionResult reported = app().action(
            u"reportError"_qs, {{u"message"_qs, u"disk full"_qs}, {u"diagnostics"_qs, u"while saving /tmp/x"_qs}});
        QVERIFY2(reported.success, qPrintable(reported.message));
        for (BridgeConnection* client : {&app().connection(), &second}) {
            const auto event = client->nextEvent(10000);
            QVERIFY2(event, qPrintable(client->error()));
            QCOMPARE(event->value(u"event"_qs).toString(), u"error_added"_qs);
            const QJsonObject entry = event->value(u"entry"_qs).toObject();
            QCOMPARE(entry.value(u"error"_qs).toString(), u"disk full"_qs);
            QCOMPARE(entry.value(u"errorType"_qs).toString(), u"AutomationError"_qs);
            QCOMPARE(entry.value(u"source"_qs).toString(), u"manual"_qs);
            QCOMPARE(entry.value(u"diagnostics"_qs).toString(), u"while saving /tmp/x"_qs);
            QCOMPARE(entry.value(u"count"_qs).toInt(), 1);
        }
        QVERIFY(app().action(u"reportError"_qs, {{u"message"_qs, u"disk full"_qs}}).success);
        const auto repeat = second.nextEvent(10000);
        QVERIFY2(repeat, qPrintable(second.error()));
        QCOMPARE(repeat->value(u"entry"_qs).toObject().value(u"count"_qs).toInt(), 2);
        QVERIFY(app().running());
    }

    // A text captured in one session and again in the next is one callout: the second capture
    // brings the stored one back up. Copies an earlier build left are cleaned up at launch.
    void captureTheSameCalloutInTwoSessions()
    {
        startApp({u"atlas"_qs}, u"Tavrin-rovivotest"_qs); // capturing stores a callout
        const QString text = u"https://example.org/a-tool-worth-trying"_qs;
        const ActionResult first = app().action(u"captureCallout"_qs, {{u"text"_qs, text}});
        QVERIFY2(first.success, qPrintable(first.message));
        QCOMPARE(app().snapshot().value(u"callouts"_qs), u"1"_qs);
        QCOMPARE(calloutRows(text), 1);

        QVERIFY2(m_flow->restart(), qPrintable(m_flow->error()));
        QCOMPARE(app().snapshot().value(u"callouts"_qs), u"1"_qs);
        const ActionResult second = app().action(u"captureCallout"_qs, {{u"text"_qs, u"  "_qs + text + u"\n"_qs}});
        QVERIFY2(second.success, qPrintable(second.message));
        QVERIFY2(second.message.startsWith(u"📌 Already captured"_qs), qPrintable(second.message));
        QCOMPARE(app().snapshot().value(u"callouts"_qs), u"1"_qs);
        QCOMPARE(calloutRows(text), 1);

        // A copy written behind the program's back goes at the next launch.
        app().stop();
        Find copy = ClipboardCapture::newCallout(text, QDateTime::currentDateTimeUtc());
        QVERIFY(FindStore(calloutDatabase()).insert(copy));
        QCOMPARE(calloutRows(text), 2);
        QVERIFY2(app().start(), qPrintable(app().error()));
        QCOMPARE(app().snapshot().value(u"callouts"_qs), u"1"_qs);
        QCOMPARE(calloutRows(text), 1);
    }

    // A malformed line gets an error answer and the program goes on answering. The program
    // explores nothing itself: a well-formed exploration request gets an answer without a step.
    void malformedRequestsAreAnsweredNotFatal()
    {
        startApp({u"atlas"_qs});
        for (const QByteArray& line :
             {QByteArray("not json"), QByteArray("[1,2]"), QByteArray(R"({"request":"navigate"})"),
              QByteArray(R"({"request":"action","action":"triage","parameters":{"a":1}})"),
              QByteArray(R"({"request":"explore","explore":{"max_actions":3}})")}) {
            const auto answer = app().connection().rawLine(line, 10000);
            QVERIFY2(answer, line.constData());
            QCOMPARE(answer->value(u"answer"_qs).toString(), u"error"_qs);
        }
        const auto explored = app().connection().rawLine(
            R"({"request":"explore","id":7,"explore":{"allow_actions":[],"deny_actions":[],"target_routes":["main"]}})",
            10000);
        QVERIFY(explored);
        QCOMPARE(*explored, (QJsonObject{{u"answer"_qs, u"explore"_qs}, {u"id"_qs, 7}}));
        QCOMPARE(app().snapshot().value(u"projects"_qs), u"1"_qs);
    }

    // A watch folder that cannot be searched says so on the status line, by name.
    void aWatchFolderThatCannotBeSearchedIsNamed_data()
    {
        QTest::addColumn<bool>("aFile");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << false << u" does not exist"_qs;
        QTest::newRow("a file") << true << u" is not a folder"_qs;
    }
    void aWatchFolderThatCannotBeSearchedIsNamed()
    {
        QFETCH(bool, aFile);
        QFETCH(QString, problem);
        m_flow->prepare({});
        QDir(app().watchFolder()).removeRecursively();
        if (aFile)
            test::writeFile(app().watchFolder(), "not a folder");
        QVERIFY2(app().start(), qPrintable(app().error()));
        QVERIFY2(app().waitForState(u"status"_qs, test::valueHas(u"Watch folder "_qs + app().watchFolder() + problem)),
                 qPrintable(app().lastState(u"status"_qs)));
    }

    // A record that is a link is named on the status line when the quick scan ends, with the one
    // error it counted, and it is neither read, copied into the project nor written through,
    // wherever it points: to a folder that does not exist, or to a file of the user's.
    void aLinkedRecordIsNamedAndLeftAlone_data()
    {
        QTest::addColumn<QString>("target"); // below HOME
        QTest::addColumn<QByteArray>("bytes"); // what the target holds; empty: it does not exist
        QTest::newRow("a folder that does not exist") << u"/no-such-folder/record"_qs << QByteArray();
        QTest::newRow("the user's shell profile") << u"/.bashrc"_qs << QByteArray("export PATH=$HOME/bin:$PATH\n");
    }
    void aLinkedRecordIsNamedAndLeftAlone()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        startApp({u"atlas"_qs});
        QVERIFY(app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));
        const QString project = app().projectPath(u"atlas"_qs);
        const QString record = ProjectScanner::recordPath(project);
        const QString linked = app().home() + target;
        if (!bytes.isEmpty())
            test::writeFile(linked, bytes);
        QFile::remove(record);
        QVERIFY(QFile::link(linked, record));
        const auto entries = [&project] {
            return QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();
        QVERIFY(app().action(u"triage"_qs).success);
        QVERIFY2(app().waitForState(
                     u"status"_qs,
                     test::valueHas(u"⚠️ 1 error: "_qs + record + u" is not read: it is a link to "_qs), 30000),
                 qPrintable(app().lastState(u"status"_qs)));
        QCOMPARE(entries(), before);
        QVERIFY(QFileInfo(record).isSymLink());
        QCOMPARE(QFileInfo::exists(linked), !bytes.isEmpty());
        if (!bytes.isEmpty())
            QCOMPARE(test::readFile(linked), bytes);
    }

    // Opening a project by name selects the route its list row carries, so that the row shows
    // selected.
    void aProjectOpenedByNameIsTheSelectedRow()
    {
        startApp({u"atlas"_qs, u"beacon"_qs});
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"unentschieden"_qs}, {u"project"_qs, u"atlas"_qs}}).success);
        const auto row = app().waitForNode(listRow(u"atlas"_qs));
        QVERIFY2(row, "no row for atlas in the Undecided list");
        const QString route = row->metadata.value(u"route"_qs);
        QVERIFY2(app().waitForState(u"main.selection"_qs, test::valueIs(route)),
                 qPrintable(app().lastState(u"main.selection"_qs) + u" ≠ "_qs + route));
    }

    // The MCP server built beside the program, started as the README says (no options), lists
    // the projects of the watch folders that program reads.
    void theMcpServerReadsTheWatchFoldersOfTheBuildBesideIt()
    {
        startApp({u"atlas"_qs, u"beacon"_qs});
        QCOMPARE(app().lastState(u"projects"_qs), u"2"_qs);
        // The server lists the projects that have a record: the quick scan writes them.
        QVERIFY(app().action(u"triage"_qs).success);
        for (const QString& name : {u"atlas"_qs, u"beacon"_qs})
            QVERIFY2(app().waitForState(u"project."_qs + name, test::valueHas(u"score=72 tier="_qs), 30000),
                     qPrintable(app().lastState(u"project."_qs + name)));
        const test::McpAnswer listed = test::callMcpTool(u"list_projects"_qs);
        QVERIFY(listed.ended);
        const QString& answer = listed.output;
        QVERIFY2(answer.contains(u"2 projects"_qs) && answer.contains(u"atlas"_qs) && answer.contains(u"beacon"_qs),
                 qPrintable(answer + listed.errorOutput));
    }

    // Decide Today lists the day's questions as rows the user can pick, as many as it counts.
    void decideTodayShowsTheDaysQuestions()
    {
        startApp(portfolio);
        // Rated, the projects carry proposals to decide on.
        // The triage may end between two snapshots, so the flow waits for its scores, not for
        // the moment it runs.
        QVERIFY(app().action(u"triage"_qs).success);
        for (const QString& name : portfolio)
            QVERIFY2(app().waitForState(u"project."_qs + name, test::valueHas(u"score=72 tier="_qs), 30000),
                     qPrintable(app().lastState(u"project."_qs + name)));
        QVERIFY(app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs), 30000));
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY2(app().waitForState(u"main.rows"_qs, [](const QString& rows) { return rows.toInt() > 0; }),
                 qPrintable(app().lastState(u"main.rows"_qs) + u" "_qs + app().lastState(u"steering.atlas"_qs)));
        const int counted = app().lastState(u"main.rows"_qs).toInt();
        QTRY_COMPARE_WITH_TIMEOUT(listRows(app()).size(), counted, 10000);
        for (const QString& title : listRows(app()))
            QVERIFY2(portfolio.contains(title), qPrintable(title));
        // Above them the summary of the other proposals.
        QVERIFY2(!summaryLines(app()).isEmpty(), "no summary of the open proposals");
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"DecideToday"_qs));
        // Shown with nothing selected, the list selects its first project.
        QVERIFY(app().waitForState(u"main.selection"_qs, [](const QString& value) { return !value.isEmpty(); }));

        // The proposed quick verdict decides that project at once, and it leaves the day's list.
        const QString first = listRows(app()).front();
        const auto row = [&first](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == first;
        };
        const auto proposed = app().waitForChild(row, [](const UITopologyNode& node) {
            return node.role == u"button"_qs && node.metadata.value(u"proposed"_qs) == u"true"_qs;
        });
        QVERIFY2(proposed, "the first row offers no proposed verdict");
        QVERIFY(app().click(*proposed));
        QVERIFY2(app().waitForState(u"steering."_qs + first,
                                    [](const QString& value) { return !value.contains(u"decision=-"_qs); }),
                 qPrintable(app().lastState(u"steering."_qs + first)));
        QTRY_VERIFY_WITH_TIMEOUT(!listRows(app()).contains(first), 10000);

        // A summary line opens the project table on its slice.
        // The decision leaves the list where it was: no page opened by itself. Nothing marks that
        // none will open: a while for one to open if it would.
        QVERIFY(!QTest::qWaitFor([this] { return app().snapshot().value(u"main.selection"_qs) == u"table"_qs; }, 500));
        QVERIFY2(app().snapshot().value(u"main.list"_qs) == u"heute"_qs, qPrintable(app().exitInfo()));
        const QStringList summary = summaryLines(app());
        QVERIFY(!summary.isEmpty());
        const QString title = summary.front();
        const auto line = app().waitForNode([&title](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == title;
        });
        QVERIFY(line);
        QVERIFY(app().click(*line));
        QVERIFY2(app().waitForState(u"main.selection"_qs, test::valueIs(u"table"_qs)),
                 qPrintable(app().lastState(u"main.selection"_qs)));
    }

    // Before any scan every project still waits for its git facts: Decide Today lists them all the
    // same, each saying to scan first, rather than an empty page under "3 left".
    void decideTodayListsProjectsNotYetScanned()
    {
        startApp(portfolio);
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY(app().waitForState(u"main.list"_qs, test::valueIs(u"heute"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(listRows(app()).size(), portfolio.size(), 10000);
        for (const QString& title : listRows(app()))
            QVERIFY2(portfolio.contains(title), qPrintable(title));
        QCOMPARE(app().lastState(u"main.rows"_qs), QString::number(portfolio.size()));
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"DecideTodayUnscanned"_qs));
    }

    // Without Claude Code, Codex or any other agent, the toolbar's Scan still saves each
    // project's git facts and says so.
    void scanWithoutAnAIProviderSavesTheGitFacts()
    {
        // No agent tool anywhere on the search paths.
        startApp(portfolio, u"Tavrin"_qs,
                 {{u"TAVRIN_TOOL_PATH"_qs, u"/usr/bin:/bin"_qs}, {u"PATH"_qs, u"/usr/bin:/bin"_qs}});
        for (const QString& project : portfolio) {
            const auto record = recordOf(app(), project);
            QVERIFY2(!record || !record->git.isRepo, qPrintable(project));
        }
        QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        const auto scan = app().waitForNode(test::labelled(u"button"_qs, u"Scan"_qs));
        QVERIFY2(scan, "the toolbar shows no Scan button");
        QVERIFY(app().click(*scan));
        QVERIFY2(
            app().waitForState(u"status"_qs,
                               test::valueIs(u"⚠️ No AI provider: git facts of 3/3 projects saved, none rated"_qs)),
            qPrintable(app().lastState(u"status"_qs)));
        QVERIFY(app().waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));
        for (const QString& project : portfolio) {
            const auto record = recordOf(app(), project);
            QVERIFY2(record && record->git.isRepo && record->git.totalCommits == 1, qPrintable(project));
        }
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"ScanWithoutProvider"_qs));
    }

    // A list whose rows are still to come says that it has nothing to list, in its column.
    void listsStillToComeShowTheirEmptyLine()
    {
        startApp({u"atlas"_qs});
        const std::pair<QString, QStringList> lists[] = {
            {u"ziele"_qs, {u"No goal yet. What do you want to reach, and by when?"_qs}},
            {u"todos"_qs, {u"Nothing to do. A to-do can come from a mail, a day in the calendar or here."_qs}},
            // Nothing in the last week; the GitHub pushes may not have arrived yet.
            {u"arbeit"_qs,
             {u"No commits, GitHub pushes or Claude sessions in this period."_qs,
              u"The GitHub inventory is still loading — the pushes follow shortly."_qs,
              u"No work found. GitHub pushes are missing: the inventory could not load (is gh signed in?)."_qs}},
        };
        for (const auto& [list, texts] : lists) {
            QVERIFY(app().navigate(u"main"_qs, {{u"list"_qs, list}}).success);
            QVERIFY(app().waitForState(u"main.list"_qs, test::valueIs(list)));
            const auto line = app().waitForNode([&texts](const UITopologyNode& node) {
                return node.kind == u"item"_qs && texts.contains(node.metadata.value(u"text"_qs));
            });
            QVERIFY2(line, qPrintable(list));
        }
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"EmptyLine-arbeit"_qs));
    }

    // The command-line client prints each answer and tells by its exit status whether the
    // request worked.
    void theCommandLineClientDrivesTheProgram()
    {
        startApp({u"atlas"_qs});
        const std::vector<ClientCase> cases{
            {{u"snapshot"_qs}, 0, u"\"project.atlas\": \"score=-"_qs},
            {{u"action"_qs, u"deepAnalyze"_qs, u"project=nowhere"_qs}, 1, u"\"message\": \"project not found\""_qs},
            {{u"explore"_qs, u"max=2"_qs, u"target=main"_qs}, 0, u"\"answer\": \"explore\""_qs},
            {{u"explore"_qs, u"max=two"_qs}, 2, QString()},
        };
        for (const ClientCase& each : cases) {
            const auto run = m_flow->runClient(each.words);
            const QString& printed = run.printed;
            QVERIFY2(run.status == each.status, qPrintable(each.words.join(u' ') + u'\n' + printed));
            QVERIFY2(printed.contains(each.printed), qPrintable(printed));
            if (each.words.first() == u"explore"_qs)
                QVERIFY2(!printed.contains(u"\"result\""_qs), qPrintable(printed));
        }
    }

private:
    void startApp(const QStringList& repositories, const QString& program = u"Tavrin"_qs,
                  const QMap<QString, QString>& environment = {})
    {
        RunningApp::Options options;
        options.program = program;
        options.repositories = repositories;
        options.environment = environment;
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
    }

    // The callout database of the test bundle.
    static QString calloutDatabase()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".rovivotest"_qs);
        const QString url = FindStore::defaultURL();
        locations::setBundleIdentifier(std::nullopt);
        return url;
    }

    static int calloutRows(const QString& text)
    {
        const std::vector<Find> all = FindStore(calloutDatabase()).all();
        return int(std::count_if(all.begin(), all.end(), [&text](const Find& find) { return find.rawValue == text; }));
    }

    RunningApp& app() { return m_flow->app(); }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BridgeFlowsTest)

#include "BridgeFlowsTest.moc"
