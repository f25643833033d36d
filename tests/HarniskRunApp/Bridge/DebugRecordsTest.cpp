/*
 * Checks the JSON form of the debug protocol's records, mostly by running table rows through
 * decoding and encoding and comparing the bytes. A row names its record kind as text; a lookup
 * table turns that name into a function that calls the type's fromJson and then toJson, so one
 * test body serves twelve record types. Rows with an empty expected text must make decoding throw,
 * while the others must leave DebugJSON::encode exactly as written. The remaining tests build
 * records in memory, because JSON text has no form for infinity and because the time test needs
 * milliseconds to lose.
 */
#include "HarniskRunApp/Bridge/ActionResult.h"
#include "HarniskRunApp/Bridge/DebugEvent.h"
#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "HarniskRunApp/Bridge/NavigationResult.h"
#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"
#include "HarniskRunApp/Bridge/UITopologyExploreStepResult.h"
#include "HarniskRunApp/Bridge/UITopologySnapshot.h"
#include "common/Json.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>
#include <limits>

using namespace tavrin;

namespace {

// Decodes a record of the named kind and encodes it again.
using RoundTrip = std::function<QJsonObject(const QJsonValue&)>;

// The record type disappears behind the std::function, so the types need no common base to sit in
// one map. Each must offer a static fromJson that takes a QJsonValue, and a toJson.
template <typename Record>
RoundTrip roundTrip()
{
    // A throw from fromJson passes through untouched; the test body relies on that for the rows
    // that must be refused.
    return [](const QJsonValue& value) { return Record::fromJson(value).toJson(); };
}

// The keys are the words used in the "kind" column. Looking up a word that is not here yields an
// empty function, whose call throws std::bad_function_call and not json::DecodeError, so a
// misspelt kind cannot pass as a refused input.
const QMap<QString, RoundTrip>& kinds()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const QMap<QString, RoundTrip> table{
        {QStringLiteral("action"), roundTrip<ActionResult>()},
        {QStringLiteral("navigation"), roundTrip<NavigationResult>()},
        {QStringLiteral("event"), roundTrip<DebugEvent>()},
        {QStringLiteral("node"), roundTrip<UITopologyNode>()},
        {QStringLiteral("edge"), roundTrip<UITopologyEdge>()},
        {QStringLiteral("condition"), roundTrip<UITopologyCondition>()},
        {QStringLiteral("annotation"), roundTrip<UITopologyAnnotation>()},
        {QStringLiteral("coverage"), roundTrip<UITopologyCoverage>()},
        {QStringLiteral("snapshot"), roundTrip<UITopologySnapshot>()},
        {QStringLiteral("explore"), roundTrip<UITopologyExploreRequest>()},
        {QStringLiteral("tried"), roundTrip<UITopologyExploreActionResult>()},
        {QStringLiteral("step"), roundTrip<UITopologyExploreStepResult>()},
    };
    // Handing out a const reference also means that operator[] on it cannot insert an entry.
    return table;
}

// Already compact and in sorted key order, so the same text fits into inputs and into expected
// outputs.
constexpr const char* coverage =
    R"({"critical_edges_total":0,"critical_edges_validated":0,"visited_edges":0,"visited_nodes":0})";

// Gives a snapshot exactly as the encoder writes it, with its keys sorted from annotations to
// schema_version. That is why one call can stand on both sides of a row.
QByteArray emptySnapshot(const QByteArray& nodes = "[]")
{
    // The QByteArray around coverage is needed: a literal plus a const char* would try to add two
    // pointers.
    return R"({"annotations":[],"app_id":"Tavrin","coverage":)" + QByteArray(coverage)
        + R"(,"edges":[],"entry_routes":[],"generated_at_utc":"2026-01-31T09:05:00Z","metadata":{},"nodes":)" + nodes
        + R"(,"schema_version":"1"})";
}

// The eight keys a node is written with when none of its optional ones is set, again in written
// order.
constexpr const char* minimalNode =
    R"({"capabilities":[],"enabled":true,"id":"n","interactable":false,"kind":"screen","metadata":{},"role":"window","visible":true})";

} // namespace

