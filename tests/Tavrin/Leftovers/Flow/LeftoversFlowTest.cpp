/*
 * Starts the program on a prepared repository and drives it through actions, navigation and
 * clicks, then compares what it reports and what its window shows with fixed texts. Each test
 * calls prepare for its own repository, writes the files to be found there, and only then starts
 * the program. A stop or park decision comes before any check of attachments, since an undecided
 * project reports none. State changes and window nodes arrive with a delay, so the tests wait for
 * them instead of reading once. The one fixture behind all three tests is made in initTestCase.
 */
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program: a stopped project's page says what it still holds outside its folder, its
// agent rules and its cloud project, and unfolds the clean-up list with the rules ticked.
class LeftoversFlowTest : public QObject {
    Q_OBJECT

    // Empty once the main window shows a project's page from the list of all projects (its
    // selection is the project's id), else the page it shows.
    static QString projectPageElse(RunningApp& app)
    {
        // QUuid::fromString gives a null id for text that is not a UUID, so a list name such as
        // "alle" in the selection does not pass for a project. Callers compare the result with an
        // empty string by QCOMPARE, which prints the page actually shown when the check fails.
        return test::whyNotOnPage(app, u"alle"_qs,
                                  [](const QString& selection) { return !QUuid::fromString(selection).isNull(); });
    }

private Q_SLOTS:
    // QtTest runs this once before the first test and skips the tests if it fails, so the tests
    // may use m_flow without checking it. The fixture is made here and not in a constructor
    // because QVERIFY has to run inside a test function to be reported.
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aStoppedProjectShowsWhatIsStillAttached()
    {
        // The test bundle: the stop decision below changes stored data.
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.program = u"Tavrin-rovivotest"_qs, .repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        // One harmless and one risky rule, the harmless one first. The order matters at the
        // adviser step below, where the risky rule comes out as p1.
        test::writeFile(shop + u"/.claude/settings.local.json"_qs,
                        R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        // The source of the one cloud trace expected below. Both files are written before start,
        // so they are in place whenever the program first scans the folder.
        test::writeFile(shop + u"/fly.toml"_qs, "app = \"shop-api\"\n");
        QVERIFY2(app.start(), qPrintable(app.error()));

        // Without a decision the action still succeeds and gives the reason in its message, so
        // success alone does not prove that anything was listed. An unknown project gets a
        // different message, which keeps the two cases apart.
        const ActionResult undecided = app.action(u"attachments"_qs, {{u"project"_qs, u"shop"_qs}});
        QVERIFY(undecided.success);
        QCOMPARE(undecided.message, u"none (no park/stopp/merge decision)"_qs);
        QCOMPARE(app.action(u"attachments"_qs, {{u"project"_qs, u"nowhere"_qs}}).message, u"project not found"_qs);
        const ActionResult stopped = app.action(u"steeringDecide"_qs,
                                                {{u"project"_qs, u"shop"_qs}, {u"verdict"_qs, u"stopp"_qs}});
        QVERIFY2(stopped.success, qPrintable(stopped.message));
        // The next action depends on the stored decision, so the test waits until the state shows
        // it and does not rely on the reply alone.
        QVERIFY(app.waitForState(u"steering.shop"_qs, test::valueHas(u"decision=stopp"_qs)));
        const ActionResult attached = app.action(u"attachments"_qs, {{u"project"_qs, u"shop"_qs}});
        QVERIFY(attached.success);
        // Two rules and one cloud trace make 3 items. The rules can be restored and are ticked in
        // advance, hence restorable:2 and 2 preselected; the cloud trace is for show only, and
        // nothing falls in the permanent group.
        QCOMPARE(attached.message,
                 u"3 items, 2 preselected, foreign false · restorable:2 permanent:0 showOnly:1 · "
                 u"2 agent rules · 1 cloud trace"_qs);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        // The label is matched by its beginning, so text after the project's name does not matter.
        // It can be missing, hence the check before it is dereferenced.
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            return node.role == u"item"_qs && node.label && node.label->startsWith(u"shop"_qs);
        });
        QVERIFY2(row, "the project is not listed");
        QVERIFY(app.click(*row));
        // Comparing the label directly needs no check for a missing one: an absent label is simply
        // unequal to the text.
        const auto summary = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"2 agent rules · 1 cloud trace"_qs; }, 20000);
        QVERIFY2(summary, "the project page shows nothing still attached");
        QCOMPARE(projectPageElse(app), QString());
        QVERIFY(!m_flow->screenshot(u"still-attached"_qs).isNull());
        // Only the end of the id is matched, which leaves the path in front of it free to change
        // with the page's layout.
        const auto header = app.waitForNode(
            [](const UITopologyNode& node) { return node.id.endsWith(u"/attachmentsHeader#0"_qs); });
        QVERIFY2(header, "no header to unfold");
        QVERIFY(app.click(*header));
        // The button counts the ticked items, not the listed ones: three are attached, but the
        // cloud trace cannot be cleaned up, so the label says 2.
        const auto clean = app.waitForNode(test::labelled(u"button"_qs, u"Clean Up 2…"_qs));
        QVERIFY2(clean, "the clean-up list does not offer the two ticked rules");
        // The trace's own row, with the provider in front. The summary found earlier reads "1
        // cloud trace" and does not name the provider, so this match shows that the list has
        // unfolded.
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label && node.label->startsWith(u"Fly.io · "_qs); }));
        QCOMPARE(projectPageElse(app), QString());
        QVERIFY(!m_flow->screenshot(u"still-attached-open"_qs).isNull());

        // The adviser's word through the agent, and what went to it, masked and on one line.
        test::writeFile(app.claudeScript() + u"/default.jsonl"_qs,
                        test::claudeResultLine(uR"(Sure: {"p1": {"advice": "weg", "why": "deletes the build"},
                                                         "p2": {"advice": "behalten", "why": "harmless"}})"_qs));
        // The answer wraps its JSON in prose and a line break, and still has to be read. p1 is
        // "Bash(rm -rf build)" although that rule is second in the settings file, because the
        // wider rule is listed first; "weg" must therefore land on it and "behalten" on
        // "Bash(ls)".
        const ActionResult advised = app.action(u"attachmentsAdvise"_qs, {{u"project"_qs, u"shop"_qs}});
        QVERIFY2(advised.success, qPrintable(advised.message));
        QVERIFY2(advised.message.startsWith(u"weg: Bash(rm -rf build) — deletes the build | behalten: Bash(ls) — "
                                            u"harmless || sent: Project: shop · verdict Stop · origin own / p1 · agent "
                                            u"rule (risky) · Bash(rm -rf build) · "_qs),
                 qPrintable(advised.message));
        // Checked last, so that an exit after the final reply also fails the test, with the exit
        // information as the message.
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

    // A parked project whose only leftover is its cloud project: the folder is scanned as the
    // page is built, though the section has nothing to draw before the scan has ended.
    void cloudTracesAloneShowTheSection()
    {
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.program = u"Tavrin-rovivotest"_qs, .repositories = {u"kiosk"_qs}});
        test::writeFile(app.projectPath(u"kiosk"_qs) + u"/fly.toml"_qs, "app = \"kiosk-api\"\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        // Parking counts as a decision just as stopping does: either one makes the page look for
        // attachments.
        QVERIFY(app.action(u"steeringDecide"_qs, {{u"project"_qs, u"kiosk"_qs}, {u"verdict"_qs, u"park"_qs}}).success);
        QVERIFY(app.waitForState(u"steering.kiosk"_qs, test::valueHas(u"decision=park"_qs)));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            return node.role == u"item"_qs && node.label && node.label->startsWith(u"kiosk"_qs);
        });
        QVERIFY2(row, "the project is not listed");
        QVERIFY(app.click(*row));
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"1 cloud trace"_qs; }, 20000),
                 "the cloud project never reached the page");
        QCOMPARE(projectPageElse(app), QString());
        QVERIFY(!m_flow->screenshot(u"still-attached-cloud-only"_qs).isNull());
    }

    // Stopping a project on its page offers the clean-up list at once; "Later" puts it off and
    // cleans nothing.
    void stoppingOnThePageOffersTheCleanUp()
    {
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.program = u"Tavrin-rovivotest"_qs, .repositories = {u"depot"_qs}});
        const QString settings = app.projectPath(u"depot"_qs) + u"/.claude/settings.local.json"_qs;
        // Kept as bytes, so the comparison at the end notices a mere rewrite of the file as well
        // as a lost rule.
        const QByteArray rules = R"j({"permissions":{"allow":["Bash(rm -rf build)"]}})j";
        test::writeFile(settings, rules);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}}).success);
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            return node.role == u"item"_qs && node.label && node.label->startsWith(u"depot"_qs);
        });
        QVERIFY2(row, "the project is not listed");
        QVERIFY(app.click(*row));
        const auto stop = app.waitForNode(test::labelled(u"button"_qs, u"Stop"_qs), 20000);
        QVERIFY2(stop, "the page offers no stop");
        QVERIFY(app.click(*stop));
        const auto sheet = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Stop saved. This is still attached:"_qs; }, 20000);
        QVERIFY2(sheet, "no sheet after the stop");
        // The sheet's title only claims that the stop was saved; the state confirms it.
        QVERIFY(app.waitForState(u"steering.depot"_qs, test::valueHas(u"decision=stopp"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Clean Up 1…"_qs)));
        QCOMPARE(projectPageElse(app), QString());
        QVERIFY(!m_flow->screenshot(u"still-attached-after-stop"_qs).isNull());
        const auto later = app.waitForNode(test::labelled(u"button"_qs, u"Later"_qs));
        QVERIFY2(later, "the sheet cannot be put off");
        QVERIFY(app.click(*later));
        // Closing takes a moment, so the absence of the button is polled for up to ten seconds.
        // The settings file is read only after the sheet has gone.
        QTRY_VERIFY_WITH_TIMEOUT(!test::shows(app, test::labelled(u"button"_qs, u"Later"_qs)), 10000);
        QCOMPARE(test::readFile(settings), rules);
    }

private:
    // Empty until initTestCase has run, then shared by all tests of this class.
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LeftoversFlowTest)
#include "LeftoversFlowTest.moc"
