/*
 * Drives the orchestrator page in-process, with a store, an orchestrator and a scripted claude
 * command in place of the real one. Questions go in through a suggestion button or ask(); the
 * orchestrator runs the command in the background, so the tests wait until it is no longer busy
 * before they look at the answer. The tool path is set once before the tests, while the script
 * belongs to a single test and has to exist before its question is asked.
 */
#include "Tavrin/Orchestrator/Views/OrchestratorPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/Orchestrator/OrchestratorStore.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/Tavrin/Store/StoreFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// The visible button or link with the text, or nullptr.
QPushButton* visibleButton(QWidget& page, const QString& text)
{
    // isVisibleTo() asks whether the button would show if the page did, which works although no
    // test here calls show() on the page.
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == text && button->isVisibleTo(&page))
            return button;
    return nullptr;
}

bool showsText(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&page))
            return true;
    return false;
}

// The fake `claude` alone on the tool path.
QString claudeOnlyBin()
{
    const QString bin = test::homeDir() + u"/orch-page-bin"_qs;
    QDir().mkpath(bin);
    QFile::link(test::fakeClaude(), bin + u"/claude"_qs);
    return bin;
}

} // namespace

class OrchestratorPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The fake's folder comes first, so it is found before a claude in the system folders.
    void initTestCase() { qputenv("TAVRIN_TOOL_PATH", (claudeOnlyBin() + u":/usr/bin:/bin"_qs).toUtf8()); }

    void emptyConversationOffersSuggestions()
    {
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store());
        OrchestratorPage page(fixture.store(), orchestrator);
        QVERIFY(showsText(page, u"0 sessions on this computer"_qs));
        QVERIFY(visibleButton(page, u"What needs me right now?"_qs));
        QVERIFY(!visibleButton(page, u"New Conversation"_qs));
        QPushButton* ask = visibleButton(page, u"Ask"_qs);
        QVERIFY(ask && !ask->isEnabled());
        auto* field = page.findChild<QLineEdit*>(u"question"_qs);
        // Blank characters alone do not make a question.
        field->setText(u"  \t"_qs);
        QVERIFY(!ask->isEnabled());
        field->setText(u"status?"_qs);
        QVERIFY(ask->isEnabled());
    }

    void aSuggestionBecomesATurnAndNewConversationClearsIt()
    {
        // The sleep entry holds the answer back, leaving time to see the busy page.
        test::FakeClaudeScript claude(
            {{u"1.jsonl"_qs, test::claudeResultLine(u"**atlas** wartet auf dich."_qs, u"c-1"_qs)},
             {u"1.sleep"_qs, "0.5"}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store());
        OrchestratorPage page(fixture.store(), orchestrator);
        auto* field = page.findChild<QLineEdit*>(u"question"_qs);
        field->setText(u"typed before"_qs);

        visibleButton(page, u"Which sessions can I close?"_qs)->click();

        QCOMPARE(field->text(), QString()); // a suggestion clears the field too
        QTRY_VERIFY(showsText(page, u"reading sessions, logs and the brain …"_qs));
        QVERIFY(!visibleButton(page, u"Which sessions can I close?"_qs));
        // While busy the button is there but disabled; its being found already shows that the
        // conversation is no longer empty.
        QVERIFY(!visibleButton(page, u"New Conversation"_qs)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorBusy(), 20000);
        QVERIFY(showsText(page, u"Which sessions can I close?"_qs));
        QVERIFY(showsText(page, u"**atlas** wartet auf dich."_qs));
        QVERIFY(!showsText(page, u"reading sessions, logs and the brain …"_qs));
        test::screenshot(page, u"orchestrator-page-answered"_qs, QSize(720, 0));

        QPushButton* newConversation = visibleButton(page, u"New Conversation"_qs);
        QVERIFY(newConversation->isEnabled());
        newConversation->click();
        QVERIFY(orchestrator.orchestratorTurns().empty());
        // Without a session id the next question has no conversation to continue.
        QVERIFY(!orchestrator.orchestratorSessionId());
        QVERIFY(visibleButton(page, u"What needs me right now?"_qs));
    }

    void aFailedAnswerShowsInRed()
    {
        test::FakeClaudeScript claude({{u"1.jsonl"_qs, ""}, {u"1.exit"_qs, "1"}, {u"1.stderr"_qs, "not signed in"}});
        test::StoreFixture fixture;
        OrchestratorStore orchestrator(fixture.store());
        OrchestratorPage page(fixture.store(), orchestrator);
        // Asked directly, so the line breaks around the text reach ask() without passing the
        // field.
        page.ask(u"\n Where does each session stand? \n"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!orchestrator.orchestratorBusy(), 20000);
        // The text after the last colon is what the fake wrote to its error output before exiting
        // with 1.
        const QString failure = u"The Orchestrator did not answer: Claude Code: not signed in"_qs;
        QVERIFY(showsText(page, failure));
        for (KitLabel* label : page.findChildren<KitLabel*>())
            if (label->text() == failure)
                QCOMPARE(label->palette().color(QPalette::WindowText).red() > 150, true);
        test::screenshot(page, u"orchestrator-page-failed"_qs, QSize(420, 0));
    }
};

TAVRIN_TEST(OrchestratorPageTest)
#include "OrchestratorPageTest.moc"
