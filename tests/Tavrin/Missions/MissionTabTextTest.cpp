/*
 * Compares the results of the MissionTabText functions with fixed expected values; no widget,
 * store or runner is created. The two larger tests are data-driven: a _data slot fills a table,
 * and the slot of the same name runs once per row. The helpers turn a notice and a footer into
 * plain string lists, so a single comparison covers content, order and count. The expected texts
 * are spelled out word for word, so a changed wording in the tab needs the same change here.
 */
#include "Tavrin/Missions/MissionTabText.h"
#include "Tavrin/Records/Report/DimensionScore.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using MissionTabText::Button;
using State = Mission::State;

namespace {

// Name and path are fixed because the expected texts repeat them: “My App” in the titles and
// typed-name paragraphs, /home/me/work/myapp in the first paragraph. The values are given by
// position, so they must keep the order of the fields in RunFacts.
MissionTabText::RunFacts facts(RepoOrigin origin, bool fork, const QString& provider, bool fallback, bool resume)
{
    return {u"My App"_qs, u"/home/me/work/myapp"_qs, origin, fork, provider, fallback, resume};
}

// Paragraphs are separated by exactly one blank line. A single line break would leave two of them
// in one entry, and the list comparison would fail.
QStringList paragraphs(const WorkRunNotice& notice)
{
    return notice.message.split(u"\n\n"_qs);
}

// Writes each button as its text plus marks, left to right, so that order, enabled state and
// default are compared together. "(disabled)" comes before "(default)": a default button that is
// not enabled reads "Resume (disabled) (default)".
QStringList buttons(const std::vector<MissionTabText::FooterButton>& footer)
{
    QStringList texts;
    for (const auto& button : footer)
        texts << MissionTabText::buttonText(button.button) + (button.enabled ? u""_qs : u" (disabled)"_qs)
                + (button.isDefault ? u" (default)"_qs : u""_qs);
    return texts;
}

// Ends in a space because further sentences of the same paragraph are appended directly.
const QString codexSettings = u"Codex uses a workspace-write sandbox and the repository's execution rules. Claude uses "
                              "the repository's Claude Code project settings. "_qs;
const QString stateCheckLast = u"An interrupted step is stopped for a state check before it can be repeated."_qs;
const QString ownSettings = u"The repo brings its own Claude Code project settings (allow rules, hooks)."_qs;
// Stands between codexSettings and stateCheckLast when the switch is on, hence the space at its
// end.
const QString switching = u"The other subscription may take over between confirmed steps. "_qs;

} // namespace

