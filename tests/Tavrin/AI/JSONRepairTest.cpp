/*
 * Checks how JSONRepair gets usable JSON out of model answers that carry prose, code fences, raw
 * line breaks or numbers written as text. The first slots take the text helpers one by one: fence,
 * brace span and balanced objects. The next ones cover the corrections on parsed values, and the
 * last ones the decode functions that turn a whole answer into a typed value. Most cases are data
 * rows with input and exact output, so a new repair rule usually means a new row.
 */
#include "Tavrin/AI/JSONRepair.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// A small record standing for the callers' verdict types.
struct Verdict {
    qint64 score = 0;
    QString verdict;

    static Verdict fromJson(const QJsonValue& value)
    {
        // Both members are required, so an object without one of them, or with a wrong type,
        // throws. The generic decode tests need that to see an object being passed over.
        json::ObjectReader r(value);
        return {r.required<qint64>("score"), r.required<QString>("verdict")};
    }
};

QJsonValue parsed(const char* json)
{
    return json::parseValue(QByteArray(json));
}

} // namespace

class JSONRepairTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fencedBlock_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("block");
        // The block is everything between the opening tag and the closing fence, which is why the
        // line breaks next to the fences are part of the expected text.
        QTest::newRow("json fence keeps its line breaks")
            << "Here:\n```json\n{\"a\": 1}\n```\nDone." << true << "\n{\"a\": 1}\n";
        // Between the fences stands " \t\n{}\n\t ". Trimming takes blanks and tabs from both ends
        // and stops at the first line break, which leaves "\n{}\n".
        QTest::newRow("spaces and tabs trimmed, line breaks kept") << "```json \t\n{}\n\t ```" << true << "\n{}\n";
        // Only the json tag is recognised. Behind a plain fence the language word counts as
        // content, so such a block does not parse as it is.
        QTest::newRow("plain fence keeps the language word") << "```js\n{}\n```" << true << "js\n{}\n";
        QTest::newRow("json fence wins over an earlier plain pair")
            << "```x``` then ```json{\"b\":2}```" << true << "{\"b\":2}";
        // The json fence needs a closing one. Without it a plain pair is looked for, and a single
        // fence makes no pair.
        QTest::newRow("unclosed json fence, no other pair") << "```json\n{\"a\": 1}" << false << "";
        QTest::newRow("no fence") << "{\"a\": 1}" << false << "";
        // The json fence is never closed, so the earlier plain pair is used, and its content " a "
        // is trimmed to "a".
        QTest::newRow("unclosed json fence after a plain pair") << "``` a ``` ```json {" << true << "a";
    }
    void fencedBlock()
    {
        QFETCH(QString, answer);
        QFETCH(bool, found);
        QFETCH(QString, block);
        const auto result = JSONRepair::extractJSON(answer);
        QCOMPARE(result.has_value(), found);
        if (found)
            QCOMPARE(*result, block);
    }

    void braceSpan_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("span");
        QTest::newRow("prose around") << "Sure! {\"a\":{\"b\":1}} Hope this helps." << true << "{\"a\":{\"b\":1}}";
        // The span runs from the first "{" to the last "}". Here the last close lies before the
        // first open, so there is no span.
        QTest::newRow("close before open") << "} nothing here {" << false << "";
        QTest::newRow("only a close") << "done }" << false << "";
        QTest::newRow("only an open") << "{ cut off" << false << "";
        QTest::newRow("empty") << "" << false << "";
        // The close at position 0 does no harm: the first open is at 7 and the last close at 13,
        // so the span holds just the object.
        QTest::newRow("stray close first, object later") << "} then {\"a\":1}" << true << "{\"a\":1}";
    }
    void braceSpan()
    {
        QFETCH(QString, answer);
        QFETCH(bool, found);
        QFETCH(QString, span);
        const auto result = JSONRepair::braceSpan(answer);
        QCOMPARE(result.has_value(), found);
        if (found)
            QCOMPARE(*result, span);
    }

    void balancedObjects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("objects");
        // Nested objects are not listed by themselves: the inner {"z":2} only appears as part of
        // the outer one.
        QTest::newRow("two objects in prose")
            << "a {\"x\":1} b {\"y\":{\"z\":2}} c" << QStringList{"{\"x\":1}", "{\"y\":{\"z\":2}}"};
        // Counting braces without regard to strings would end the object at the first "}" inside
        // the text, giving the broken piece {"s":"}.
        QTest::newRow("braces inside a string do not count")
            << "{\"s\":\"} and {\"}" << QStringList{"{\"s\":\"} and {\"}"};
        QTest::newRow("escaped quote stays inside the string")
            << "{\"s\":\"say \\\"}\\\" ok\"}" << QStringList{"{\"s\":\"say \\\"}\\\" ok\"}"};
        // JSON forbids raw control characters in strings, so they are rewritten as \n, \r and \t
        // while the object is copied; otherwise the piece would not parse.
        QTest::newRow("raw line break, return and tab in a string are escaped")
            << "{\"s\":\"a\nb\r\tc\"}" << QStringList{"{\"s\":\"a\\nb\\r\\tc\"}"};
        QTest::newRow("line break outside strings kept") << "{\n\"a\":1\n}" << QStringList{"{\n\"a\":1\n}"};
        QTest::newRow("open object at the end dropped") << "{\"a\":1} {\"b\":" << QStringList{"{\"a\":1}"};
        QTest::newRow("close at depth 0 ignored") << "}} {\"a\":1}" << QStringList{"{\"a\":1}"};
        // Quotes outside an object are ignored, so the brace opens one. The quote after it then
        // starts a string that never ends, and the unfinished object is dropped.
        QTest::newRow("quoted brace in prose starts an object") << "say \"{\" then" << QStringList{};
        QTest::newRow("nothing") << "no json at all" << QStringList{};
    }
    void balancedObjects()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, objects);
        QCOMPARE(JSONRepair::allBalancedObjects(text), objects);
    }

    void roadmapNext_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        // The members come out sorted by key, as QJsonObject keeps them, so "next" stands between
        // "d" and "t" rather than at the end.
        QTest::newRow("missing becomes false") << QByteArray(R"({"roadmap":[{"t":"a","d":"b"}]})")
                                               << QByteArray(R"({"roadmap":[{"d":"b","next":false,"t":"a"}]})");
        QTest::newRow("null becomes false") << QByteArray(R"({"roadmap":[{"t":"a","next":null}]})")
                                            << QByteArray(R"({"roadmap":[{"next":false,"t":"a"}]})");
        // Only an absent or null "next" is filled in. A text such as "yes" is left for the decoder
        // to judge.
        QTest::newRow("given values stay, also of a wrong type")
            << QByteArray(R"({"roadmap":[{"next":true},{"next":"yes"},{}]})")
            << QByteArray(R"({"roadmap":[{"next":true},{"next":"yes"},{"next":false}]})");
        QTest::newRow("elements that are no objects stay")
            << QByteArray(R"({"roadmap":["step",3,{}]})") << QByteArray(R"({"roadmap":["step",3,{"next":false}]})");
        QTest::newRow("roadmap that is no list stays")
            << QByteArray(R"({"roadmap":{"t":"a"}})") << QByteArray(R"({"roadmap":{"t":"a"}})");
        QTest::newRow("other members untouched") << QByteArray(R"({"threads":[{"t":"a"}],"vision":"v"})")
                                                 << QByteArray(R"({"threads":[{"t":"a"}],"vision":"v"})");
        // Only a roadmap that is a direct member of the top-level object is completed, so neither
        // this row nor the list in the next one changes.
        QTest::newRow("nested roadmaps untouched")
            << QByteArray(R"({"x":{"roadmap":[{}]}})") << QByteArray(R"({"x":{"roadmap":[{}]}})");
        QTest::newRow("top-level list untouched")
            << QByteArray(R"([{"roadmap":[{}]}])") << QByteArray(R"([{"roadmap":[{}]}])");
    }
    void roadmapNext()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QCOMPARE(json::compact(JSONRepair::withRoadmapNext(json::parseValue(input))), output);
    }

    // Every reading of a model answer completes the roadmap; a stored record does not.
    void roadmapWithoutNextInAnswersButNotInRecords()
    {
        // The second step has no "next". The first says true, which shows that the default does
        // not overwrite a given value.
        const QString answer = R"({"overall_gem_score": 70, "roadmap": [{"t": "ship", "d": "now", "next": true},)"
                               R"( {"t": "polish", "d": "later"}]})";
        // A failed QVERIFY returns from the lambda only, so the readings checked after it still
        // run. The first check also guards the at() calls.
        const auto check = [](const std::optional<ReEntryReport>& report) {
            QVERIFY(report && report->roadmap && report->roadmap->size() == 2);
            QVERIFY(report->roadmap->at(0).isNext);
            QVERIFY(!report->roadmap->at(1).isNext);
        };
        check(JSONRepair::decodeReport(answer));
        check(JSONRepair::decodeReport("Here you go:\n```json\n" + answer + "\n```"));
        check(JSONRepair::decodeWrapped<ReEntryReport>("Report: " + answer));
        check(JSONRepair::decode<ReEntryReport>(answer));
        // Read directly as a record, the same text fails on the second step, where "next" is
        // required.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, ReEntryReport::fromJson(json::parseValue(answer.toUtf8())));
    }

    void normalize_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("score text") << QByteArray(R"({"overall_gem_score":"72"})")
                                    << QByteArray(R"({"overall_gem_score":72})");
        // JSON numbers may not start with a plus, so "+5" has to be read as text and written back
        // as 5.
        QTest::newRow("plus sign") << QByteArray(R"({"impact":"+5"})") << QByteArray(R"({"impact":5})");
        QTest::newRow("minus sign") << QByteArray(R"({"recency":"-3"})") << QByteArray(R"({"recency":-3})");
        QTest::newRow("decimals stay text")
            << QByteArray(R"({"progress":"7.5"})") << QByteArray(R"({"progress":"7.5"})");
        QTest::newRow("leading space stays text")
            << QByteArray(R"({"progress":" 7"})") << QByteArray(R"({"progress":" 7"})");
        // Twenty digits exceed the qint64 range, which ends at 9223372036854775807; the text is
        // kept instead of a clipped number.
        QTest::newRow("too large stays text")
            << QByteArray(R"({"v":"99999999999999999999"})") << QByteArray(R"({"v":"99999999999999999999"})");
        // Conversion depends on the key, so digits in a free text field such as ai_note stay text.
        QTest::newRow("other key stays text") << QByteArray(R"({"ai_note":"72"})") << QByteArray(R"({"ai_note":"72"})");
        // For wip and next the words true and false are accepted in any case; other words such as
        // "yes" stay as they are.
        QTest::newRow("wip TRUE") << QByteArray(R"({"wip":"TRUE","next":"False"})")
                                  << QByteArray(R"({"next":false,"wip":true})");
        QTest::newRow("yes stays text") << QByteArray(R"({"wip":"yes"})") << QByteArray(R"({"wip":"yes"})");
        QTest::newRow("nested in arrays of objects")
            << QByteArray(R"({"score_breakdown":[{"k":"A","v":"40"}],"last_state":[{"wip":"true"}]})")
            << QByteArray(R"({"last_state":[{"wip":true}],"score_breakdown":[{"k":"A","v":40}]})");
        // A known key covers only a text that is its direct value. Objects inside an array are
        // still visited, as the row before shows with "v".
        QTest::newRow("texts directly in an array stay")
            << QByteArray(R"({"v":["1","2"],"impact":["3"]})") << QByteArray(R"({"impact":["3"],"v":["1","2"]})");
        QTest::newRow("numbers untouched") << QByteArray(R"({"impact":130.5})") << QByteArray(R"({"impact":130.5})");
    }
    void normalize()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(json::compact(JSONRepair::normalize(json::parseValue(input))), expected);
    }

    void normalizedIntegersAreIntegers()
    {
        // 9007199254740993 is 2^53 + 1, which a double cannot hold and would round to ...992. The
        // exact value shows that the conversion keeps to integers.
        const QJsonValue value = JSONRepair::normalize(parsed(R"({"demand_score":"9007199254740993"})"));
        QCOMPARE(value.toObject().value("demand_score").toInteger(), Q_INT64_C(9007199254740993));
    }

    void genericDecode_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<qint64>("score");
        QTest::newRow("bare") << R"({"score":5,"verdict":"pursue"})" << true << qint64(5);
        QTest::newRow("prose around") << "Here you go:\n{\"score\":6,\"verdict\":\"park\"}\nCheers" << true
                                      << qint64(6);
        // The object with the note lacks the required members and is skipped; the next one decodes
        // with score 7, and the one with 8 is not reached.
        QTest::newRow("first decodable object wins")
            << R"({"note":"x"} {"score":7,"verdict":"kill"} {"score":8,"verdict":"kill"})" << true << qint64(7);
        QTest::newRow("raw line break in a string") << "{\"score\":9,\"verdict\":\"pur\nsue\"}" << true << qint64(9);
        QTest::newRow("fenced") << "```json\n{\"score\":3,\"verdict\":\"park\"}\n```" << true << qint64(3);
        // Generic decoding leaves "5" as text here, so the required qint64 cannot be read and the
        // answer yields nothing.
        QTest::newRow("score as text is not converted") << R"({"score":"5","verdict":"pursue"})" << false << qint64(0);
        QTest::newRow("close before open") << "} {" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
    }
    void genericDecode()
    {
        QFETCH(QString, answer);
        QFETCH(bool, found);
        QFETCH(qint64, score);
        const auto verdict = JSONRepair::decode<Verdict>(answer);
        QCOMPARE(verdict.has_value(), found);
        if (found)
            QCOMPARE(verdict->score, score);
    }

    void genericDecodeOfLists()
    {
        // A list contains no braces to search for, so it has to be decoded from the text as a
        // whole.
        const auto hits = JSONRepair::decode<std::vector<qint64>>("[1, 2, 3]");
        QVERIFY(hits.has_value());
        QCOMPARE(hits->size(), size_t(3));
    }
};

TAVRIN_TEST(JSONRepairTest)
#include "JSONRepairTest.moc"
