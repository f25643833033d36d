/*
 * Pins down the JSON form and the rules of the report records. Documents are decoded with
 * fromJson() and encoded again with toJson(), which shows which members are required, optional,
 * dropped or refused. On top of that, the tests cover equality, the merging of a card's report
 * into a stored one, the choice of the weakest dimension and the short labels. Expected results
 * are mostly JSON too, so an optional member that is absent and one that is present but empty
 * count as different outcomes throughout.
 */
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Json.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;

namespace {

// Decodes `document` as the named record and encodes it again; throws DecodeError.
QJsonObject roundTrip(const QString& type, const QByteArray& document)
{
    // The lambdas give the unrelated record types one signature, so that a table row can pick its
    // type by name. The hash is static and is built on the first call only.
    static const QHash<QString, std::function<QJsonObject(const QJsonValue&)>> records = {
        {"report", [](const QJsonValue& v) { return ReEntryReport::fromJson(v).toJson(); }},
        {"commit", [](const QJsonValue& v) { return CommitState::fromJson(v).toJson(); }},
        {"thread", [](const QJsonValue& v) { return OpenThread::fromJson(v).toJson(); }},
        {"layer", [](const QJsonValue& v) { return ArchLayer::fromJson(v).toJson(); }},
        {"edge", [](const QJsonValue& v) { return ArchEdge::fromJson(v).toJson(); }},
        {"stack", [](const QJsonValue& v) { return StackItem::fromJson(v).toJson(); }},
        {"roadmap", [](const QJsonValue& v) { return RoadmapItem::fromJson(v).toJson(); }},
        {"score", [](const QJsonValue& v) { return ScoreDimension::fromJson(v).toJson(); }},
        {"dimension", [](const QJsonValue& v) { return DimensionScore::fromJson(v).toJson(); }},
        {"capability", [](const QJsonValue& v) { return Capability::fromJson(v).toJson(); }},
        {"demand", [](const QJsonValue& v) { return DemandVerdict::fromJson(v).toJson(); }},
        {"potential", [](const QJsonValue& v) { return PotentialAssessment::fromJson(v).toJson(); }},
        {"audit", [](const QJsonValue& v) { return ImplementationAudit::fromJson(v).toJson(); }},
        {"marketing", [](const QJsonValue& v) { return MarketingStrategy::fromJson(v).toJson(); }},
        {"setup", [](const QJsonValue& v) { return SetupCheck::fromJson(v).toJson(); }},
    };
    // An unknown type name yields an empty std::function, and calling that throws
    // std::bad_function_call. A misspelt type in a row therefore does not end up in the
    // DecodeError handler of records() and cannot pass as an expected "-".
    return records.value(type)(json::parseValue(document));
}

// The label is the key in capitals, so a test can tell a label that is passed through from one
// that is looked up.
DimensionScore dim(const QString& key, qint64 value)
{
    return {key, key.toUpper(), value, "gap"};
}

// A complete, decodable dimension list that is spliced into larger documents. It has to stay
// valid: the merge row using it expects its card to decode, and a bad element here would stop that
// row before anything is merged.
const QByteArray dims = R"([{"k":"idee","l":"Idea","v":50,"g":"x"}])";

} // namespace

// weakest_data() hands whole vectors through a QtTest column, which requires the vector to be a
// metatype.
Q_DECLARE_METATYPE(std::vector<DimensionScore>)

class ReEntryReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "written" is the expected encoding after a successful decode; empty: same as the input
    // without null members; "-": decoding fails.
    void records_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QByteArray>("written");
        // No member of the report is required, and absent ones are not written back as null.
        QTest::newRow("empty report") << "report" << QByteArray("{}") << QByteArray("{}");
        QTest::newRow("gem score null") << "report" << QByteArray(R"({"overall_gem_score":null})") << QByteArray("{}");
        QTest::newRow("gem score as text")
            << "report" << QByteArray(R"({"overall_gem_score":"85"})") << QByteArray("-");
        // Decoding does not clamp or refuse a score above 100; 250 comes back as 250.
        QTest::newRow("gem score 250 kept") << "report" << QByteArray(R"({"overall_gem_score":250})") << QByteArray();
        // This one member is spelled in camel case. The snake-case form counts as an unknown key
        // and disappears without an error, so renaming it to match its neighbours would lose
        // stored data.
        QTest::newRow("setup_check ignored")
            << "report" << QByteArray(R"({"setup_check":{"status":"red","summary":"s"}})") << QByteArray("{}");
        QTest::newRow("setupCheck read") << "report" << QByteArray(R"({"setupCheck":{"status":"red","summary":"s"}})")
                                         << QByteArray();
        // An empty list is kept as a value of its own and must not be turned into an absent
        // member.
        QTest::newRow("empty threads stay") << "report" << QByteArray(R"({"threads":[]})") << QByteArray();
        // One incomplete element fails the whole report, even with a valid one before it; bad
        // elements are not skipped.
        QTest::newRow("roadmap element without next")
            << "report" << QByteArray(R"({"roadmap":[{"t":"a","d":"b","next":true},{"t":"a","d":"b"}]})")
            << QByteArray("-");
        QTest::newRow("unknown report keys dropped")
            << "report" << QByteArray(R"({"vision":"v","mood":"happy"})") << QByteArray(R"({"vision":"v"})");
        QTest::newRow("history element a number")
            << "report" << QByteArray(R"({"history":["a",1]})") << QByteArray("-");
        QTest::newRow("commit") << "commit" << QByteArray(R"({"msg":"m","meta":"x","wip":true})") << QByteArray();
        QTest::newRow("commit wip as text")
            << "commit" << QByteArray(R"({"msg":"m","meta":"x","wip":"true"})") << QByteArray("-");
        // A flag such as wip has no default: leaving it out is an error, not false.
        QTest::newRow("commit without wip") << "commit" << QByteArray(R"({"msg":"m","meta":"x"})") << QByteArray("-");
        // The tag is optional, and its absence leaves no trace in the output.
        QTest::newRow("roadmap without tag")
            << "roadmap" << QByteArray(R"({"t":"a","d":"b","next":false})") << QByteArray();
        QTest::newRow("layer without modules") << "layer" << QByteArray(R"({"lbl":"UI","mods":[]})") << QByteArray();
        QTest::newRow("layer without mods") << "layer" << QByteArray(R"({"lbl":"UI"})") << QByteArray("-");
        QTest::newRow("layer with a number module")
            << "layer" << QByteArray(R"({"lbl":"UI","mods":["a",2]})") << QByteArray("-");
        // The share is text including its percent sign, so the number 80 in the next row is
        // refused and not converted.
        QTest::newRow("stack share as text") << "stack" << QByteArray(R"({"n":"C++","p":"80%"})") << QByteArray();
        QTest::newRow("stack share as number") << "stack" << QByteArray(R"({"n":"C++","p":80})") << QByteArray("-");
        // An edge is decoded on its own, without checking that the layers it names exist.
        QTest::newRow("edge to an unknown layer")
            << "edge" << QByteArray(R"({"f":"UI","t":"Nowhere"})") << QByteArray();
        QTest::newRow("thread without subtitle")
            << "thread" << QByteArray(R"({"icon":"x","c":"fff","t":"t"})") << QByteArray("-");
        QTest::newRow("thread extra key dropped")
            << "thread" << QByteArray(R"({"icon":"x","c":"fff","t":"t","s":"s","z":1})")
            << QByteArray(R"({"icon":"x","c":"fff","t":"t","s":"s"})");
        QTest::newRow("score without colour") << "score" << QByteArray(R"({"k":"Activity","v":3})") << QByteArray("-");
        QTest::newRow("dimension value as text")
            << "dimension" << QByteArray(R"({"k":"code","l":"Code","v":"40","g":"x"})") << QByteArray("-");
        QTest::newRow("dimension without gap")
            << "dimension" << QByteArray(R"({"k":"code","l":"Code","v":40})") << QByteArray("-");
        QTest::newRow("dimension extra key dropped")
            << "dimension" << QByteArray(R"({"k":"code","l":"Code","v":40,"g":"x","w":1})")
            << QByteArray(R"({"k":"code","l":"Code","v":40,"g":"x"})");
        QTest::newRow("capability") << "capability" << QByteArray(R"({"name":"n","detail":"d","tags":[]})")
                                    << QByteArray();
        // Null and absent mean the same for optional members, and neither is written, so the
        // expected object is spelled out here.
        QTest::newRow("setup nulls")
            << "setup" << QByteArray(R"({"status":"green","summary":"s","first_blocker":null,"fix_suggestion":null})")
            << QByteArray(R"({"status":"green","summary":"s"})");
        // The verdict is free text as far as decoding goes: "maybe" passes just like "pursue" or
        // "kill". The voices, upside and why_now members of the next row may be left out.
        QTest::newRow("demand minimal")
            << "demand"
            << QByteArray(
                   R"({"demand_score":72,"audience":"a","riskiest_assumption":"r","cheapest_proof_step":"c","verdict":"maybe"})")
            << QByteArray();
        QTest::newRow("demand full")
            << "demand"
            << QByteArray(
                   R"({"demand_score":72,"audience":"a","riskiest_assumption":"r","cheapest_proof_step":"c","verdict":"pursue","voices":[{"role":"CEO","take":"t"}],"upside":"u","why_now":"w"})")
            << QByteArray();
        // Scores are whole numbers; 72.5 is an error and is neither rounded nor cut to 72.
        QTest::newRow("demand score with fraction")
            << "demand"
            << QByteArray(
                   R"({"demand_score":72.5,"audience":"a","riskiest_assumption":"r","cheapest_proof_step":"c","verdict":"v"})")
            << QByteArray("-");
        QTest::newRow("demand score as text")
            << "demand"
            << QByteArray(
                   R"({"demand_score":"72","audience":"a","riskiest_assumption":"r","cheapest_proof_step":"c","verdict":"v"})")
            << QByteArray("-");
        // Only the architecture list may be missing. The other lists have to be present even when
        // they are empty, as the next row shows by leaving out business.
        QTest::newRow("potential without architecture")
            << "potential" << QByteArray(R"({"idee":)" + dims + R"(,"problem":[],"business":[]})") << QByteArray();
        QTest::newRow("potential without business")
            << "potential" << QByteArray(R"({"idee":[],"problem":[]})") << QByteArray("-");
        QTest::newRow("audit findings null")
            << "audit" << QByteArray(R"({"dimensions":[],"befunde":null})") << QByteArray(R"({"dimensions":[]})");
        // Being optional excuses a missing or null member, not one of the wrong type.
        QTest::newRow("audit findings a text")
            << "audit" << QByteArray(R"({"dimensions":[],"befunde":"x"})") << QByteArray("-");
        QTest::newRow("marketing without channels")
            << "marketing"
            << QByteArray(R"({"positionierung":"p","kanaele":[],"launch_plan":["a"],"tagline":"t","launch_copy":"c"})")
            << QByteArray();
        QTest::newRow("marketing channel without first step")
            << "marketing"
            << QByteArray(
                   R"({"positionierung":"p","kanaele":[{"name":"n","warum":"w"}],"launch_plan":[],"tagline":"t","launch_copy":"c"})")
            << QByteArray("-");
    }
    void records()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, document);
        QFETCH(QByteArray, written);
        std::optional<QJsonObject> encoded;
        try {
            // Only DecodeError counts as a refused document. Other exceptions leave the test
            // function and fail the run, so they cannot satisfy a "-" row.
            encoded = roundTrip(type, document);
        } catch (const json::DecodeError&) {
        }
        // Checking success against "-" first means the comparison below never tries to parse "-"
        // as JSON: when decoding succeeds for such a row, QCOMPARE has already returned.
        QCOMPARE(encoded.has_value(), written != "-");
        if (encoded)
            QCOMPARE(*encoded, json::parseObject(written.isEmpty() ? document : written));
    }

    void fullReportRoundTrips()
    {
        const QByteArray text = test::readFile(test::fixturePath("records/report-full.json"));
        const auto report = ReEntryReport::fromJson(json::parseValue(text));
        // A member that the decoder drops or the encoder forgets shows up here as a difference
        // from the fixture.
        QCOMPARE(report.toJson(), json::parseObject(text));
        // The round trip alone would also pass with a shorter fixture. The fixed count of 28
        // top-level members notices when one is removed, and it has to be raised when the fixture
        // gains a member.
        QCOMPARE(report.toJson().size(), 28);
    }

    void equality()
    {
        ReEntryReport a, b;
        // An empty history against none at all: the two reports must differ, in line with the
        // "empty threads stay" row.
        a.history = std::vector<QString>{};
        QVERIFY(!(a == b));
        // The third member is an optional text. An empty optional and one holding a null QString
        // are unequal, because std::optional compares presence before content.
        RoadmapItem x{"t", "d", std::nullopt, true}, y{"t", "d", QString(), true};
        QVERIFY(!(x == y));
        // The same two capabilities in another order are a different list.
        std::vector<Capability> one{{"a", "", {}}, {"b", "", {}}}, other{{"b", "", {}}, {"a", "", {}}};
        QVERIFY(one != other);
    }

    void merge_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QByteArray>("result");
        // What blocks the card's action is that the stored report has dimensions at all, not that
        // the list has entries. An empty list is enough, and action and reason are then both kept.
        QTest::newRow("card action ignored beside empty dimensions")
            << QByteArray(R"({"re_entry_action":"old","re_entry_why":"ow","dimensions":[]})")
            << QByteArray(R"({"re_entry_action":"new","re_entry_why":"nw"})")
            << QByteArray(R"({"re_entry_action":"old","re_entry_why":"ow","dimensions":[]})");
        // Without stored dimensions the card's action and its reason both come across, although
        // the stored report had no reason before.
        QTest::newRow("card action taken without dimensions")
            << QByteArray(R"({"re_entry_action":"old"})")
            << QByteArray(R"({"re_entry_action":"new","re_entry_why":"nw"})")
            << QByteArray(R"({"re_entry_action":"new","re_entry_why":"nw"})");
        QTest::newRow("no card action keeps the stored one")
            << QByteArray(R"({"re_entry_action":"old"})") << QByteArray(R"({"impact":5})")
            << QByteArray(R"({"re_entry_action":"old","impact":5})");
        // Presence decides, not truth: progress goes from 40 to 0 because the card carries it,
        // while impact stays at 40 because the card lacks it.
        QTest::newRow("absent card value keeps stored, zero replaces")
            << QByteArray(R"({"impact":40,"progress":40})") << QByteArray(R"({"progress":0})")
            << QByteArray(R"({"impact":40,"progress":0})");
        QTest::newRow("empty texts count as present")
            << QByteArray(R"({"vision":"long","accent":"000000","ai_note":"a"})")
            << QByteArray(R"({"vision":"","accent":"ffffff"})")
            << QByteArray(R"({"vision":"","accent":"ffffff","ai_note":"a"})");
        // Roadmap, dimensions, demand and history are ignored in the card even where the stored
        // report has nothing: only the stored empty roadmap remains.
        QTest::newRow("full-analysis fields never come from the card")
            << QByteArray(R"({"roadmap":[]})")
            << QByteArray(
                   R"({"roadmap":[{"t":"a","d":"b","next":true}],"dimensions":)" + dims
                   + R"(,"demand":{"demand_score":1,"audience":"a","riskiest_assumption":"r","cheapest_proof_step":"c","verdict":"kill"},"history":["h"]})")
            << QByteArray(R"({"roadmap":[]})");
    }
    void merge()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, card);
        QFETCH(QByteArray, result);
        const auto s = ReEntryReport::fromJson(json::parseValue(stored));
        const auto c = ReEntryReport::fromJson(json::parseValue(card));
        QCOMPARE(s.merged(c).toJson(), json::parseObject(result));
        // merged() has to return a new report; s is encoded again afterwards to show that the call
        // left it as it was.
        QCOMPARE(s.toJson(), json::parseObject(stored)); // inputs unchanged
    }

    void weakest_data()
    {
        QTest::addColumn<std::vector<DimensionScore>>("list");
        QTest::addColumn<QString>("key"); // empty: none
        QTest::newRow("empty") << std::vector<DimensionScore>{} << "";
        // On a tie the maturity order decides, where code precedes tests. The list names tests
        // first so that taking the first entry would fail.
        QTest::newRow("code before tests") << std::vector{dim("tests", 40), dim("code", 40)} << "code";
        QTest::newRow("lowest value wins") << std::vector{dim("release", 10), dim("funktion", 50)} << "release";
        QTest::newRow("funktion before design") << std::vector{dim("design", 20), dim("funktion", 20)} << "funktion";
        // Neither key belongs to the maturity order, so the earlier list entry wins the tie. The
        // next row swaps the two to show that it is position and not the name.
        QTest::newRow("list order among others") << std::vector{dim("slop", 30), dim("drift", 30)} << "slop";
        QTest::newRow("list order reversed") << std::vector{dim("drift", 30), dim("slop", 30)} << "drift";
        // Maturity keys go ahead of other keys only when values are equal. In the next row custom
        // wins with 4 against 5.
        QTest::newRow("maturity beats custom") << std::vector{dim("custom", 5), dim("funktion", 5)} << "funktion";
        QTest::newRow("custom lower value") << std::vector{dim("custom", 4), dim("funktion", 5)} << "custom";
        QTest::newRow("out of range compared as is") << std::vector{dim("code", 140), dim("tests", -3)} << "tests";
    }
    void weakest()
    {
        QFETCH(std::vector<DimensionScore>, list);
        QFETCH(QString, key);
        const auto found = DimensionScore::weakest(list);
        // QString treats null and empty as equal, so the null string used when nothing is found
        // matches the "" of the table.
        QCOMPARE(found ? found->key : QString(), key);
    }

    void shortLabels()
    {
        // dim() sets the label to "ZAHLUNGSBEREITSCHAFT", so "Paying" can only come from the key.
        QCOMPARE(dim("zahlungsbereitschaft", 1).shortLabel(), QString("Paying"));
        QCOMPARE(dim("umfang", 1).shortLabel(), QString("Scope"));
        // "Funktion" with a capital letter gets no short form, and the full label comes back
        // unchanged.
        QCOMPARE((DimensionScore{"Funktion", "Funktionalität", 1, ""}).shortLabel(), QString("Funktionalität"));
    }
};

TAVRIN_TEST(ReEntryReportTest)
#include "ReEntryReportTest.moc"
