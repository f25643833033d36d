#include "Tavrin/Config/WibbeltConfig.h"
#include "common/AccountName.h"
#include "common/WibbeltLogger.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// What the program logged so far.
QString userFlowLog()
{
    return QString::fromUtf8(readFile(WibbeltLogger::logFilePath()));
}

// A button with this caption whose tooltip says `tip`.
NodeMatch buttonWithTip(const QString& caption, const QString& tip)
{
    return [caption, tip](const UITopologyNode& node) {
        return node.role == u"button"_qs && node.label == caption && node.metadata.value(u"toolTip"_qs).contains(tip);
    };
}

} // namespace

// The program as a new user meets it on the real binary: what the toolbar's buttons cover,
// what the lists say of projects that are not what they seem, and what the status line says
// while nothing is set up.
class UserFlowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    // Rows ticked in the project table are the table's: once the user has left it, the
    // toolbar's Scan covers every project again, as its caption says.
    void theToolbarScanCoversWhatItShows()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs, u"beta"_qs, u"comet"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));

        QVERIFY(app.navigate(u"list"_qs).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, valueIs(u"table"_qs)));
        const ActionResult ticked = app.action(u"tickRows"_qs, {{u"projects"_qs, u"alpha"_qs}});
        QVERIFY2(ticked.success, qPrintable(ticked.message));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, [](const QString& route) { return route != u"table"_qs; }));

        const auto scan = app.waitForNode(buttonWithTip(u"Scan"_qs, u"Rate new and changed projects"_qs));
        QVERIFY2(scan, "the toolbar shows no Scan button");
        const qsizetype logged = userFlowLog().size();
        QVERIFY(app.click(*scan));
        // The pass names how many projects it looked at: all three, not the one ticked before.
        const QRegularExpression pass(uR"(Fast (?:AI )?scan: (?:\d+/(\d+) stale|all (\d+) up-to-date))"_qs);
        QRegularExpressionMatch found;
        QTRY_VERIFY_WITH_TIMEOUT((found = pass.match(userFlowLog().mid(logged))).hasMatch(), 30000);
        QCOMPARE(found.captured(1) + found.captured(2), u"3"_qs);
    }

    // With no agent installed the status line says none was found and where to set one up,
    // rather than that one is being set up.
    void withoutAnAgentTheStatusLineSaysSo()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY(QFile::remove(homeDir() + u"/fake-tools/claude"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY2(app.waitForNode(labelled(u"text"_qs, u"No AI agent found — set one up in Settings → AI Provider"_qs)),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY(!m_flow->screenshot(u"UserFlows-no-agent"_qs).isNull());
    }

    // A repository without a commit and one git cannot read are each named for what they are
    // after their scan, not as waiting for one.
    void emptyAndUnreadableRepositoriesSayWhatTheyAre()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs};
        RunningApp& app = m_flow->prepare(options);
        GitRepo empty(app.projectPath(u"empty"_qs));
        GitRepo broken(app.projectPath(u"broken"_qs));
        QVERIFY(QFile::remove(broken.path() + u"/.git/HEAD"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));
        // Scanned as the toolbar's Scan does: the quick rating reads the git facts first.
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));
        QVERIFY(app.action(u"triage"_qs).success);
        QVERIFY2(app.waitForState(u"steering.empty"_qs, valueHas(u"why=Empty repository — no commit yet"_qs), 60000),
                 qPrintable(app.lastState(u"steering.empty"_qs)));
        QVERIFY2(app.waitForState(u"steering.broken"_qs, valueHas(u"why=Git cannot read this repository"_qs)),
                 qPrintable(app.lastState(u"steering.broken"_qs)));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"unentschieden"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.label.value_or(QString()).contains(u"Empty repository"_qs);
        }));
        QVERIFY(!m_flow->screenshot(u"UserFlows-empty-and-unreadable"_qs).isNull());
    }

    // The watch folder followed on disk while the program runs: renamed away, its projects
    // leave and its text says it is missing; back, they return; a repository cloned into it
    // comes without a reload, and one the watch cannot see comes with the next Scan.
    void watchFoldersFollowTheDisk()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs, u"beta"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY(QDir().mkpath(app.projectPath(u"group"_qs)));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));
        QCOMPARE(app.lastState(u"projects"_qs), u"2"_qs);
        const QString folder = app.watchFolder();

        QVERIFY(QDir().rename(folder, folder + u"-moved"_qs));
        QVERIFY2(app.waitForState(u"status"_qs, valueHas(u"Watch folder "_qs + folder + u" does not exist"_qs)),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"0"_qs)), qPrintable(app.lastState(u"projects"_qs)));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY(!m_flow->screenshot(u"UserFlows-watch-folder-gone"_qs).isNull());
        const auto scan = app.waitForNode(buttonWithTip(u"Scan"_qs, u"Rate new and changed projects"_qs));
        QVERIFY2(scan, "the toolbar shows no Scan button");
        QVERIFY(app.click(*scan));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 30000));

        QVERIFY(QDir().rename(folder + u"-moved"_qs, folder));
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"2"_qs)), qPrintable(app.lastState(u"projects"_qs)));
        QVERIFY(app.waitForState(u"status"_qs,
                                 [](const QString& status) { return !status.contains(u"does not exist"_qs); }));

        run(u"git"_qs, {u"clone"_qs, u"-q"_qs, app.projectPath(u"alpha"_qs), app.projectPath(u"gamma"_qs)});
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"3"_qs)), qPrintable(app.lastState(u"projects"_qs)));

        // Inside a group folder the watch does not look; Scan does.
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 30000));
        run(u"git"_qs, {u"clone"_qs, u"-q"_qs, app.projectPath(u"beta"_qs), app.projectPath(u"group/delta"_qs)});
        QVERIFY(app.click(*scan));
        QVERIFY2(app.waitForState(u"projects"_qs, valueIs(u"4"_qs), 30000), qPrintable(app.lastState(u"projects"_qs)));

        QVERIFY2(!userFlowLog().contains(u"Could not lock"_qs), qPrintable(userFlowLog().right(2000)));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

    // The pages that are built are reachable: the facts line of a continued project's "Pick
    // Up Here", a link callout's Open (the window's web page) and Copy (the clipboard), and the
    // This Computer list's rows to the usage pages.
    void everyBuiltPageIsReachable()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // deciding changes stored data
        options.repositories = {u"alpha"_qs};
        RunningApp& app = m_flow->prepare(options);
        writeFile(app.projectPath(u"alpha"_qs) + u"/STATE.md"_qs,
                  "# State\n\n## Handover\n- The parser is half done\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));

        // Pick Up Here, decided to continue: the last commit (read by a scan) and the hand-over.
        QVERIFY(app.action(u"triage"_qs).success);
        QVERIFY(app.waitForState(u"project.alpha"_qs, valueHas(u"score=72"_qs), 30000));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs)));
        QVERIFY(
            app.action(u"steeringDecide"_qs, {{u"project"_qs, u"alpha"_qs}, {u"verdict"_qs, u"weiter"_qs}}).success);
        QVERIFY(app.waitForState(u"steering.alpha"_qs, valueHas(u"decision=weiter"_qs)));
        QVERIFY(app.navigate(u"cockpit"_qs, {{u"project"_qs, u"alpha"_qs}}).success);
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith(u"Last commit: Start alpha"_qs);
        }),
                 "no facts line");
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(u"The parser is half done"_qs);
        }),
                 "no hand-over line");
        QVERIFY(!m_flow->screenshot(u"UserFlows-pick-up-facts"_qs).isNull());

        // This Computer: the usage rows, each opening its page, in the area its header opens.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}}).success);
        // The list is drawn anew when the storage advice's extras come in, which moves its rows.
        const auto rowTexted = [](const QString& text) {
            return [text](const UITopologyNode& node) {
                return node.kind == u"item"_qs && node.metadata.value(u"text"_qs) == text;
            };
        };
        const auto selects = [&app](const QString& selection) {
            return [&app, selection] { return app.waitForState(u"main.selection"_qs, valueIs(selection), 8000); };
        };
        QVERIFY2(app.clickUntil(rowTexted(u"AI Limits"_qs), selects(u"claude:limits"_qs)),
                 qPrintable(u"This Computer's AI Limits header selects "_qs + app.lastState(u"main.selection"_qs)));
        QVERIFY2(app.waitForNode(rowTexted(u"Claude tokens today"_qs)), "This Computer lists no token row");
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs).startsWith(u"Claude limit"_qs);
        }));
        QVERIFY2(app.clickUntil(rowTexted(u"Claude tokens today"_qs), selects(u"claude:tokens"_qs)),
                 qPrintable(u"The token row selects "_qs + app.lastState(u"main.selection"_qs)));
        QVERIFY(!m_flow->screenshot(u"UserFlows-this-computer"_qs).isNull());

        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

    // A recording that lands in the memo folder becomes a callout by its words; one without
    // words stores none.
    void voiceMemosInTheFolderBecomeCallouts()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        const QString memos = homeDir() + u"/.local/share/Wibbelt/zuruf-media"_qs;
        QVERIFY(QDir(memos).exists());
        const QString staging = homeDir() + u"/staging"_qs;
        QVERIFY(QDir().mkpath(staging));

        // Silence first: nothing to store.
        run(u"ffmpeg"_qs,
            {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-f"_qs, u"lavfi"_qs, u"-i"_qs,
             u"anullsrc=r=16000:cl=mono"_qs, u"-t"_qs, u"2"_qs, u"-c:a"_qs, u"aac"_qs, staging + u"/silence.m4a"_qs});
        QVERIFY(QFile::rename(staging + u"/silence.m4a"_qs, memos + u"/silence.m4a"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(userFlowLog().contains(u"Voice memo without words, no callout stored"_qs), 60000);
        QCOMPARE(app.snapshot().value(u"callouts"_qs), u"0"_qs);

        const QString said = u"the market project needs a new logo by tomorrow morning"_qs;
        run(u"espeak-ng"_qs, {u"-v"_qs, u"en-us"_qs, u"-s"_qs, u"140"_qs, u"-w"_qs, staging + u"/memo.wav"_qs, said});
        run(u"ffmpeg"_qs,
            {u"-nostdin"_qs, u"-loglevel"_qs, u"error"_qs, u"-y"_qs, u"-i"_qs, staging + u"/memo.wav"_qs, u"-c:a"_qs,
             u"aac"_qs, staging + u"/memo.m4a"_qs});
        QVERIFY(QFile::rename(staging + u"/memo.m4a"_qs, memos + u"/memo.m4a"_qs));
        QVERIFY2(app.waitForState(u"callouts"_qs, valueIs(u"1"_qs), 120000), qPrintable(app.lastState(u"callouts"_qs)));
        QVERIFY2(app.waitForState(u"zuruf.lastProject"_qs, valueIs(u"market"_qs)),
                 qPrintable(app.lastState(u"zuruf.lastProject"_qs)));
    }

    // A text copied and captured is routed by its words as the same text typed into the
    // Inbox; without an AI provider its page says that none is set.
    void aClipboardCaptureIsRoutedByItsWords()
    {
        RunningApp::Options options;
        options.repositories = {u"market"_qs};
        RunningApp& app = m_flow->prepare(options);
        QVERIFY(QFile::remove(homeDir() + u"/fake-tools/claude"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY2(m_flow->holdClipboard(u"Question for market: what is left before the beta?"_qs),
                 "no program holds the clipboard");
        QVERIFY(XvfbDisplay::xdotool({u"key"_qs, u"ctrl+shift+m"_qs}));
        QVERIFY2(app.waitForState(u"zuruf.lastProject"_qs, valueIs(u"market"_qs), 30000),
                 qPrintable(app.lastState(u"zuruf.lastProject"_qs) + u" "_qs + app.lastState(u"status"_qs)));
        QCOMPARE(app.lastState(u"zuruf.lastBy"_qs), u"name"_qs);
        QCOMPARE(app.lastState(u"zuruf.lastType"_qs), u"frage"_qs);

        const QString id = app.lastState(u"zuruf.lastId"_qs);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, u"find:"_qs + id}}).success);
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith(u"Not prepared: no AI provider is set"_qs);
        }),
                 "the page does not say that no provider is set");
        QVERIFY(!m_flow->screenshot(u"UserFlows-no-provider-callout"_qs).isNull());
    }

    // Leaving a list for another through the sidebar leaves no page of the old list behind.
    void anotherListShowsNoPageOfTheLast()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // setting a goal changes stored data
        options.repositories = {u"alpha"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.action(u"goalSet"_qs, {{u"text"_qs, u"Ten customers"_qs}}).success);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"ziele"_qs}}).success);
        QVERIFY2(app.waitForState(u"main.selection"_qs, valueHas(u"goal:"_qs)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        const auto todos = app.waitForNode([](const UITopologyNode& node) {
            return node.label == u"To-Dos"_qs && node.metadata.value(u"class"_qs).contains(u"SidebarRow"_qs);
        });
        QVERIFY2(todos, "the sidebar shows no To-Dos row");
        QVERIFY(app.click(*todos));
        QVERIFY(app.waitForState(u"main.list"_qs, valueIs(u"todos"_qs)));
        // The snapshot is answered after what the click queued has run, so a page the old
        // list put in would show in it.
        QVERIFY2(!app.snapshot().value(u"main.selection"_qs).startsWith(u"goal:"_qs),
                 qPrintable(app.lastState(u"main.selection"_qs)));
    }

    // The prompts call the user by the name set in General; without one, by the account's.
    void promptsNameTheUserFromTheSettings()
    {
        RunningApp::Options options;
        options.repositories = {u"alpha"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.action(u"orchestratorAsk"_qs, {{u"q"_qs, u"What needs me?"_qs}}).success);
        QVERIFY2(readFile(app.claudeScript() + u"/calls.jsonl"_qs)
                     .contains((u"\\n\\n"_qs + accountName::fullName() + u": What needs me?"_qs).toUtf8()),
                 readFile(app.claudeScript() + u"/calls.jsonl"_qs).right(600).constData());

        const QString typed = test::typeUserName(app, u"Ada"_qs);
        QVERIFY2(typed.isEmpty(), qPrintable(typed));
        QVERIFY(app.action(u"orchestratorAsk"_qs, {{u"q"_qs, u"And now?"_qs}}).success);
        const QByteArray calls = readFile(app.claudeScript() + u"/calls.jsonl"_qs);
        QVERIFY2(calls.contains("\\n\\nAda: And now?"), calls.right(600).constData());
        QVERIFY(calls.contains("You help Ada keep track"));
        QVERIFY(!calls.contains("Fenno"));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(UserFlowsTest)
#include "UserFlowsTest.moc"
