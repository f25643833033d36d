/*
 * Checks how StatelessChatDriver packs a conversation into one prompt and what it remembers
 * between turns. The static build joins the system turn, a separator, the labelled turns and a
 * closing line, and fits them to a budget in characters. send passes such a prompt to the callback
 * given to the constructor and extends the history used by the next call.
 */
#include "Tavrin/Chat/StatelessChatDriver.h"
#include "Tavrin/Chat/ChatPromptTooLong.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Turn = StatelessChatDriver::Turn;

namespace {

const QString separator = u"\n\n---\n\nConversation so far:\n"_qs;
// Comes on top of the budget: the sizes computed in the tests below leave it out.
const QString closing = u"\nRovivo, answer now:"_qs;

} // namespace

class StatelessChatDriverTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void promptWithinBudget()
    {
        const std::vector<Turn> history{{true, u"first question"_qs}, {false, u"first answer"_qs}, {true, u"new"_qs}};
        QCOMPARE(StatelessChatDriver::build(u"S"_qs, history, 12'000),
                 u"S"_qs + separator + u"User: first question\nRovivo: first answer\nUser: new\n"_qs + closing);
    }

    void budgetSelectsTheNewestTurns_data()
    {
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<QString>("turns");
        // The 1 is the length of the system turn "S".
        const qsizetype head = 1 + separator.size();
        const qsizetype newest = QString(u"User: new\n"_qs).size();
        const qsizetype middle = QString(u"Rovivo: a long answer\n"_qs).size();
        // The size exactly at the budget is kept.
        QTest::newRow("all three") << head + newest + middle + 8 << u"User: x\nRovivo: a long answer\nUser: new\n"_qs;
        // One character short for the middle turn. The oldest, 8 characters long, would still fit,
        // but taking it would leave a gap in the conversation.
        QTest::newRow("a turn over the budget ends the walk, shorter older ones too")
            << head + newest + middle - 1 << u"User: new\n"_qs;
        QTest::newRow("exactly the newest two") << head + newest + middle << u"Rovivo: a long answer\nUser: new\n"_qs;
    }
    void budgetSelectsTheNewestTurns()
    {
        QFETCH(qsizetype, budget);
        QFETCH(QString, turns);
        const std::vector<Turn> history{{true, u"x"_qs}, {false, u"a long answer"_qs}, {true, u"new"_qs}};
        QCOMPARE(StatelessChatDriver::build(u"S"_qs, history, budget), u"S"_qs + separator + turns + closing);
    }

    void theNewestQuestionAlwaysGoesOut()
    {
        // A system turn longer than the budget gives way to the question instead of dropping it.
        const QString system(500, u's');
        const QString prompt = StatelessChatDriver::build(system, {{true, u"the question"_qs}}, 100);
        QVERIFY(prompt.endsWith(u"User: the question\n"_qs + closing));
        // The system turn is shortened to just what the question leaves free, so the budget is
        // filled to the last character.
        QCOMPARE(prompt.size() - closing.size(), 100);
        QVERIFY(prompt.startsWith(u"sss"_qs));
    }

    void aQuestionTooLongEvenAloneIsRefused()
    {
        // 200 characters exceed the budget of 100 before anything else is added, and a question is
        // refused, not cut.
        QVERIFY_THROWS_EXCEPTION(ChatPromptTooLong,
                                 StatelessChatDriver::build(u"S"_qs, {{true, QString(200, u'q')}}, 100));
        try {
            StatelessChatDriver::build(u"S"_qs, {{true, QString(200, u'q')}}, 100);
        } catch (const ChatPromptTooLong& error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(u"too long"_qs));
        }
    }

    void aFailedTurnKeepsItsQuestion()
    {
        QStringList prompts;
        bool fail = true;
        StatelessChatDriver driver(
            [&](const QString& prompt, std::stop_token) {
                // Recorded before the throw, so the list also holds the prompt of the failed turn.
                prompts << prompt;
                if (fail)
                    throw std::runtime_error("offline");
                return u"answer"_qs;
            },
            u"S"_qs);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, driver.send(u"first"_qs, {}));
        fail = false;
        QCOMPARE(driver.send(u"second"_qs, {}), u"answer"_qs);
        // The unanswered question stays in the history, so the second prompt carries two user
        // turns in a row.
        QVERIFY(prompts.back().endsWith(u"User: first\nUser: second\n"_qs + closing));
        // Both questions and the one answer; the failure itself leaves no entry.
        QCOMPARE(driver.history().size(), size_t(3));
    }
};

TAVRIN_TEST(StatelessChatDriverTest)
#include "StatelessChatDriverTest.moc"