// What the mission tab says: the run confirmation's paragraphs, the footer's buttons by state,
// the pill and the header's second line.
class MissionTabTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The third paragraph depends on provider and switch together: the Codex sentences are
    // expected for codex itself and for claude with the switch, the repo's own settings otherwise.
    // The fourth depends on the repository alone.
    void theRunConfirmationSaysWhatTheAgentMayDo_data()
    {
        QTest::addColumn<MissionTabText::RunFacts>("facts");
        QTest::addColumn<QString>("third");
        QTest::addColumn<QString>("fourth"); // empty: none, and no typed name
        QTest::newRow("own, claude, no switch")
            << facts(RepoOrigin::OwnPersonal, false, u"claude"_qs, false, false) << ownSettings << QString();
        // The sum is wrapped in QString because a cell must have exactly its column's type, and +
        // on strings may yield a string builder instead.
        QTest::newRow("own, codex, no switch") << facts(RepoOrigin::OwnOrg, false, u"codex"_qs, false, false)
                                               << QString(codexSettings + stateCheckLast) << QString();
        QTest::newRow("claude with the switch") << facts(RepoOrigin::Local, false, u"claude"_qs, true, false)
                                                << QString(codexSettings + switching + stateCheckLast) << QString();
        // The switch flag alone is not enough: with a provider other than claude it adds no Codex
        // text.
        QTest::newRow("another provider with the switch")
            << facts(RepoOrigin::Local, false, u"openai"_qs, true, false) << ownSettings << QString();
        QTest::newRow("foreign") << facts(RepoOrigin::Foreign, false, u"claude"_qs, false, false) << ownSettings
                                 << u"Foreign repo — type the project name “My App” to confirm."_qs;
        // Being a fork is enough to ask for the typed name, even in a repository of one's own.
        QTest::newRow("own fork") << facts(RepoOrigin::OwnPersonal, true, u"claude"_qs, false, false) << ownSettings
                                  << u"Fork (according to GitHub) — type the project name “My App” to confirm."_qs;
    }
    void theRunConfirmationSaysWhatTheAgentMayDo()
    {
        QFETCH(MissionTabText::RunFacts, facts);
        QFETCH(QString, third);
        QFETCH(QString, fourth);
        const WorkRunNotice notice = MissionTabText::runNotice(facts);
        QCOMPARE(notice.title, u"Start Mission in “My App”?"_qs);
        QStringList expected{u"Runs headless with Bash, Edit and Write in /home/me/work/myapp. Changes land directly "
                             "in the working tree; local commits are allowed."_qs,
                             u"Push only after approval — the approval gates are a prompt convention, not a "
                             "permission boundary."_qs,
                             third};
        // Appended only when present, so that a notice with an unexpected fourth paragraph fails
        // on the list's length.
        if (!fourth.isEmpty())
            expected << fourth;
        QCOMPARE(paragraphs(notice), expected);
        // The flag and the paragraph must go together: without the paragraph the user would not
        // know what to type, without the flag nothing would ask for it.
        QCOMPARE(notice.needsTypedName, !fourth.isEmpty());
    }

    // Only the resume flag differs from a plain start on the same local repository, so the changed
    // title comes from it.
    void aResumeConfirmationSaysResume()
    {
        QCOMPARE(MissionTabText::runNotice(facts(RepoOrigin::Local, false, u"claude"_qs, false, true)).title,
                 u"Resume Mission in “My App”?"_qs);
    }

    // The same state can give different footers: driving, needsCheck and hasProject each change
    // the buttons in at least one pair of rows.
    void theFooterOffersWhatTheStateAllows_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("driving");
        QTest::addColumn<bool>("needsCheck");
        QTest::addColumn<bool>("hasProject");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("planned") << State::Planned << false << false << true
                                 << QStringList{"Discard", "Start Mission (default)"};
        QTest::newRow("planned, starting")
            << State::Planned << true << false << true << QStringList{"Cancel", "In Background"};
        // The gate card holds the one Cancel while the loop waits at it.
        QTest::newRow("gated") << State::Gated << true << false << true << QStringList{"In Background"};
        QTest::newRow("gated, after a restart")
            << State::Gated << false << false << true << QStringList{"Cancel", "In Background"};
        QTest::newRow("paused") << State::Paused << false << false << true << QStringList{"Cancel", "Resume (default)"};
        // Resume stays the default while it is disabled, so the step check takes neither its place
        // nor its mark.
        QTest::newRow("paused, interrupted")
            << State::Paused << false << true << true
            << QStringList{"Cancel", "I checked the interrupted step…", "Resume (disabled) (default)"};
        // Close is not the default here because Resume holds that mark; in the done and cancelled
        // rows, which have no Resume, Close has it.
        QTest::newRow("failed, interrupted") << State::Failed << false << true << true
                                             << QStringList{"Generate New Mission", "I checked the interrupted step…",
                                                            "Resume (disabled) (default)", "Close"};
        QTest::newRow("done") << State::Done << false << false << true
                              << QStringList{"Measure Maturity Again", "Close (default)"};
        // Without a project there is nothing to measure again, so only Close remains.
        QTest::newRow("done, no project") << State::Done << false << false << false << QStringList{"Close (default)"};
        QTest::newRow("cancelled") << State::Cancelled << false << false << true
                                   << QStringList{"Generate New Mission", "Close (default)"};
    }
    void theFooterOffersWhatTheStateAllows()
    {
        QFETCH(State, state);
        QFETCH(bool, driving);
        QFETCH(bool, needsCheck);
        QFETCH(bool, hasProject);
        // QTEST fetches the "expected" column itself, which is why that one has no QFETCH above.
        QTEST(buttons(MissionTabText::footer(state, driving, needsCheck, hasProject)), "expected");
    }

    void thePillAndTheSubtitleNameTheState()
    {
        // The parentheses around the braced value are needed: the preprocessor would otherwise
        // split the macro's arguments at the comma inside the braces.
        QCOMPARE(MissionTabText::pill(State::Gated),
                 (MissionTabText::PillLook{u"approval"_qs, MissionTabText::Tone::orange}));
        QCOMPARE(MissionTabText::pill(State::Paused).tone, MissionTabText::Tone::yellow);
        QCOMPARE(MissionTabText::pill(State::Cancelled).word, u"cancelled"_qs);
        QCOMPARE(MissionTabText::subtitle(u"Kiosk"_qs, u"Release"_qs), u"Kiosk · Release"_qs);
        // A missing part takes its separator with it, so no stray "·" is left; with both missing
        // the line is empty.
        QCOMPARE(MissionTabText::subtitle(std::nullopt, u"Release"_qs), u"Release"_qs);
        QCOMPARE(MissionTabText::subtitle(std::nullopt, std::nullopt), QString());
    }

    // Follows the label through its fallbacks: no key gives no label, a key found in the report
    // gives the report's name, and a key without a match gives the key itself.
    void theDimensionIsNamedByTheReport()
    {
        Mission mission;
        QVERIFY(!MissionTabText::dimensionLabel(mission, std::nullopt));
        mission.dimensionKey = u"release"_qs;
        const std::vector<DimensionScore> dimensions{{u"code"_qs, u"Code"_qs, 70, {}},
                                                     {u"release"_qs, u"Release readiness"_qs, 20, {}}};
        // The key "release" matches the second entry, so the label is "Release readiness" and not
        // the first entry's "Code".
        QCOMPARE(MissionTabText::dimensionLabel(mission, dimensions), std::optional<QString>(u"Release readiness"_qs));
        QCOMPARE(MissionTabText::dimensionLabel(mission, std::nullopt), std::optional<QString>(u"release"_qs));
        // A key the report does not list still gets a label, just as when there is no report at
        // all.
        mission.dimensionKey = u"docs"_qs;
        QCOMPARE(MissionTabText::dimensionLabel(mission, dimensions), std::optional<QString>(u"docs"_qs));
    }

    void theLiveLineCountsTurnsAgainstTheBudget()
    {
        QCOMPARE(MissionTabText::turns(7), u"Turns 7/20"_qs);
        QCOMPARE(MissionTabText::reviewLine(5),
                 u"5 steps · steps with an outside effect stop and wait for your approval."_qs);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp; it has to
// follow the class definition it refers to.
TAVRIN_TEST(MissionTabTextTest)

#include "MissionTabTextTest.moc"
