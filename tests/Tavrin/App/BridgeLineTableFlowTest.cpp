#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The shapes the snapshot's values take: a count, a truth value, a date or a hyphen, and so on.
const QString count = u"\\d+"_qs;
const QString integer = u"-?\\d+"_qs;
const QString truth = u"true|false"_qs;
const QString date = u"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ"_qs;
const QString dateOrNone = u"-|"_qs + date;
const QString countOrNone = u"-|\\d+"_qs;
const QString truthOrNone = u"-|true|false"_qs;
const QString anything = u"(?s).*"_qs;
const QString yesNo = u"yes|no"_qs;
const QString level = u"ok|low|critical"_qs;
const QString area = u"(unsichtbar|projekte|werkzeuge|agenten|modelle|geschuetzt|system|programme|sonstiges)"_qs;

// One line of the bridge: what is asked, what the answer must match (whole), and why it may
// still be missing. A line with a reason is an expected failure that fails the test once it
// answers: then its reason goes.
struct Line {
    QString name;
    QString answer;
    QString missing = {};
};

bool matchesWhole(const QString& pattern, const QString& text)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

// Checks every line with `answerOf` (nullopt: no answer at all): the lines without a reason
// together, then each marked line on its own, as an expected failure.
void checkLines(const QList<Line>& lines, const std::function<std::optional<QString>(const Line&)>& answerOf)
{
    QStringList wrong;
    QList<std::pair<const Line*, QString>> marked;
    for (const Line& line : lines) {
        const std::optional<QString> answer = answerOf(line);
        const bool right = answer && matchesWhole(line.answer, *answer);
        const QString seen = line.name + u": "_qs + (answer ? u"\""_qs + *answer + u"\""_qs : u"(none)"_qs);
        if (!line.missing.isEmpty())
            marked.append({&line, right ? QString() : seen});
        else if (!right)
            wrong << seen;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"\n"_qs)));
    for (const auto& [line, seen] : marked) {
        QEXPECT_FAIL("", qPrintable(line->name + u": "_qs + line->missing), Continue);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    }
}

} // namespace

