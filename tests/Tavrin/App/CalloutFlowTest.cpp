#include "Tavrin/Callouts/ClipboardCapture.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// How a callout reaches the program in one row of the flow.
enum class Capture { typed, clipboard, voiceMemo, mcpServer };

const QString flowAnswer = u"Two tests still fail; fix them before the release."_qs;
const QString flowMemo = u"the market project needs a new logo by tomorrow morning"_qs;

auto namedNode(const QString& name)
{
    return [name](const UITopologyNode& node) { return node.accessibilityID == name; };
}

// A node that shows `part` as its label or text.
auto showingText(const QString& part)
{
    return [part](const UITopologyNode& node) {
        return node.label.value_or(QString()).contains(part) || node.metadata.value(u"text"_qs).contains(part);
    };
}

// Whether the window shows, within `timeoutMs`, a node that `matches` inside the one named
// `ancestor` (at any depth).
bool showsInside(RunningApp& app, const QString& ancestor, const test::NodeMatch& matches, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        const std::vector<UITopologyNode> nodes = app.topology();
        QHash<QString, const UITopologyNode*> byId;
        for (const UITopologyNode& node : nodes)
            byId.insert(node.id, &node);
        for (const UITopologyNode& node : nodes) {
            if (!matches(node))
                continue;
            for (const UITopologyNode* up = &node; up && up->parentNodeID; up = byId.value(*up->parentNodeID))
                if (up->accessibilityID == ancestor)
                    return true;
        }
        QTest::qWait(200);
    } while (!deadline.hasExpired());
    return false;
}

// The fake Claude Code answers the clean-up of a callout with `enrichment` and a question or
// task (Fenno's own words or a text he captured) with the flow's answer; every other prompt as
// usual.
void scriptFakeAI(RunningApp& app, const QJsonObject& enrichment)
{
    const QJsonArray rules{
        QJsonObject{{u"stdinHas"_qs, u"cleans up thoughts from on the go"_qs},
                    {u"result"_qs, QString::fromUtf8(QJsonDocument(enrichment).toJson(QJsonDocument::Compact))}},
        QJsonObject{{u"stdinHas"_qs, u"a question or"_qs}, {u"result"_qs, flowAnswer}}};
    test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
}

// The project note as last changed ten minutes ago, past the write-back's quiet time.
void ageNote(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
}

// Runs the vault write-back (the note aged before each run) until `done` holds; the last
// summary when it never did.
QString syncVaultUntil(RunningApp& app, const QString& projectNote, const std::function<bool()>& done)
{
    QDeadlineTimer deadline(40000);
    QString summary;
    while (!deadline.hasExpired()) {
        ageNote(projectNote);
        summary = app.action(u"vaultSync"_qs).message;
        if (done())
            return {};
        QTest::qWait(500);
    }
    return summary.isEmpty() ? u"no summary"_qs : summary;
}

// The share of `expected` words that the recogniser heard.
double wordsHeard(const QString& expected, const QString& heard)
{
    const QStringList wanted = expected.split(u' ', Qt::SkipEmptyParts);
    const QStringList got = heard.toLower().split(QRegularExpression(u"\\W+"_qs), Qt::SkipEmptyParts);
    qsizetype found = 0;
    for (const QString& word : wanted)
        found += got.contains(word) ? 1 : 0;
    return double(found) / double(wanted.size());
}

