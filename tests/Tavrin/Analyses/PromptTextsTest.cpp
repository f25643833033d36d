/*
 * Checks the words and flags that a prompt editor shows: list rows, page titles, draft states,
 * link lines and command states. The functions are called with plain values and touch no files, so
 * the tests need no fixture. The page "+" stands for a prompt not yet stored, other pages for a
 * stored prompt's name. In the draft test the flags build on each other: dirty compares the draft
 * with what is stored, and both canSave and the status word take that result.
 */
#include "Tavrin/Analyses/PromptTexts.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

using Prompt = PromptLibrary::Prompt;
using LinkState = PromptLibrary::LinkState;
using OptionalPrompt = std::optional<Prompt>;

class PromptTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows()
    {
        QCOMPARE(promptTexts::rowTitle("waterfall"), QString("/waterfall · $waterfall"));
        QCOMPARE(promptTexts::rowSubtitle({"w", "Short", "Body"}), QString("Short"));
        const QString body = QString(100, u'b');
        // Without a description the body stands in, cut to 90 characters: 100 letters go in and 90
        // come out.
        QCOMPARE(promptTexts::rowSubtitle({"w", "", body}), QString(90, u'b'));
        // A command carries its raw text, so the subtitle is read from the front matter at the
        // time of the call; text without front matter gives none.
        QCOMPARE(promptTexts::commandSubtitle({"c", "/x/c.md", "---\ndescription: \"Review\"\n---\ntext"}),
                 QString("Review"));
        QCOMPARE(promptTexts::commandSubtitle({"c", "/x/c.md", "no front matter"}), QString());
    }

    void draftState_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<Prompt>("draft");
        QTest::addColumn<OptionalPrompt>("original");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<QString>("status");
        const Prompt stored{"w", "d", "body"};
        QTest::newRow("new, empty") << "+" << Prompt{} << OptionalPrompt() << false << false << "new";
        QTest::newRow("new, name only") << "+" << Prompt{"w", "", ""} << OptionalPrompt() << true << false << "new";
        // The body counts as missing when it holds nothing but blanks. Being dirty is therefore
        // not enough for saving; a name and a body with visible text are needed too.
        QTest::newRow("new, blank body") << "+" << Prompt{"w", "", " \n\t"} << OptionalPrompt() << true << false
                                         << "new";
        QTest::newRow("new, body only") << "+" << Prompt{"", "", "b"} << OptionalPrompt() << true << false << "new";
        QTest::newRow("new, complete") << "+" << Prompt{"w", "", "b"} << OptionalPrompt() << true << true << "new";
        QTest::newRow("as stored") << "w" << stored << OptionalPrompt(stored) << false << false << "saved";
        QTest::newRow("body edited") << "w" << Prompt{"w", "d", "body!"} << OptionalPrompt(stored) << true << true
                                     << "unsaved";
        // The comparison is exact, although a save would trim this line break away again.
        QTest::newRow("outer blanks differ as typed")
            << "w" << Prompt{"w", "d", "body\n"} << OptionalPrompt(stored) << true << true << "unsaved";
        // A name that the library would refuse still allows Save, since normalised lowers its case
        // on the way.
        QTest::newRow("uppercase name differs")
            << "w" << Prompt{"W", "d", "body"} << OptionalPrompt(stored) << true << true << "unsaved";
        // With nothing stored under a page that is not "+", even an unchanged draft is dirty, so
        // it can be saved again.
        QTest::newRow("prompt gone") << "w" << stored << OptionalPrompt() << true << true << "unsaved";
    }
    void draftState()
    {
        QFETCH(QString, page);
        QFETCH(Prompt, draft);
        QFETCH(OptionalPrompt, original);
        QFETCH(bool, dirty);
        QFETCH(bool, canSave);
        QFETCH(QString, status);
        QCOMPARE(promptTexts::dirty(page, draft, original), dirty);
        // The expected flag goes in here, which by now equals the computed one, since a mismatch
        // would have ended the test above.
        QCOMPARE(promptTexts::canSave(dirty, draft), canSave);
        QCOMPARE(promptTexts::statusWord(page, dirty), status);
    }

    void normalisedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // The space inside stays, so this name is tidied but would still fail the library's name
        // check.
        QTest::newRow("upper case and a trailing space") << "Water Fall "
                                                         << "water fall";
        QTest::newRow("tabs and no-break spaces") << "\t\u00a0Mix-1\u00a0"
                                                  << "mix-1";
        QTest::newRow("beyond ASCII") << QString::fromUtf8("ÜBER") << QString::fromUtf8("über");
    }
    void normalisedName()
    {
        QFETCH(QString, typed);
        const Prompt draft{typed, " d ", "\nbody\n"};
        const Prompt saved = promptTexts::normalised(draft);
        QTEST(saved.name, "saved");
        // Just the name is changed. The blanks around description and body are left to the save.
        QCOMPARE(saved.description, draft.description);
        QCOMPARE(saved.body, draft.body);
    }

    void frame()
    {
        QCOMPARE(promptTexts::title("+"), QString("New Prompt"));
        QCOMPARE(promptTexts::title("w"), QString("/w"));
        QCOMPARE(promptTexts::meta("+"), std::optional<QString>());
        QCOMPARE(promptTexts::meta("w"), std::optional<QString>("In Claude Code: /w · in Codex: $w"));
    }

    void linkLines_data()
    {
        QTest::addColumn<LinkState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("emphasised");
        QTest::newRow("linked") << LinkState::linked << "Claude Code: /w — linked" << false;
        // Both states other than linked are emphasised, but saving helps with just this one; an
        // occupied place is left alone and its path is named.
        QTest::newRow("absent") << LinkState::absent << "Claude Code: /w — not linked yet, Save does it" << true;
        QTest::newRow("occupied") << LinkState::occupied
                                  << "Claude Code: /w — something else is already there (/h/.claude/commands/w.md); "
                                     "left alone"
                                  << true;
    }
    void linkLines()
    {
        QFETCH(LinkState, state);
        QFETCH(QString, text);
        QFETCH(bool, emphasised);
        QCOMPARE(promptTexts::linkLine("Claude Code", "/w", state, "/h/.claude/commands/w.md"),
                 (promptTexts::LinkLine{text, emphasised}));
    }

    void commandStatus()
    {
        const PromptLibrary::Command command{"c", "/x/c.md", "text"};
        QCOMPARE(promptTexts::commandStatusWord(command, "text"), QString("saved"));
        QCOMPARE(promptTexts::commandStatusWord(command, "edited"), QString("unsaved"));
        // A command that is no longer there counts as unsaved, whatever the editor holds.
        QCOMPARE(promptTexts::commandStatusWord(std::nullopt, ""), QString("unsaved"));
    }
};

TAVRIN_TEST(PromptTextsTest)
#include "PromptTextsTest.moc"
