/*
 * Feeds model answers to JSONRepair and checks which report, if any, comes back. decodeReport
 * takes clean JSON, JSON inside prose or a code fence, and documents that break off; for the last,
 * rescueScalars saves the simple top-level values, and it is also called directly here. Answers
 * that still hold the prompt's placeholders must be refused. Qt's messages go to the app log while
 * the class runs, since the rescue is partly checked through the warning it logs there.
 */
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Config/DefaultAnalysisTemplate.h"
#include "tests/support/AppLog.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

// Breaks off inside a string, in an object, in a list, so no brace ever closes and a strict parse
// must fail. The scalars before "threads" are complete, and "vision" holds escaped quotes and an
// escaped line break that the rescue has to decode.
const QString cutOff = QStringLiteral(
    "Here is the report:\n```json\n{\n  \"overall_gem_score\": 64,\n  \"recency\": 40,\n"
    "  \"ai_note\": \"Close to done\",\n"
    "  \"vision\": \"A \\\"calm\\\" cockpit\\nfor projects\",\n"
    "  \"threads\": [\n    {\"icon\": \"🔥\", \"c\": \"#f00\", \"t\": \"Fix the imp");

} // namespace

class ReportRepairTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // QtTest calls this before the first test and cleanupTestCase() after the last. Filling the
    // optional here means that merely constructing the class redirects nothing.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    // Answers as models really give them.
    void decodeReport_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("score"); // -1: absent
        QTest::addColumn<QString>("vision"); // null: absent
        QTest::newRow("bare") << "{\"overall_gem_score\": 70, \"vision\": \"v\"}" << true << 70 << "v";
        QTest::newRow("prose around") << "Sure! Here is my analysis.\n{\"overall_gem_score\": 61, \"vision\": "
                                         "\"x\"}\nLet me know if you need more."
                                      << true << 61 << "x";
        // The null QString in the last column demands that vision is absent; an empty one would
        // demand a present but empty text.
        QTest::newRow("json fence with prose")
            << "I looked at the repo.\n```json\n{\"overall_gem_score\": 55}\n```\nDone." << true << 55 << QString();
        // JSON forbids a bare line break inside a string, yet the answer is accepted and the break
        // is kept in the value.
        QTest::newRow("raw line break in a string")
            << "Result:\n{\"overall_gem_score\": 50, \"vision\": \"line one\nline two\"}" << true << 50
            << "line one\nline two";
        QTest::newRow("score as text") << "{\"overall_gem_score\": \"72\"}" << true << 72 << QString();
        QTest::newRow("score with plus sign") << "{\"overall_gem_score\": \"+8\"}" << true << 8 << QString();
        // The object fails strictly, and without a score there is no rating to rescue.
        QTest::newRow("score with decimals stays text")
            << "{\"overall_gem_score\": \"7.5\", \"vision\": \"kept\"}" << false << -1 << QString();
        // The first object has neither score nor vision, so the search must go on to the next one
        // instead of settling for it.
        QTest::newRow("second object has substance")
            << "Note: {\"ai_note\": \"only a note\"} and then {\"overall_gem_score\": 70}" << true << 70 << QString();
        // Braces within quotes must not count towards nesting; otherwise the object would seem to
        // end after "uses }".
        QTest::newRow("braces inside strings") << "x {\"vision\": \"uses } and { freely\", \"overall_gem_score\": 3} y"
                                               << true << 3 << "uses } and { freely";
        QTest::newRow("cut-off document rescued") << cutOff << true << 64 << "A \"calm\" cockpit\nfor projects";
        QTest::newRow("cut-off with the score as text")
            << "{\"overall_gem_score\": \"72\", \"vision\": \"v\", \"threads\": [" << true << 72 << "v";
        // A vision is not enough once the document is cut off: without a score the rescue gives
        // up.
        QTest::newRow("cut-off with vision only")
            << "{\"vision\": \"half\", \"threads\": [" << false << -1 << QString();
        // Models that repeat the prompt's template instead of filling it in.
        QTest::newRow("the quick template echoed")
            << R"({"overall_gem_score":<0-100>,"recency":<0-100>,"ai_note":"<one motivating sentence in English>","re_entry_action":"<the ONE action>","vision":"<1 sentence>","accent":"<hex>"})"
            << false << -1 << QString();
        // Uses the real default template, so the check follows changes to its wording.
        QTest::newRow("the deep template echoed") << defaultAnalysisTemplate() << false << -1 << QString();
        // One leftover placeholder rejects the whole answer, even though the score is a real
        // number.
        QTest::newRow("numbers filled in, texts left as placeholders")
            << "{\"overall_gem_score\": 70, \"vision\": \"<1 sentence>\"}" << false << -1 << QString();
        QTest::newRow("fenced placeholders")
            << "```json\n{\"ai_note\": \"<one motivating sentence>\"}\n```" << false << -1 << QString();
        // The placeholder rule holds for rescued values too; the score of 40 alone would otherwise
        // have been enough.
        QTest::newRow("cut off with a placeholder")
            << "{\"overall_gem_score\": 40, \"re_entry_action\": \"<the ONE action>\", \"threads\": [" << false << -1
            << QString();
        // Here the brackets are just part of the value, with plain text after the last one, so it
        // does not count as a placeholder.
        QTest::newRow("angle brackets inside a real value")
            << "{\"overall_gem_score\": 70, \"vision\": \"<b>bold</b> maps\"}" << true << 70 << "<b>bold</b> maps";
        QTest::newRow("cut-off without score or vision")
            << "{\"ai_note\": \"x\", \"threads\": [" << false << -1 << QString();
        // Cutting from the first opening to the last closing brace would give a negative length
        // here; the answer must simply be refused.
        QTest::newRow("close before open") << "} nothing useful {" << false << -1 << QString();
        // The code fence makes the difference: a fenced object is taken even without score or
        // vision, while the next row refuses the same object without its fence.
        QTest::newRow("fenced object without substance")
            << "```json\n{\"ai_note\": \"only\"}\n```" << true << -1 << QString();
        QTest::newRow("same object unfenced") << "{\"ai_note\": \"only\"}" << false << -1 << QString();
        QTest::newRow("empty") << "" << false << -1 << QString();
        // A number no integer holds refuses the answer, as any value of the wrong type does.
        QTest::newRow("score past the 64-bit range")
            << "{\"overall_gem_score\": 9223372036854775808, \"vision\": \"v\"}" << false << -1 << QString();
        // Scores run from 0 to 100: one off the scale is left out, the rest of the report stays.
        QTest::newRow("score above the scale")
            << "{\"overall_gem_score\": 250, \"vision\": \"v\"}" << true << -1 << "v";
        // The text is converted to a number before the scale is checked, so "-3" is dropped just
        // as a numeric 250 is.
        QTest::newRow("score below the scale")
            << "{\"overall_gem_score\": \"-3\", \"vision\": \"v\"}" << true << -1 << "v";
        QTest::newRow("score at the top of the scale") << "{\"overall_gem_score\": 100}" << true << 100 << QString();
        QTest::newRow("score at the bottom of the scale") << "{\"overall_gem_score\": 0}" << true << 0 << QString();
        // 1000 is off the scale and dropped, which leaves the rescue without the score it needs.
        // In a complete object the rest of the report would have stayed.
        QTest::newRow("cut-off with the score off the scale")
            << "{\"overall_gem_score\": 1000, \"vision\": \"v\", \"threads\": [{\"t\": \"Fi" << false << -1
            << QString();
        // The list around it is ignored and the object inside is read as the report.
        QTest::newRow("array at the top") << "[{\"overall_gem_score\": 5}]" << true << 5 << QString();
    }
    void decodeReport()
    {
        QFETCH(QString, answer);
        QFETCH(bool, found);
        QFETCH(int, score);
        QFETCH(QString, vision);
        const auto report = JSONRepair::decodeReport(answer);
        QCOMPARE(report.has_value(), found);
        // There is no report to look into when none was expected; reading through the empty
        // optional would be undefined behaviour.
        if (!found)
            return;
        // Only a negative entry stands for an absent score, so 0 is still compared as a real one.
        QCOMPARE(report->overallGemScore, score < 0 ? std::nullopt : std::optional<qint64>(score));
        QCOMPARE(report->vision, vision.isNull() ? std::nullopt : std::optional<QString>(vision));
    }

    void nestedValuesAreNormalised()
    {
        // Nested texts are turned into the field's own type: "TRUE" is read as true despite its
        // case, "false" is not taken as true for being non-empty, and "44" becomes 44. In history
        // the field is text, so "12" stays as it is.
        const auto report = JSONRepair::decodeReport(
            "{\"overall_gem_score\": 1, \"last_state\": [{\"msg\": \"m\", \"meta\": \"x\", \"wip\": \"TRUE\"}],"
            " \"roadmap\": [{\"t\": \"a\", \"d\": \"b\", \"next\": \"false\"}],"
            " \"dimensions\": [{\"k\": \"code\", \"l\": \"Code\", \"v\": \"44\", \"g\": \"gap\"}], \"history\": "
            "[\"12\"]}");
        QVERIFY(report);
        QCOMPARE(report->lastState->at(0).isWip, true);
        QCOMPARE(report->roadmap->at(0).isNext, false);
        QCOMPARE(report->dimensions->at(0).value, qint64(44));
        QCOMPARE(report->history->at(0), QString("12"));
    }

    void rescueKeepsOnlyScalarsAndWarns()
    {
        const auto report = JSONRepair::decodeReport(cutOff);
        QVERIFY(report);
        QCOMPARE(report->recency, std::optional<qint64>(40));
        QCOMPARE(report->aiNote, std::optional<QString>("Close to done"));
        // The list was cut off midway, so it is left out as a whole, even though its first entry
        // had begun.
        QVERIFY(!report->threads);
        QVERIFY(test::appLogText().contains(
            "WARN tavrin.ai: JSONRepair: document corrupt — scalars rescued (score 64), deep fields partly lost"));
        // Without a score the direct call returns nothing, and the next check makes sure that it
        // did not announce a rescue with score -1.
        QVERIFY(!JSONRepair::rescueScalars("{\"vision\": \"v\""));
        QVERIFY(!test::appLogText().contains("scalars rescued (score -1)"));
    }

    void rescueOfNumbersInTextFields()
    {
        // The score has twenty digits, while the largest 64-bit integer has nineteen. The accent
        // that follows cannot carry a report by itself.
        const auto report = JSONRepair::rescueScalars("{\"overall_gem_score\": 99999999999999999999, \"accent\": 5");
        QVERIFY(!report); // the score does not fit: neither score nor vision
        const auto withVision = JSONRepair::rescueScalars(
            "{\"overall_gem_score\": 3, \"vision\": \"v\", \"accent\": -5, \"ai_note\" : \"spaced\"");
        QVERIFY(withVision);
        // A bare number in a text field is kept as its written characters, minus sign included.
        QCOMPARE(withVision->accent, std::optional<QString>("-5"));
        QVERIFY(!withVision->aiNote); // the colon must follow the key's quote directly
    }

    void largeStringsStayLinear()
    {
        // A long string cut off inside an escape-rich value must not make the rescue backtrack
        // (the linear_passes benchmark times it against a tenth of the length).
        const QString answer = "{\"overall_gem_score\": 10, \"vision\": \"" + QString("ab\\\"c ").repeated(200000);
        // The answer has 200000 repeats of six characters, some 1.2 million in all, and the
        // vision's quote never closes. The score comes before it and must survive.
        const auto report = JSONRepair::decodeReport(answer);
        QVERIFY(report);
        QCOMPARE(report->overallGemScore, std::optional<qint64>(10));
    }
};

TAVRIN_TEST(ReportRepairTest)
#include "ReportRepairTest.moc"