// The memo spoken by espeak-ng and kept as the phone keeps a watch recording: M4A.
QString speakMemo(const QString& folder)
{
    const QString wav = folder + u"/memo.wav"_qs;
    const QString m4a = folder + u"/memo.m4a"_qs;
    test::run(u"espeak-ng"_qs, {u"-v"_qs, u"en-us"_qs, u"-s"_qs, u"140"_qs, u"-w"_qs, wav, flowMemo});
    test::run(u"ffmpeg"_qs,
              {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-i"_qs, wav, u"-c:a"_qs, u"aac"_qs, m4a});
    return m4a;
}

// An agent's new callout through the MCP server, on the program's own database, for the project
// in that folder.
QString createThroughMcp(const QString& text, const QString& project)
{
    const auto line = [](const QJsonObject& object) -> QByteArray {
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    };
    QProcess server;
    server.start(test::buildDir() + u"/brummholt_mcp/brummholt-mcp"_qs,
                 {u"--domain"_qs, locations::releaseBundleIdentifier() + u".rovivotest"_qs});
    if (!server.waitForStarted(10000))
        return u"the server did not start"_qs;
    server.write(line({{u"jsonrpc"_qs, u"2.0"_qs},
                       {u"id"_qs, 1},
                       {u"method"_qs, u"initialize"_qs},
                       {u"params"_qs,
                        QJsonObject{{u"protocolVersion"_qs, u"2025-06-18"_qs},
                                    {u"clientInfo"_qs, QJsonObject{{u"name"_qs, u"claude"_qs}}}}}}));
    server.write(line({{u"jsonrpc"_qs, u"2.0"_qs}, {u"method"_qs, u"notifications/initialized"_qs}}));
    server.write(
        line({{u"jsonrpc"_qs, u"2.0"_qs},
              {u"id"_qs, 2},
              {u"method"_qs, u"tools/call"_qs},
              {u"params"_qs,
               QJsonObject{{u"name"_qs, u"zuruf_anlegen"_qs},
                           {u"arguments"_qs,
                            QJsonObject{{u"text"_qs, text}, {u"type"_qs, u"frage"_qs}, {u"project"_qs, project}}}}}}));
    server.closeWriteChannel();
    if (!server.waitForFinished(30000))
        return u"the server did not end"_qs;
    return QString::fromUtf8(server.readAllStandardOutput() + server.readAllStandardError());
}

} // namespace

Q_DECLARE_METATYPE(Capture)

// A callout from each way in, on the real program: typed into the Inbox, copied and taken with
// the capture shortcut, spoken into the watch, and made by an agent through the MCP server. Each
// is routed to its project (by its words, by the AI, or by the agent), listed on the project's
// page, answered through the fake AI, and filed into the notes vault, whose project note then
// counts it in its status block.
class CalloutFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    // Copied and captured, then the same words typed into the Inbox field: still one callout,
    // brought back up and selected, as a second copy from the clipboard would be.
    void typedWordsAlreadyCopiedBringTheirCalloutBackUp()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        scriptFakeAI(app, {{u"title"_qs, u"Old paths"_qs}, {u"type"_qs, u"idee"_qs}, {u"related"_qs, QJsonArray()}});
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        const QString said = u"Idea for market: a map of the old paths"_qs;
        QVERIFY2(m_flow->holdClipboard(said), "no program holds the clipboard");
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+shift+m"_qs}));
        QVERIFY2(app.waitForState(u"zuruf.lastTitle"_qs, test::valueIs(u"Old paths"_qs), 60000),
                 qPrintable(app.lastState(u"status"_qs)));
        const QString id = app.lastState(u"zuruf.lastId"_qs);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}}).success);
        const auto field = app.waitForNode(namedNode(u"inboxDraft"_qs));
        QVERIFY2(field, "no capture field in the Inbox");
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"20"_qs, said}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));
        QVERIFY2(app.waitForState(
                     u"status"_qs,
                     [](const QString& line) { return line.startsWith(u"📌 Already captured — brought back up: "_qs); }),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(app.waitForState(u"main.selection"_qs, test::valueIs(u"find:"_qs + id)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        QCOMPARE(app.lastState(u"zuruf.lastId"_qs), id);
    }

    // Copied in another program and the shortcut pressed at once, while the program had no turn
    // (a busy machine): the press reaches the program on the shortcut's own connection, before it
    // has seen the copy. The capture still takes the copied words, never an empty clipboard.
    void aCopyJustBeforeTheShortcutOnABusyMachineIsCaptured()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        scriptFakeAI(app,
                     {{u"title"_qs, u"Harbour lights"_qs}, {u"type"_qs, u"idee"_qs}, {u"related"_qs, QJsonArray()}});
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        const QString said = u"Idea for market: lights along the harbour"_qs;
        QVERIFY2(app.whileStopped([&] {
            return m_flow->holdClipboard(said) && test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+shift+m"_qs});
        }),
                 "no program holds the clipboard, or the key was not pressed");
        QVERIFY2(app.waitForState(u"zuruf.lastTitle"_qs, test::valueIs(u"Harbour lights"_qs), 60000),
                 qPrintable(app.lastState(u"status"_qs)));

        // What was taken is the copy's words.
        const QString id = app.lastState(u"zuruf.lastId"_qs);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, u"find:"_qs + id}}).success);
        const auto taken = app.waitForChild(namedNode(u"calloutAsSaid"_qs), [](const UITopologyNode& node) {
            return !node.label.value_or(QString()).isEmpty();
        });
        QVERIFY2(taken, "the page does not show what was copied");
        QCOMPARE(taken->label.value_or(QString()), said);
    }

    void eachCaptureIsRoutedListedAnsweredAndFiled_data()
    {
        QTest::addColumn<Capture>("capture");
        QTest::addColumn<QString>("said"); // what reaches the program ("": the spoken memo)
        QTest::addColumn<QString>("type"); // what the AI makes of it
        QTest::addColumn<QString>("by"); // who routed it
        QTest::addColumn<QString>("source"); // as the vault note names it
        QTest::addColumn<QString>("title"); // the AI's title
        QTest::newRow("typed in the Inbox")
            << Capture::typed << u"Question for market: what is left before the beta?"_qs << u"frage"_qs << u"name"_qs
            << u"Mac"_qs << u"Open work before the beta"_qs;
        QTest::newRow("from the clipboard") << Capture::clipboard << u"What is left before the release?"_qs
                                            << u"frage"_qs << u"ki"_qs << u"Mac"_qs << u"Release leftovers"_qs;
        QTest::newRow("a voice memo") << Capture::voiceMemo << QString() << u"auftrag"_qs << u"name"_qs
                                      << u"Apple Watch"_qs << u"New logo by tomorrow"_qs;
        QTest::newRow("from the MCP server")
            << Capture::mcpServer << u"What blocks the market release?"_qs << u"frage"_qs << u"du"_qs << u"Mac"_qs
            << u"What blocks the market release?"_qs;
    }
    void eachCaptureIsRoutedListedAnsweredAndFiled()
    {
        QFETCH(Capture, capture);
        QFETCH(QString, said);
        QFETCH(QString, type);
        QFETCH(QString, by);
        QFETCH(QString, source);
        QFETCH(QString, title);
        if (capture == Capture::voiceMemo)
            for (const QString& tool : {u"espeak-ng"_qs, u"ffmpeg"_qs, u"pocketsphinx_continuous"_qs})
                QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                         qPrintable(tool + u" is missing: run scripts/install-deps"_qs));

        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // the memo and the vault writes are test-bundle work
        options.repositories = {u"market"_qs, u"harbor"_qs};
        const QString vault = test::homeDir() + u"/Merkwarte"_qs;
        options.configure = [vault](WibbeltConfig& config) {
            config.vaultPath = vault;
            config.vaultWriteEnabled = true;
            config.userName = u"Mara"_qs; // the notes name the configured user
        };
        RunningApp& app = m_flow->prepare(options);
        const QString projectNote = vault + u"/10 Projekte/Market.md"_qs;
        test::writeFile(projectNote,
                        "---\nart: Projekt\n---\n# Market\n\n| Pfad: " + app.projectPath(u"market"_qs).toUtf8()
                            + " | active |\n");
        scriptFakeAI(app,
                     {{u"title"_qs, title},
                      {u"text"_qs, u"What is still open before the release?"_qs},
                      {u"summary"_qs, u"Asks what remains to be done."_qs},
                      {u"type"_qs, type},
                      {u"project"_qs, u"market"_qs},
                      {u"related"_qs, QJsonArray()}});
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        // Once the project is known the vault's note of it gets its block; from then on new
        // callouts are filed.
        QString waited = syncVaultUntil(app, projectNote, [&] {
            return QString::fromUtf8(test::readFile(projectNote)).contains(u"## Stand aus Brummholt"_qs);
        });
        QVERIFY2(waited.isEmpty(), qPrintable(waited));
        QVERIFY(!QString::fromUtf8(test::readFile(projectNote)).contains(u"- Open callouts:"_qs));

        switch (capture) {
        case Capture::typed: {
            QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}}).success);
            const auto field = app.waitForNode(namedNode(u"inboxDraft"_qs));
            QVERIFY2(field, "no capture field in the Inbox");
            QVERIFY(app.click(*field));
            QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"20"_qs, said}));
            QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));
            break;
        }
        case Capture::clipboard:
            // Copied in another program, taken with the capture shortcut.
            QVERIFY2(m_flow->holdClipboard(said), "no program holds the clipboard");
            QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+shift+m"_qs}));
            break;
        case Capture::voiceMemo: {
            const ActionResult handed = app.action(u"zurufVoiceMemo"_qs, {{u"path"_qs, speakMemo(test::homeDir())}});
            QVERIFY2(handed.success, qPrintable(handed.message));
            break;
        }
        case Capture::mcpServer: {
            const QString answer = createThroughMcp(said, app.projectPath(u"market"_qs));
            QVERIFY2(answer.contains(u"created at `market`"_qs), qPrintable(answer));
            break;
        }
        }

        // Routed, cleaned up and typed; the stored callout keeps the AI's title.
        QVERIFY2(app.waitForState(u"zuruf.lastProject"_qs, test::valueIs(u"market"_qs), 60000),
                 qPrintable(app.lastState(u"zuruf.lastProject"_qs) + u" "_qs + app.lastState(u"status"_qs) + u" "_qs
                            + app.exitInfo()));
        QCOMPARE(app.lastState(u"zuruf.lastBy"_qs), by);
        QVERIFY2(app.waitForState(u"zuruf.lastTitle"_qs, test::valueIs(title)),
                 qPrintable(app.lastState(u"zuruf.lastTitle"_qs)));
        QCOMPARE(app.lastState(u"zuruf.lastType"_qs), type);
        QCOMPARE(app.lastState(u"para.eingang"_qs), u"0"_qs);
        const QString id = app.lastState(u"zuruf.lastId"_qs);
        if (capture == Capture::typed) {
            // The Inbox selects what was typed, and its words leave the field.
            QVERIFY2(app.waitForState(u"main.selection"_qs, test::valueIs(u"find:"_qs + id)),
                     qPrintable(app.lastState(u"main.selection"_qs)));
            QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"To Claude Code"_qs)));
        }

        // Listed among the project's callouts.
        QVERIFY(app.navigate(u"cockpit"_qs, {{u"project"_qs, u"market"_qs}}).success);
        const auto fold = app.waitForNode(test::labelled(u"button"_qs, u"Callouts, collapsed"_qs));
        QVERIFY2(fold, "the project page has no callouts fold");
        QVERIFY(app.click(*fold));
        QVERIFY2(showsInside(app, u"projectCallouts"_qs, showingText(title), 15000),
                 "the project page does not list the callout");
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        QVERIFY(test::xscreen::save(test::xscreen::settledGrab(), u"CalloutFlow-listed-"_qs + row));

        // Answered: by itself after the clean-up, or, for the agent's callout, with the page's
        // Answer button.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, u"find:"_qs + id}}).success);
        QVERIFY(app.waitForNode(namedNode(u"calloutPage"_qs)));
        if (capture == Capture::mcpServer) {
            const auto answer = app.waitForNode(namedNode(u"calloutAnswerButton"_qs));
            QVERIFY2(answer, "the page offers no answer");
            QVERIFY(app.click(*answer));
        }
        QVERIFY2(app.waitForNode(showingText(flowAnswer), 30000), qPrintable(app.lastState(u"status"_qs)));
        if (capture == Capture::voiceMemo) {
            // Heard by the real recogniser: the project's name, and most of the rest.
            const auto heard = app.waitForChild(namedNode(u"calloutAsSaid"_qs), [](const UITopologyNode& node) {
                return !node.label.value_or(QString()).isEmpty();
            });
            QVERIFY2(heard, "the page does not show what was said");
            said = heard->label.value_or(QString());
            QVERIFY2(said.contains(u"market"_qs, Qt::CaseInsensitive), qPrintable(said));
            QVERIFY2(wordsHeard(flowMemo, said) >= 0.4, qPrintable(u"heard: "_qs + said));
        }
        QVERIFY(test::xscreen::save(test::xscreen::settledGrab(), u"CalloutFlow-answered-"_qs + row));

        // Filed into the vault's inbox, and counted in the project's status block.
        const QString label = type == u"auftrag"_qs ? u"Auftrag"_qs : u"Frage"_qs;
        // The note is found by the callout's id: its file name is the title made fit for one.
        const QString inbox = vault + u"/00 Eingang"_qs;
        QString calloutNote;
        waited = syncVaultUntil(app, projectNote, [&] {
            for (const QString& name : QDir(inbox).entryList({u"*.md"_qs}, QDir::Files))
                if (QString::fromUtf8(test::readFile(inbox + u'/' + name)).contains(u"zuruf_id: "_qs + id))
                    calloutNote = inbox + u'/' + name;
            return !calloutNote.isEmpty()
                && QString::fromUtf8(test::readFile(projectNote)).contains(u"\n- Open callouts: 1\n"_qs);
        });
        QVERIFY2(waited.isEmpty(), qPrintable(waited + u"\n"_qs + QString::fromUtf8(test::readFile(projectNote))));
        QVERIFY2(QFileInfo(calloutNote).fileName().startsWith(label + u" - "_qs), qPrintable(calloutNote));
        const QString filed = QString::fromUtf8(test::readFile(calloutNote));
        for (const QString& part :
             QStringList{u"art: "_qs + label + u'\n', u"zuruf_id: "_qs + id + u'\n',
                         u"quelle: Brummholt-Zuruf ("_qs + source + u")\n"_qs, u"# "_qs + title + u'\n',
                         u"## Verbatim\n\n> "_qs + said + u'\n',
                         u"- Project: [[10 Projekte/Market]] ("_qs
                             + (by == u"du"_qs ? u"assigned by Mara"_qs : u"guessed by Brummholt"_qs) + u')'})
            QVERIFY2(filed.contains(part), qPrintable(part + u"\nnot in\n"_qs + filed));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // The clean-up answered in prose, not in the fields asked for: the callout copied from the
    // clipboard ends as not prepared, with the reason on the status line, on its page and as the
    // Inbox row's sign, never as being prepared.
    void aPreparationAnsweredInProseEndsAsNotPrepared()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        const QJsonArray rules{QJsonObject{{u"stdinHas"_qs, u"cleans up thoughts from on the go"_qs},
                                           {u"result"_qs, u"Sure! This looks like an idea about **maps**."_qs}}};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        QVERIFY2(m_flow->holdClipboard(u"Idea for market: a map of the harbour walks"_qs),
                 "no program holds the clipboard");
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+shift+m"_qs}));
        QVERIFY2(app.waitForState(
                     u"status"_qs,
                     [](const QString& line) {
                         return line.contains(u"Not prepared — Idea for market: a map of the harbour"_qs)
                             && line.contains(u"could not be read"_qs);
                     },
                     60000),
                 qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(app.lastState(u"zuruf.lastEnriched"_qs), u"false"_qs);
        const QString id = app.lastState(u"zuruf.lastId"_qs);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, u"find:"_qs + id}}).success);
        QVERIFY(app.waitForNode(showingText(u"Not prepared: "_qs)));
        QVERIFY(!test::shows(app, showingText(u"Being prepared"_qs)));
        QVERIFY(!test::shows(app, showingText(u"⏳"_qs)));
        QVERIFY(!test::shows(app, showingText(u"**maps**"_qs)));
        QVERIFY(!m_flow->screenshot(u"callout-not-prepared"_qs).isNull());
    }

    // Words one character past the cap on handed texts, pasted into the Inbox's field and sent:
    // refused whole, said under the field, nothing stored.
    void wordsPastTheCapSentFromTheInboxAreRefusedWhole()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        const QString said = u"Idea for market: "_qs + QString(65537 - 17, u'a');
        QCOMPARE(said.size(), 65537);
        QVERIFY2(m_flow->holdClipboard(said), "no program holds the clipboard");

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}}).success);
        const auto field = app.waitForNode(namedNode(u"inboxDraft"_qs));
        QVERIFY2(field, "no capture field in the Inbox");
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+v"_qs}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));
        const QString refusal =
            u"Not captured — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
        QVERIFY2(app.waitForNode(
                     [&refusal](const UITopologyNode& node) {
                         return node.accessibilityID == u"inboxStatus"_qs
                             && node.label.value_or(QString()).contains(refusal);
                     },
                     30000),
                 qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(app.snapshot().value(u"callouts"_qs), u"0"_qs);
    }

    // A callout of two million characters already in the database (stored before the cap, or by
    // another program): the Inbox lists it and its page opens at once, showing its start and how
    // much it left out.
    void aHugeStoredCalloutOpensWithoutStalling()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".rovivotest"_qs);
        const QString database = FindStore::defaultURL();
        locations::setBundleIdentifier(std::nullopt);
        Find small = ClipboardCapture::newCallout(u"a long log"_qs, QDateTime::currentDateTimeUtc());
        Find huge = small;
        huge.rawValue = QString(2'000'000, u'b');
        {
            FindStore finds(database);
            QVERIFY(finds.insert(small));
            QVERIFY(finds.update(small, huge)); // a change, not a door: the way an old copy lies there
        }
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        QCOMPARE(app.snapshot().value(u"callouts"_qs), u"1"_qs);

        const QString route = u"find:"_qs + small.id.toString(QUuid::WithoutBraces).toUpper();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, route}}).success);
        QVERIFY2(showsInside(app, u"calloutAsSaid"_qs,
                             showingText(u"Only the first 10,000 of its 2,000,000 characters are shown."_qs), 20000),
                 "the page does not say how much it left out");
        // Its start, as far as the window's description of a label reaches.
        QVERIFY(app.waitForChild(namedNode(u"calloutAsSaid"_qs), showingText(QString(200, u'b'))));
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CalloutFlowTest)

#include "CalloutFlowTest.moc"
