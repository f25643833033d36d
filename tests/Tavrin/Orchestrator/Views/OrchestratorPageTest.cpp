/*
 * Drives the orchestrator's page by typing, pressing Enter and clicking, and compares what it
 * shows with the turns held by the OrchestratorStore behind it. A test builds a StoreFixture, an
 * OrchestratorStore on its store and the page on both; tests that ask something set up a
 * FakeClaudeScript with the answer before that. A question goes from the field, a suggestion or
 * ask() into the store, and the tests wait until orchestratorBusy() is false before they read the
 * outcome. Buttons and labels are looked up by their visible text, so rewording one on the page
 * means changing it here too.
 */
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// The visible button or link with the text, or nullptr.
QPushButton* visibleButton(QWidget& page, const QString& text)
{
    // isVisibleTo(&page) asks whether the button would be seen if the page were, so the lookup
    // also works in a test that never calls show(). Plain isVisible() would be false there.
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisibleTo(&page))
            return button;
    return nullptr;
}

// Whether a visible label reads `text` (a quotation reads as its words, not its markup).
bool showsText(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>())
        if ((label->text() == text || label->accessibleName() == text) && label->isVisibleTo(&page))
            return true;
    return false;
}

// The fake `claude` alone on the tool path.
QString claudeOnlyBin()
{
    // A folder of its own under the test home holds the link, so no other tool comes along with
    // it. The link is called `claude` whatever the fake's own file name is.
    const QString bin = test::homeDir() + u"/orch-page-bin"_qs;
    QDir().mkpath(bin);
    QFile::link(test::fakeClaude(), bin + u"/claude"_qs);
    return bin;
}

} // namespace

class OrchestratorPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first test, so the stores created later find the variable set. The link's
    // folder stands ahead of the system folders in the list.
    void initTestCase() { qputenv("TAVRIN_TOOL_PATH", (claudeOnlyBin() + u":/usr/bin:/bin"_qs).toUtf8()); }

    void emptyConversationOffersSuggestions()
    {
        test::StoreFixture fixture;
        // The order of these declarations matters on the way out: C++ destroys the page first,
        // then the orchestrator store, then the fixture, so an object goes before the ones it was
        // built on.
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        OrchestratorPage page(fixture.store(), orchestrator);
        QVERIFY(showsText(page, u"0 sessions on this computer"_qs));
        QVERIFY(visibleButton(page, u"What needs me right now?"_qs));
        // Without a turn there is no conversation to leave, so the button is hidden; while a turn
        // runs it is visible but disabled.
        QVERIFY(!visibleButton(page, u"New Conversation"_qs));
        QPushButton* ask = visibleButton(page, u"Ask"_qs);
        QVERIFY(ask && !ask->isEnabled());
        auto* field = page.findChild<GrowingTextField*>(u"question"_qs);
        // Blanks keep Ask disabled just as an empty field does. The same button is read again
        // after each change, so its state has to follow the field's text by itself.
        field->setPlainText(u"  \t"_qs);
        QVERIFY(!ask->isEnabled());
        field->setPlainText(u"status?"_qs);
        QVERIFY(ask->isEnabled());
    }

    // Enter asks; Shift+Enter breaks the line; a question of blanks or line breaks alone stays.
    void typingAQuestion_data()
    {
        QTest::addColumn<QStringList>("lines"); // typed with Shift+Enter between them, then Enter
        QTest::addColumn<bool>("askEnabled"); // before Enter
        QTest::addColumn<QString>("asked"); // empty: nothing asked
        QTest::addColumn<QString>("fieldAfter");
        QTest::addColumn<int>("shownLines"); // before Enter
        QTest::newRow("one line") << QStringList{u"status?"_qs} << true << u"status?"_qs << QString() << 1;
        QTest::newRow("two lines") << QStringList{u"Which one"_qs, u"waits longest?"_qs} << true
                                   << u"Which one\nwaits longest?"_qs << QString() << 2;
        // Five lines are asked in full while the field shows four: the cap is on its height, not
        // on the text.
        QTest::newRow("five lines show four") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs} << true
                                              << u"a\nb\nc\nd\ne"_qs << QString() << 4;
        QTest::newRow("spaces only") << QStringList{u"   "_qs} << false << QString() << u"   "_qs << 1;
        // Three empty entries make two Shift+Enter presses and no letters, so the field holds two
        // line breaks on three lines. Ask is enabled for them, unlike for spaces, yet Enter asks
        // nothing and the text stays.
        QTest::newRow("line breaks only")
            << QStringList{QString(), QString(), QString()} << true << QString() << u"\n\n"_qs << 3;
    }
    void typingAQuestion()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, askEnabled);
        QFETCH(QString, asked);
        QFETCH(QString, fieldAfter);
        QFETCH(int, shownLines);
        test::FakeClaudeScript claude({{u"default.jsonl"_qs, test::claudeResultLine(u"Gut."_qs, u"c-1"_qs)}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        OrchestratorPage page(fixture.store(), orchestrator);
        page.resize(700, 500);
        page.show();
        auto* field = page.findChild<GrowingTextField*>(u"question"_qs);
        for (qsizetype line = 0; line < lines.size(); ++line) {
            // The break goes in before each line but the first, so five entries give four breaks
            // and none at the end.
            if (line > 0)
                QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(field, lines[line]);
        }
        QCOMPARE(field->shownLines(), shownLines);
        QCOMPARE(visibleButton(page, u"Ask"_qs)->isEnabled(), askEnabled);

        QTest::keyClick(field, Qt::Key_Return);

        // Compared right after the key press, without a wait: the field is emptied when the
        // question is taken, not when the answer arrives.
        QCOMPARE(field->text(), fieldAfter);
        if (asked.isEmpty()) {
            QVERIFY(orchestrator.orchestratorTurns().empty());
            return;
        }
        // Both halves are needed: a store that has not started is not busy either, and a turn can
        // be there before its answer is. The 20 seconds are an upper bound; the wait ends as soon
        // as the condition holds.
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorTurns().empty() && !orchestrator.orchestratorBusy(), 20000);
        QCOMPARE(orchestrator.orchestratorTurns().front().question, asked);
        QCOMPARE(field->shownLines(), 1);
    }

    void aSuggestionBecomesATurnAndNewConversationClearsIt()
    {
        test::FakeClaudeScript claude(
            {{u"1.jsonl"_qs, test::claudeResultLine(u"**atlas** wartet auf dich."_qs, u"c-1"_qs)},
             {u"1.sleep"_qs, "0.5"}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        OrchestratorPage page(fixture.store(), orchestrator);
        auto* field = page.findChild<GrowingTextField*>(u"question"_qs);
        field->setPlainText(u"typed before"_qs);

        visibleButton(page, u"Which sessions can I close?"_qs)->click();

        QCOMPARE(field->text(), QString()); // a suggestion clears the field too
        // The checks from here to the wait for the end describe a running turn, so they must come
        // before it: the progress line is shown, the suggestions are gone and New Conversation
        // can't be clicked.
        QTRY_VERIFY(showsText(page, u"reading sessions, logs and the brain …"_qs));
        QVERIFY(!visibleButton(page, u"Which sessions can I close?"_qs));
        QVERIFY(!visibleButton(page, u"New Conversation"_qs)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorBusy(), 20000);
        QVERIFY(showsText(page, u"Which sessions can I close?"_qs));
        // The answer is quoted: its Markdown drawn, with emphasis.
        QVERIFY(showsText(page, u"atlas wartet auf dich."_qs));
        QCOMPARE(page.findChildren<Quotation*>().size(), 1);
        // The label was matched above by its plain words; its raw text shows that the asterisks
        // around atlas became bold markup and were not merely dropped.
        QVERIFY(page.findChild<Quotation*>()->findChild<QLabel*>()->text().contains(u"font-weight:700"_qs));
        QVERIFY(!showsText(page, u"reading sessions, logs and the brain …"_qs));
        test::screenshot(page, u"orchestrator-page-answered"_qs, QSize(720, 0));

        QPushButton* newConversation = visibleButton(page, u"New Conversation"_qs);
        QVERIFY(newConversation->isEnabled());
        newConversation->click();
        // Clearing takes effect within the click, so nothing is awaited. The session id goes along
        // with the turns, and the suggestions return because the conversation is empty again.
        QVERIFY(orchestrator.orchestratorTurns().empty());
        QVERIFY(!orchestrator.orchestratorSessionId());
        QVERIFY(visibleButton(page, u"What needs me right now?"_qs));
    }

    void aFailedAnswerShowsInRed()
    {
        // The script has an empty answer, exit code 1 and a line for stderr; that line is what the
        // failure text below ends with, after its two prefixes.
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, ""}, {u"1.exit"_qs, "1"}, {u"1.stderr"_qs, "not signed in"}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store(), fixture.store().attachOnce<UsageStore>());
        OrchestratorPage page(fixture.store(), orchestrator);
        // ask() is called directly, past the field and its button, with blanks and line breaks
        // around the words.
        page.ask(u"\n Where does each session stand? \n"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorBusy(), 20000);
        const QString failure = u"The Orchestrator did not answer: Claude Code: not signed in"_qs;
        QVERIFY(showsText(page, failure));
        // The wording is settled above, so this reads the colour from the label's palette. It asks
        // for a red part above 150 of 255, which leaves the exact shade open.
        for (KitLabel* label : page.findChildren<KitLabel*>())
            if (label->text() == failure)
                QCOMPARE(label->palette().color(QPalette::WindowText).red() > 150, true);
        test::screenshot(page, u"orchestrator-page-failed"_qs, QSize(420, 0));
    }
};

TAVRIN_TEST(OrchestratorPageTest)
#include "OrchestratorPageTest.moc"