// The debug protocol's records as JSON: every key fixed, optional ones left out rather than
// null, unknown keys dropped, and anything missing, null or of the wrong type fails the whole
// record. The encoding is compact with sorted keys and escaped slashes.
class DebugRecordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this first and then calls the slot of the same name without "_data" once for
    // each row.
    void decodeAndEncodeAgain_data()
    {
        // The body fetches the columns by these names and types, so both places have to change
        // together.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written"); // empty: the input does not decode

        // The input has success first and the expected text has it last, so the row checks the
        // sorting as well as the empty map.
        QTest::newRow("action, empty output stays {}")
            << "action" << QByteArray(R"({"success":true,"message":"done","output":{}})")
            << QByteArray(R"({"message":"done","output":{},"success":true})");
        // Sorting reaches into nested objects: b before a comes back as a before b. An empty text
        // is a value and is not dropped like an absent key.
        QTest::newRow("action, empty output value kept")
            << "action" << QByteArray(R"({"output":{"b":"","a":"1"},"success":false,"message":"m"})")
            << QByteArray(R"({"message":"m","output":{"a":"1","b":""},"success":false})");
        // In a raw string the backslash is a real byte, so the three characters a/b are expected
        // back as four.
        QTest::newRow("action, unknown key dropped, slash escaped")
            << "action" << QByteArray(R"({"success":true,"message":"a/b","output":{},"extra":[1]})")
            << QByteArray(R"({"message":"a\/b","output":{},"success":true})");
        // A missing output is not read as an empty one; the sender has to write {}.
        QTest::newRow("action without output")
            << "action" << QByteArray(R"({"success":true,"message":"m"})") << QByteArray();
        QTest::newRow("action with null message")
            << "action" << QByteArray(R"({"success":true,"message":null,"output":{}})") << QByteArray();
        QTest::newRow("action with a number as message")
            << "action" << QByteArray(R"({"success":true,"message":3,"output":{}})") << QByteArray();
        // Output maps text to text, and a single value of another type refuses the whole action.
        QTest::newRow("action with a number in output")
            << "action" << QByteArray(R"({"success":true,"message":"m","output":{"n":1}})") << QByteArray();
        QTest::newRow("action with output as array")
            << "action" << QByteArray(R"({"success":true,"message":"m","output":[]})") << QByteArray();
        // A navigation record has no route key, so the one given here is lost on the way.
        QTest::newRow("navigation, unknown key dropped")
            << "navigation" << QByteArray(R"({"success":true,"message":"there","route":"x"})")
            << QByteArray(R"({"message":"there","success":true})");
        QTest::newRow("navigation without message")
            << "navigation" << QByteArray(R"({"success":true})") << QByteArray();
        // Only a JSON boolean counts as success; neither 1 nor the text "true" is converted.
        QTest::newRow("navigation, success as 1")
            << "navigation" << QByteArray(R"({"success":1,"message":"m"})") << QByteArray();
        QTest::newRow("navigation, success as text")
            << "navigation" << QByteArray(R"({"success":"true","message":"m"})") << QByteArray();
        // The one input whose top level is no object. It takes the array branch in the body and
        // must then be refused by the record itself.
        QTest::newRow("navigation as array") << "navigation" << QByteArray(R"([true,"m"])") << QByteArray();

        // The entry's members are not tied to text: the number 2 survives as a number. Key order
        // and slash escaping still apply inside it.
        QTest::newRow("event, entry kept whole")
            << "event" << QByteArray(R"({"event":"error_added","entry":{"id":"E","count":2,"path":"/x"}})")
            << QByteArray(R"({"entry":{"count":2,"id":"E","path":"\/x"},"event":"error_added"})");
        QTest::newRow("event without entry") << "event" << QByteArray(R"({"event":"error_added"})") << QByteArray();
        QTest::newRow("event with entry as text")
            << "event" << QByteArray(R"({"event":"error_added","entry":"E"})") << QByteArray();

        // Input and output are the same text, so no optional key may turn up as null or as an
        // empty text.
        QTest::newRow("node without optional keys") << "node" << QByteArray(minimalNode) << QByteArray(minimalNode);
        // For an optional key null means absent, so label vanishes from the output. A required key
        // set to null is refused, as the action with a null message shows.
        QTest::newRow("node with null label")
            << "node"
            << QByteArray(
                   R"({"label":null,"capabilities":[],"enabled":true,"id":"n","interactable":false,"kind":"screen","metadata":{},"role":"window","visible":true})")
            << QByteArray(minimalNode);
        // All fourteen keys, given in exactly the reverse of the written order, so no key can land
        // in its place by luck.
        QTest::newRow("node, every key in sorted order")
            << "node"
            << QByteArray(
                   R"({"visible":false,"state_fingerprint":"f","screen_id":"s","route":"r","role":"button","parent_node_id":"p","metadata":{"x":"1"},"label":"Park","kind":"element","interactable":true,"id":"n/1","enabled":true,"capabilities":["click","scroll"],"accessibility_id":"park"})")
            << QByteArray(
                   R"({"accessibility_id":"park","capabilities":["click","scroll"],"enabled":true,"id":"n\/1","interactable":true,"kind":"element","label":"Park","metadata":{"x":"1"},"parent_node_id":"p","role":"button","route":"r","screen_id":"s","state_fingerprint":"f","visible":false})");
        QTest::newRow("node without capabilities")
            << "node"
            << QByteArray(
                   R"({"enabled":true,"id":"n","interactable":false,"kind":"screen","metadata":{},"role":"window","visible":true})")
            << QByteArray();
        // List elements are checked one by one; a wrong element is not skipped.
        QTest::newRow("node with a number among its capabilities")
            << "node"
            << QByteArray(
                   R"({"capabilities":[1],"enabled":true,"id":"n","interactable":false,"kind":"screen","metadata":{},"role":"window","visible":true})")
            << QByteArray();
        // Metadata follows the same rule as an action's output: true is not turned into the text
        // "true".
        QTest::newRow("node with a flag in its metadata")
            << "node"
            << QByteArray(
                   R"({"capabilities":[],"enabled":true,"id":"n","interactable":false,"kind":"screen","metadata":{"on":true},"role":"window","visible":true})")
            << QByteArray();

        // Tested by itself here and as part of an edge below.
        QTest::newRow("condition") << "condition" << QByteArray(R"({"value":"1","operator":"==","key":"k"})")
                                   << QByteArray(R"({"key":"k","operator":"==","value":"1"})");
        // The misnamed key is dropped as unknown, which leaves the required operator missing.
        QTest::newRow("condition with its operator under another key")
            << "condition" << QByteArray(R"({"value":"1","conditionOperator":"==","key":"k"})") << QByteArray();
        // An edge is decoded by itself: whether "nowhere" names an existing node is not checked.
        // The empty payload must stay, as an action's empty output does.
        QTest::newRow("edge to a node that is not there, empty payload")
            << "edge"
            << QByteArray(
                   R"({"id":"e","from_node_id":"nowhere","to_node_id":"n","action":{"type":"tap","payload":{}},"supported_devices":[],"preconditions":[],"postconditions":[{"key":"k","operator":"=","value":"v"}],"metadata":{}})")
            << QByteArray(
                   R"({"action":{"payload":{},"type":"tap"},"from_node_id":"nowhere","id":"e","metadata":{},"postconditions":[{"key":"k","operator":"=","value":"v"}],"preconditions":[],"supported_devices":[],"to_node_id":"n"})");
        // The payload is required even when there is nothing to carry, and its absence deep inside
        // refuses the whole edge.
        QTest::newRow("edge whose action has no payload")
            << "edge"
            << QByteArray(
                   R"({"id":"e","from_node_id":"a","to_node_id":"n","action":{"type":"tap"},"supported_devices":[],"preconditions":[],"postconditions":[],"metadata":{}})")
            << QByteArray();
        // The condition lacks operator and value. Its failure has to travel up through the list to
        // the edge.
        QTest::newRow("edge with one bad condition")
            << "edge"
            << QByteArray(
                   R"({"id":"e","from_node_id":"a","to_node_id":"n","action":{"type":"tap","payload":{}},"supported_devices":[],"preconditions":[{"key":"k"}],"postconditions":[],"metadata":{}})")
            << QByteArray();
        // Both absent keys must stay out of the output, so an unset confidence is not written as
        // 0.
        QTest::newRow("annotation without severity and confidence")
            << "annotation"
            << QByteArray(
                   R"({"id":"a","target_type":"node","target_id":"n","source":"t","summary":"s","tags":[],"metadata":{}})")
            << QByteArray(
                   R"({"id":"a","metadata":{},"source":"t","summary":"s","tags":[],"target_id":"n","target_type":"node"})");
        // One half has an exact binary form, so its text comes back unchanged.
        QTest::newRow("annotation with confidence one half")
            << "annotation"
            << QByteArray(
                   R"({"id":"a","target_type":"node","target_id":"n","source":"t","severity":"low","confidence":0.5,"summary":"s","tags":["x"],"metadata":{}})")
            << QByteArray(
                   R"({"confidence":0.5,"id":"a","metadata":{},"severity":"low","source":"t","summary":"s","tags":["x"],"target_id":"n","target_type":"node"})");
        // Optional means that the key may be left out, not that its type is free.
        QTest::newRow("annotation with confidence as text")
            << "annotation"
            << QByteArray(
                   R"({"id":"a","target_type":"node","target_id":"n","source":"t","confidence":"high","summary":"s","tags":[],"metadata":{}})")
            << QByteArray();
        // Counts are whole numbers; 1.5 is refused and not rounded to 1 or 2.
        QTest::newRow("coverage with a fraction")
            << "coverage"
            << QByteArray(
                   R"({"critical_edges_total":0,"critical_edges_validated":0,"visited_edges":1.5,"visited_nodes":0})")
            << QByteArray();

        // The date makes the trip through a QDateTime and must return in the very same notation.
        QTest::newRow("snapshot with four empty lists") << "snapshot" << emptySnapshot() << emptySnapshot();
        // The replaced text includes the quotes, so a bare number takes the place of the date text
        // and the type alone is wrong.
        QTest::newRow("snapshot whose date is a number")
            << "snapshot" << emptySnapshot().replace(R"("2026-01-31T09:05:00Z")", "1769850300") << QByteArray();
        QTest::newRow("snapshot with one node without visible")
            << "snapshot" << emptySnapshot(QByteArray(minimalNode).replace(R"(,"visible":true)", "")) << QByteArray();

        // Without a limit the key is left out on writing; a 0 there would read as a limit of none.
        QTest::newRow("explore, lists only, no limit")
            << "explore" << QByteArray(R"({"allow_actions":[],"deny_actions":[],"target_routes":[]})")
            << QByteArray(R"({"allow_actions":[],"deny_actions":[],"target_routes":[]})");
        // The three lists are required even when they would be empty; only the limit may be
        // missing.
        QTest::newRow("explore with a limit only") << "explore" << QByteArray(R"({"max_actions":3})") << QByteArray();
        // As with the counts, 2.5 is not cut down to 2.
        QTest::newRow("explore, limit with a fraction")
            << "explore" << QByteArray(R"({"max_actions":2.5,"allow_actions":[],"deny_actions":[],"target_routes":[]})")
            << QByteArray();
        QTest::newRow("explore, limit as text")
            << "explore" << QByteArray(R"({"max_actions":"3","allow_actions":[],"deny_actions":[],"target_routes":[]})")
            << QByteArray();
        QTest::newRow("tried action without route")
            << "tried"
            << QByteArray(R"({"action_id":"a","action_type":"tap","success":true,"message":"m","latency_ms":12})")
            << QByteArray(R"({"action_id":"a","action_type":"tap","latency_ms":12,"message":"m","success":true})");
        // Unlike route, latency_ms is required.
        QTest::newRow("tried action without latency")
            << "tried" << QByteArray(R"({"action_id":"a","action_type":"tap","success":true,"message":"m"})")
            << QByteArray();
        // Left without its closing brace, so that a row can either close it or append a snapshot
        // first.
        const QByteArray step =
            R"({"success":true,"message":"m","actions_attempted":1,"actions_executed":0,"discovered_nodes":2,"discovered_edges":3,"coverage":)"
            + QByteArray(coverage) + R"(,"actions":[])";
        // Ends in a comma on purpose: success always follows, and a snapshot, if there is one,
        // sorts between message and success.
        const QByteArray stepWritten = R"({"actions":[],"actions_attempted":1,"actions_executed":0,"coverage":)"
            + QByteArray(coverage) + R"(,"discovered_edges":3,"discovered_nodes":2,"message":"m",)";
        QTest::newRow("step without snapshot") << "step" << step + "}" << stepWritten + R"("success":true})";
        // Expects the same text as the row before, so null and absent cannot be told apart after
        // decoding.
        QTest::newRow("step with null snapshot")
            << "step" << step + R"(,"snapshot":null})" << stepWritten + R"("success":true})";
        // "snapshot" comes before "success" because n sorts before u. The inner snapshot must come
        // out as it does when written alone.
        QTest::newRow("step with a snapshot, in sorted order")
            << "step" << step + R"(,"snapshot":)" + emptySnapshot() + "}"
            << stepWritten + R"("snapshot":)" + emptySnapshot() + R"(,"success":true})";
        QTest::newRow("step whose snapshot has a node without visible")
            << "step"
            << step + R"(,"snapshot":)" + emptySnapshot(QByteArray(minimalNode).replace(R"(,"visible":true)", "")) + "}"
            << QByteArray();
    }
    // Parses a row's input, sends it through the function for its kind, and expects either a
    // DecodeError or the exact bytes.
    void decodeAndEncodeAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QJsonParseError parsed{};
        const QJsonDocument document = QJsonDocument::fromJson(input, &parsed);
        // A slip in a row's own JSON stops here. Without this check it could pass for a record
        // that was rightly refused.
        QCOMPARE(parsed.error, QJsonParseError::NoError);
        // A document holds an object or an array, while the records decode from a value, so it is
        // wrapped first.
        const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        if (written.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, kinds()[kind](value));
            return;
        }
        // Comparing optionals makes an encoder that returns nothing a plain mismatch, with no
        // dereference of an empty value.
        QCOMPARE(DebugJSON::encode(kinds()[kind](value)), std::optional<QByteArray>(written));
    }

    // Only finite numbers can be written: a record holding another one, however deep, is not
    // written at all.
    void aNumberThatIsNotFiniteCannotBeWritten_data()
    {
        // These values are set straight into the record, since no JSON input could carry them.
        QTest::addColumn<double>("confidence");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void aNumberThatIsNotFiniteCannotBeWritten()
    {
        QFETCH(double, confidence);
        UITopologyAnnotation annotation;
        annotation.confidence = confidence;
        // toJson goes through with the odd number; it is the encoder that answers with nothing.
        QCOMPARE(DebugJSON::encode(annotation.toJson()), std::nullopt);
        UITopologySnapshot snapshot;
        snapshot.generatedAtUTC = QDateTime::currentDateTimeUtc();
        // The same annotation one level deeper, inside a list inside an object.
        snapshot.annotations = {annotation};
        QCOMPARE(DebugJSON::encode(snapshot.toJson()), std::nullopt);
        // The counter-check: with 0.25 the otherwise unchanged snapshot is written, so the number
        // alone caused the refusal above. The list holds its own copy, which is why the annotation
        // is assigned again.
        annotation.confidence = 0.25;
        snapshot.annotations = {annotation};
        QVERIFY(DebugJSON::encode(snapshot.toJson()));
    }

    // The milliseconds are cut off and not rounded: 9:05:07.750 is written as 09:05:07, not
    // 09:05:08.
    void theSnapshotTimeIsWrittenToTheWholeSecond()
    {
        UITopologySnapshot snapshot;
        snapshot.schemaVersion = QStringLiteral("1");
        snapshot.appID = QStringLiteral("Tavrin");
        snapshot.generatedAtUTC = QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7, 750), QTimeZone::utc());
        const std::optional<QByteArray> written = DebugJSON::encode(snapshot.toJson());
        // Has to come before the uses of written below, which dereference it.
        QVERIFY(written);
        QVERIFY2(written->contains(R"("generated_at_utc":"2026-01-31T09:05:07Z")"), written->constData());
        const UITopologySnapshot back = UITopologySnapshot::fromJson(QJsonDocument::fromJson(*written).object());
        // Reading back gives exactly second 7, so a snapshot with milliseconds does not equal its
        // own copy after a round trip.
        QCOMPARE(back.generatedAtUTC, QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7), QTimeZone::utc()));
    }
};

// Q_OBJECT sits in a source file here, so the generated .moc has to be included below, after the
// class is complete.
TAVRIN_TEST(DebugRecordsTest)

#include "DebugRecordsTest.moc"