// Every snapshot key, route and action of the automation bridge, as its documentation names
// them, on the real program with one seeded project: each answers in its documented shape.
class BridgeLineTableFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void everySnapshotKeyAnswersInItsShape()
    {
        const QList<Line> keys{
            {u"projects"_qs, u"1"_qs},
            {u"scanning"_qs, truth},
            {u"resonances"_qs, count},
            {u"status"_qs, anything},
            {u"project.atlas"_qs,
             u"score=(-|\\d+) tier=(Entdeckt|Bewertet|Tief) stale=(-|\\d+) retired=(true|false) "
             "suggestRetire=(true|false)"_qs},
            {u"maintenance.enabled"_qs, truth},
            {u"maintenance.lastDailyRun"_qs, dateOrNone},
            {u"maintenance.lastWeeklyRun"_qs, dateOrNone},
            {u"maintenance.lastMonthlyRun"_qs, dateOrNone},
            {u"maintenance.newThisWeek"_qs, integer},
            {u"maintenance.weeklyDigest"_qs, anything},
            {u"maintenance.quarterlyAlerts"_qs, count},
            {u"steering.pending.clear"_qs, count},
            {u"steering.pending.likely"_qs, count},
            {u"steering.pending.open"_qs, count},
            {u"steering.builds"_qs, integer},
            {u"steering.decided"_qs, count},
            {u"steering.active"_qs, count},
            {u"steering.readyToArchive"_qs, count},
            {u"steering.today"_qs, anything},
            {u"steering.atlas"_qs,
             u"proposal=(weiter|park|stopp|merge) conf=(Clear|Likely|Open) rule=.* into=.* "
             "decision=(-|weiter|park|stopp|merge) why=.*"_qs},
            {u"inProgress.names"_qs, u""_qs},
            {u"focus.names"_qs, u""_qs},
            {u"todos.open"_qs, u"0"_qs},
            {u"todos.due"_qs, u"0"_qs},
            {u"goals.set"_qs, u"0"_qs},
            {u"goals.texts"_qs, u""_qs},
            {u"goals.overdue"_qs, u""_qs},
            {u"goals.finish"_qs, u""_qs},
            {u"goals.go"_qs, anything},
            {u"evening.open"_qs, u""_qs},
            {u"evening.safe"_qs, u""_qs},
            {u"evening.shown"_qs, truth},
            {u"costs.projects"_qs, anything},
            {u"costs.known"_qs, u"\\d+\\.\\d\\d"_qs},
            {u"costs.unknown"_qs, count},
            {u"cleanup.open"_qs, count},
            {u"lifecycle.deleted"_qs, u"0"_qs},
            {u"doorman.matches"_qs, u""_qs},
            {u"hotkey.label"_qs, u".+"_qs},
            {u"main.list"_qs, anything},
            {u"main.selection"_qs, anything},
            {u"main.search"_qs, u""_qs},
            {u"main.tab"_qs, u"overview|bericht|readme|launch|mission"_qs},
            {u"main.rows"_qs, count},
            {u"prompts.names"_qs, anything},
            {u"pelor.features"_qs, count},
            {u"pelor.discovered"_qs, count},
            {u"pelor.hint"_qs, u".+"_qs},
            {u"prompts.linked"_qs, count},
            // Agents, callouts, remote orders, the idea sender and mail.
            {u"claude.five_hour"_qs, countOrNone},
            {u"claude.seven_day"_qs, countOrNone},
            {u"claude.tight"_qs, truth},
            {u"para.eingang"_qs, count},
            {u"zuruf.cloud"_qs, u".+"_qs},
            {u"para.ressourcen"_qs, count},
            {u"para.archiv"_qs, count},
            {u"para.areas"_qs, anything},
            {u"para.vocab"_qs, count},
            {u"para.vocabProgress"_qs, u"-|\\d+/\\d+"_qs},
            {u"remote.count"_qs, u"0"_qs},
            {u"mail.enabled"_qs, truth},
            {u"mail.accounts"_qs, count},
            {u"mail.seeded"_qs, u"false"_qs},
            {u"mail.reply"_qs, count},
            {u"mail.money"_qs, count},
            {u"mail.new"_qs, count},
            {u"mail.notices"_qs, count},
            {u"mail.canGo"_qs, count},
            {u"mail.sort.moves"_qs, count},
            {u"mail.sort.ticked"_qs, count},
            {u"mail.runs"_qs, count},
            {u"mail.proposals"_qs, count},
            {u"mail.actions"_qs, count},
            {u"mail.lastAction"_qs, u""_qs},
            {u"mail.lastActionCount"_qs, u"0"_qs},
            {u"sessions.list"_qs, anything},
            {u"sessions.waiting"_qs, count},
            {u"sessions.peeks"_qs, count},
            {u"orchestrator.turns"_qs, count},
            {u"orchestrator.failed"_qs, yesNo},
            {u"orchestrator.running"_qs, yesNo},
            {u"sessions.projects"_qs, anything},
            {u"resets.saved"_qs, u""_qs},
            {u"resets.early"_qs, anything},
            {u"codex.limit"_qs, u"-|\\d+ (seven_day|five_hour)"_qs},
            {u"claude.tokensToday"_qs, countOrNone},
            {u"claude.tokensFiveHours"_qs, countOrNone},
            {u"claude.topProject"_qs, u".+"_qs},
            // The machine, its disks, processes, rights, fleet and Cloudflare.
            {u"disk.level"_qs, u"-|"_qs + level},
            {u"disk.free"_qs, countOrNone},
            {u"disk.projects"_qs, count},
            {u"disk.reclaimable"_qs, count},
            {u"disk.memoryPressure"_qs, level},
            {u"disk.underLoad"_qs, truth},
            {u"fleet.machines"_qs,
             u"-|[^,]+:(ok|unknown|attention|critical)(,[^,]+:(ok|unknown|attention|critical))*"_qs},
            {u"fleet.leitstand"_qs, u".+"_qs},
            {u"cloudflare.zones"_qs, count},
            {u"cloudflare.workers"_qs, count},
            {u"cloudflare.findings"_qs, anything},
            {u"cloudflare.source"_qs, u".+"_qs},
            {u"load.cpu"_qs, countOrNone},
            {u"load.top"_qs, u".+"_qs},
            {u"load.explained"_qs, anything},
            {u"load.memoryTop"_qs, u".+"_qs},
            {u"trash.ready"_qs, anything},
            {u"trash.blocked"_qs, anything},
            {u"trash.bytes"_qs, count},
            {u"devspace.items"_qs, count},
            {u"devspace.offered"_qs, count},
            {u"devspace.offeredBytes"_qs, count},
            {u"devspace.measuring"_qs, truth},
            {u"devspace.idle"_qs, count},
            {u"devspace.idleBytes"_qs, count},
            {u"devspace.derivedData"_qs, u"total=\\d+ offered=\\d+"_qs},
            {u"devspace.simulator"_qs, u"total=\\d+ offered=\\d+"_qs},
            {u"devspace.emulator"_qs, u"total=\\d+ offered=\\d+"_qs},
            {u"devspace.deviceSupport"_qs, u"total=\\d+ offered=\\d+"_qs},
            {u"devspace.cache"_qs, u"total=\\d+ offered=\\d+"_qs},
            {u"storage.measure"_qs, anything},
            {u"diskmap.areas"_qs, u"-|("_qs + area + u"=\\d+)(,"_qs + area + u"=\\d+)*"_qs},
            {u"diskmap.full"_qs, truthOrNone},
            {u"diskmap.measuring"_qs, truth},
            {u"diskoffers"_qs, u""_qs},
            {u"diskoffers.blocked"_qs, u"0"_qs},
            {u"advice.count"_qs, count},
            {u"advice.bytes"_qs, count},
            {u"advice.items"_qs, anything},
            {u"advice.browsers"_qs, anything},
            {u"advice.swap"_qs, count},
            {u"advice.growth"_qs, anything},
            {u"freigaben.apps"_qs, countOrNone},
            {u"freigaben.readable"_qs, truthOrNone},
            {u"security.firewall"_qs, truthOrNone},
            {u"freigaben.recent"_qs, countOrNone},
            {u"agents.rules"_qs, countOrNone},
            {u"agents.wide"_qs, countOrNone},
            {u"agents.risky"_qs, countOrNone},
            {u"agents.files"_qs, countOrNone},
            {u"autostart.jobs"_qs, countOrNone},
            {u"autostart.review"_qs, countOrNone},
            {u"free.open"_qs, count},
            {u"free.jobs"_qs, count},
            {u"running.servers"_qs, anything},
            {u"running.simulators"_qs, anything},
            {u"running.containers"_qs, anything},
        };
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        const QMap<QString, QString> snapshot = app().snapshot();
        QVERIFY(!snapshot.isEmpty());
        checkLines(keys, [&snapshot](const Line& line) -> std::optional<QString> {
            const auto found = snapshot.constFind(line.name);
            return found == snapshot.constEnd() ? std::nullopt : std::optional<QString>(*found);
        });
        // The idea sender's keys stand only while a sender is open, and none is.
        for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it)
            QVERIFY2(!it.key().startsWith(u"mirevo."_qs), qPrintable(it.key()));
    }

    void everyRouteAnswersItsText()
    {
        const QList<Line> routes{
            {u"LIST"_qs, u"false unknown route: LIST"_qs},
            {u"list"_qs, u"true opened project list"_qs},
            {u"cockpit project=atlas"_qs, u"true opened cockpit: atlas"_qs},
            {u"cockpit"_qs, u"true opened project list \\(cockpit grid removed\\)"_qs},
            {u"settings"_qs, u"true opened settings"_qs},
            {u"settings section=github"_qs, u"true opened settings: GitHub"_qs},
            {u"settings section=KI-Provider"_qs, u"true opened settings: KI-Provider"_qs},
            {u"chat"_qs, u"true opened rovivo chat"_qs},
            {u"activity"_qs, u"true opened activity"_qs},
            {u"goals"_qs, u"true opened goals calendar"_qs},
            {u"calibration"_qs, u"true opened calibration"_qs},
            {u"brain"_qs, u"true opened brain"_qs},
            {u"main"_qs, u"true opened main window"_qs},
            {u"dashboard"_qs, u"true opened main window \\(dashboard is gone\\)"_qs},
            {u"mission"_qs, u"false no active mission"_qs},
            {u"inbox"_qs, u"true opened tester inbox"_qs},
            {u"feedback"_qs, u"true opened feedback window"_qs},
            {u"resonanzen"_qs, u"true opened resonances"_qs},
            {u"steuerung"_qs, u"true opened project list: klar"_qs},
            {u"steuerung filter=offen"_qs, u"true opened project list: offen"_qs},
            {u"windows"_qs, u"true active=(true|false) key=.* ordered: .+"_qs},
            {u"panelPreview"_qs, u"true opened panel preview \\d+x\\d+"_qs},
            {u"panel"_qs,
             u"true opened menu bar panel|false no status item button found \\(windows: .*\\)|false status item "
             "clicked, but no panel window appeared — use panelPreview"_qs},
            {u"resonanzCluster index=-1"_qs, u"false no cluster at index -1"_qs},
            {u"resonanzCluster index=x"_qs, u"false no cluster at index 0"_qs},
        };
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        checkLines(routes, [this](const Line& line) -> std::optional<QString> {
            const auto [route, parameters] = split(line.name);
            const NavigationResult result = app().navigate(route, parameters);
            return (result.success ? u"true "_qs : u"false "_qs) + result.message;
        });

        const std::optional<QJsonObject> listed = app().request(QJsonObject{{u"request"_qs, u"routes"_qs}});
        QVERIFY(listed);
        QStringList advertised;
        for (const QJsonValue& name : listed->value(u"routes"_qs).toArray())
            advertised << name.toString();
        QCOMPARE(advertised,
                 (QStringList{u"list"_qs, u"cockpit"_qs, u"settings"_qs, u"inbox"_qs, u"feedback"_qs, u"resonanzen"_qs,
                              u"resonanzCluster"_qs, u"steuerung"_qs, u"chat"_qs, u"mission"_qs, u"panel"_qs,
                              u"panelPreview"_qs, u"windows"_qs, u"main"_qs}));
    }

    // What a route changes shows in the snapshot's main-window keys.
    void theRoutesMoveTheMainWindow()
    {
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        struct Step {
            QString route;
            QString key;
            QString value;
        };
        const QList<Step> steps{
            {u"settings"_qs, u"main.selection"_qs, u"settings:Allgemein"_qs},
            {u"settings section=mail"_qs, u"main.selection"_qs, u"settings:Mail"_qs},
            {u"main search=atl"_qs, u"main.search"_qs, u"atl"_qs},
            {u"main tab=report"_qs, u"main.tab"_qs, u"bericht"_qs},
            {u"main tab=README"_qs, u"main.tab"_qs, u"readme"_qs},
            // The case name is compared exactly and the raw value is "Report": nothing matches.
            {u"main tab=Bericht"_qs, u"main.tab"_qs, u"readme"_qs},
            {u"main tab=mission"_qs, u"main.tab"_qs, u"mission"_qs},
        };
        for (const Step& step : steps) {
            const auto [route, parameters] = split(step.route);
            QVERIFY2(app().navigate(route, parameters).success, qPrintable(step.route));
            QVERIFY2(app().waitForState(step.key, test::valueIs(step.value)),
                     qPrintable(step.route + u": "_qs + app().lastState(step.key)));
        }
    }

    // In the test bundle, with one project: the answers the documentation gives for a fresh
    // store (outside it the guarded ones refuse, BridgeFlowsTest checks how).
    void everyActionAnswersItsText()
    {
        const QString unknownProject = u"false project not found"_qs;
        const QList<Line> actions{
            {u"Triage"_qs, u"false unknown action: Triage"_qs},
            {u"retire project=nowhere"_qs, unknownProject},
            {u"reactivate project=nowhere"_qs, unknownProject},
            {u"openEditor project=nowhere"_qs, unknownProject},
            {u"deepAnalyze project=nowhere"_qs, unknownProject},
            {u"potential project=nowhere"_qs, unknownProject},
            {u"demand project=nowhere"_qs, unknownProject},
            {u"implementation project=nowhere"_qs, unknownProject},
            {u"setupCheck project=nowhere"_qs, unknownProject},
            {u"marketing project=nowhere"_qs, unknownProject},
            {u"fullAnalysis project=nowhere"_qs, unknownProject},
            {u"missionGenerate project=nowhere"_qs, unknownProject},
            {u"missionStatus"_qs, u"false no mission"_qs},
            {u"missionStatus project=atlas"_qs, u"false no mission"_qs},
            {u"freigabenScan"_qs, u"true \\d+ apps, \\d+ agent rules, \\d+ autostart jobs"_qs},
            {u"toolCheck"_qs, u"true \\S+=\\S+( \\S+=\\S+)*"_qs},
            {u"diskMapScan"_qs, u"true started"_qs},
            {u"adviceRefresh"_qs, u"true started"_qs},
            {u"diskCheck"_qs, u"true disk check started"_qs},
            {u"devSpaceScan"_qs, u"true dev space scan started"_qs},
            {u"fleetScan"_qs, u"false no mesh files on this computer|true \\d+ machines"_qs},
            {u"openLeitstand"_qs, u"false no Leitstand|true .+"_qs},
            {u"runningRefresh"_qs, u"true \\d+ servers"_qs},
            {u"eveningCheck"_qs, u"true \\d+ open"_qs},
            {u"loadSample"_qs, u"true .+"_qs},
            {u"savedResetUsed"_qs, u"false no free reset"_qs},
            {u"claudeUsageRefresh"_qs, u"true claude usage refresh started"_qs},
            {u"maintenanceTick"_qs, u"true maintenance tick started"_qs},
            {u"steeringUndo project=atlas"_qs, u"false no decision to undo"_qs},
            {u"trashCheck"_qs, u"true \\d+ ready"_qs},
            {u"reloadCaches"_qs, u"true reloaded"_qs},
            {u"doormanCheck"_qs, u"true 0 matches"_qs},
            {u"costScan"_qs, u"true \\d+ projects"_qs},
            {u"tickRows projects=atlas,,nowhere"_qs, u"true 1 ticked"_qs},
            {u"tickRows"_qs, u"true 0 ticked"_qs},
            {u"vaultSync"_qs, u"true no vault or writing off"_qs},
            {u"mailProposal"_qs, u"false mailProposal needs the seeded rovivotest bundle"_qs},
            {u"mailAct action=undo"_qs, u"false mailAct needs the seeded rovivotest bundle"_qs},
            {u"pelorSearch q=zzqxjv"_qs, u"true no match"_qs},
            {u"sessionsScan"_qs, u"true \\d+ sessions"_qs},
            {u"mirevoFill"_qs, u"false no page open"_qs},
            {u"mirevoSend"_qs, u"false no page open"_qs},
            {u"mirevoClose"_qs, u"true closed"_qs},
            {u"trashSheet"_qs, u"true trash sheet open"_qs},
            {u"goalSheet"_qs, u"true goal sheet open"_qs},
            {u"todoSheet"_qs, u"true shown"_qs},
            {u"attachments project=nowhere"_qs, unknownProject},
            {u"attachmentsAdvise project=nowhere"_qs, unknownProject},
            {u"stopRunning project=nowhere"_qs, unknownProject},
            {u"remoteOrder"_qs, u"false no order verb in text"_qs},
            {u"remoteOrder text=hello"_qs, u"false no order verb in text"_qs},
            {u"remoteAnswer"_qs, u"false no card"_qs},
            {u"remoteUndo"_qs, u"false no card"_qs},
            {u"sessionSend to=nobody text=hello"_qs, u"false no session named that"_qs},
            {u"chatSend"_qs, u"false missing parameter: message"_qs},
            {u"chatSend message="_qs, u"false missing parameter: message"_qs},
            {u"chatTurn text=hello"_qs, u"false chatTurn needs the rovivotest bundle, --vault and text"_qs},
            {u"vocabBuild cancel=1"_qs, u"true cancelled"_qs},
        };
        QVERIFY2(startTestBundle(), qPrintable(m_flow->error()));
        checkLines(actions, [this](const Line& line) -> std::optional<QString> {
            const auto [name, parameters] = split(line.name);
            const ActionResult result = app().action(name, parameters);
            return (result.success ? u"true "_qs : u"false "_qs) + result.message;
        });
    }

    // Adding a saved reset answers its name whatever happened: the snapshot shows it came.
    void aSavedResetShowsInTheSnapshot()
    {
        QVERIFY2(startTestBundle(), qPrintable(m_flow->error()));
        QCOMPARE(app().snapshot().value(u"resets.saved"_qs), QString());
        const ActionResult added = app().action(u"savedResetAdd"_qs, {{u"days"_qs, u"2"_qs}});
        QVERIFY2(added.success, qPrintable(added.message));
        QCOMPARE(added.message, u"savedResetAdd"_qs);
        QVERIFY2(app().waitForState(u"resets.saved"_qs, [](const QString& value) { return matchesWhole(date, value); }),
                 qPrintable(app().lastState(u"resets.saved"_qs)));
        const ActionResult used = app().action(u"savedResetUsed"_qs);
        QVERIFY2(used.success, qPrintable(used.message));
        QVERIFY(app().waitForState(u"resets.saved"_qs, test::valueIs(QString())));
    }

    // The measuring actions answer at once whatever they find: what they measured shows in the
    // snapshot's load, disk, developer-space and disk-map keys, each in its shape.
    void theMeasuresFillTheirKeys()
    {
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        for (const char* action : {"loadSample", "diskCheck", "devSpaceScan", "diskMapScan"}) {
            const ActionResult started = app().action(QString::fromLatin1(action));
            QVERIFY2(started.success, qPrintable(QString::fromLatin1(action) + u": "_qs + started.message));
        }
        const QList<Line> measured{
            {u"load.cpu"_qs, count},
            {u"load.top"_qs, u"[^|]+( \\| [^|]+){0,2}"_qs},
            {u"load.memoryTop"_qs, u"[^|]+( \\| [^|]+){0,2}"_qs},
            {u"disk.level"_qs, level},
            {u"disk.free"_qs, count},
            {u"devspace.measuring"_qs, u"false"_qs},
            {u"diskmap.measuring"_qs, u"false"_qs},
            {u"diskmap.areas"_qs, u"("_qs + area + u"=\\d+)(,"_qs + area + u"=\\d+)*"_qs},
            {u"diskmap.full"_qs, truth},
        };
        checkLines(measured, [this](const Line& line) -> std::optional<QString> {
            app().waitForState(line.name, [&line](const QString& value) { return matchesWhole(line.answer, value); });
            return app().lastState(line.name);
        });
    }

    // Every action the documentation names is one the bridge knows.
    void everyNamedActionIsKnown()
    {
        const QStringList names{u"triage"_qs,
                                u"deepAnalyze"_qs,
                                u"fullAnalysis"_qs,
                                u"retire"_qs,
                                u"reactivate"_qs,
                                u"openEditor"_qs,
                                u"potential"_qs,
                                u"demand"_qs,
                                u"implementation"_qs,
                                u"setupCheck"_qs,
                                u"marketing"_qs,
                                u"archiveProject"_qs,
                                u"resonanceVerdict"_qs,
                                u"maintenanceTick"_qs,
                                u"chatSend"_qs,
                                u"missionGenerate"_qs,
                                u"missionStatus"_qs,
                                u"steeringAccept"_qs,
                                u"steeringDecide"_qs,
                                u"steeringUndo"_qs,
                                u"steeringArchive"_qs,
                                u"missionStart"_qs,
                                u"missionApprove"_qs,
                                u"missionCancel"_qs,
                                u"trashCheck"_qs,
                                u"steeringTrash"_qs,
                                u"trashSheet"_qs,
                                u"tickRows"_qs,
                                u"inProgressSet"_qs,
                                u"focusSet"_qs,
                                u"reloadCaches"_qs,
                                u"doormanCheck"_qs,
                                u"doormanMerge"_qs,
                                u"doormanDismiss"_qs,
                                u"costScan"_qs,
                                u"costSet"_qs,
                                u"attachments"_qs,
                                u"attachmentsAdvise"_qs,
                                u"goalSheet"_qs,
                                u"goalSet"_qs,
                                u"goalReached"_qs,
                                u"goalExtend"_qs,
                                u"todoAdd"_qs,
                                u"todoDone"_qs,
                                u"todoSheet"_qs,
                                u"zurufCapture"_qs,
                                u"zurufAssign"_qs,
                                u"areaAdd"_qs,
                                u"vocabBuild"_qs,
                                u"vaultSync"_qs,
                                u"remoteOrder"_qs,
                                u"remoteAnswer"_qs,
                                u"remoteUndo"_qs,
                                u"mailSeed"_qs,
                                u"mailCallout"_qs,
                                u"mailProposal"_qs,
                                u"mailAct"_qs,
                                u"mailBrainSave"_qs,
                                u"mailVerify"_qs,
                                u"mailTick"_qs,
                                u"chatTurn"_qs,
                                u"promptSave"_qs,
                                u"pelorSearch"_qs,
                                u"sessionsScan"_qs,
                                u"orchestratorAsk"_qs,
                                u"sessionSend"_qs,
                                u"orchestratorPrepare"_qs,
                                u"freigabenScan"_qs,
                                u"toolCheck"_qs,
                                u"offersSeed"_qs,
                                u"diskMapScan"_qs,
                                u"adviceRefresh"_qs,
                                u"diskCheck"_qs,
                                u"devSpaceScan"_qs,
                                u"cloudflareScan"_qs,
                                u"fleetScan"_qs,
                                u"openLeitstand"_qs,
                                u"runningRefresh"_qs,
                                u"eveningCheck"_qs,
                                u"stopRunning"_qs,
                                u"loadSample"_qs,
                                u"savedResetAdd"_qs,
                                u"savedResetUsed"_qs,
                                u"claudeUsageRefresh"_qs};
        QList<Line> lines;
        for (const QString& name : names)
            lines.append({name, u"(?s)(?!unknown action: ).*"_qs});
        for (const char* name : {"mirevoOpen", "mirevoSend", "mirevoFill", "mirevoClose"})
            lines.append({QString::fromLatin1(name), u"(?s)(?!unknown action: ).*"_qs});
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        checkLines(lines, [this](const Line& line) -> std::optional<QString> {
            // A project that does not exist: each known action refuses or runs on nothing.
            return app().action(line.name, {{u"project"_qs, u"no such project"_qs}}).message;
        });
    }

private:
    RunningApp& app() { return m_flow->app(); }

    bool startTestBundle()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"atlas"_qs};
        // The idea sender's actions run only against a service on this machine; none listens here.
        options.environment.insert(u"BRUMMHOLT_MIREVO_URL"_qs, u"http://127.0.0.1:9"_qs);
        return m_flow->start(options);
    }

    // "name key=value key=value" into the name and its parameters.
    static std::pair<QString, QMap<QString, QString>> split(const QString& line)
    {
        QStringList words = line.split(u' ');
        const QString name = words.takeFirst();
        QMap<QString, QString> parameters;
        for (const QString& word : words)
            parameters.insert(word.section(u'=', 0, 0), word.section(u'=', 1));
        return {name, parameters};
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BridgeLineTableFlowTest)

#include "BridgeLineTableFlowTest.moc"
