/*
 * Feeds single lines to BridgeRequest::parse and checks the variant it returns: a BridgeRequest
 * for a line it accepts, a QString with the problem for one it refuses. Two tables drive most
 * cases, as Qt Test runs a slot once for each row of the slot with the same name and `_data`. The
 * remaining slots cover the nested explore request, a very long line and the way from a kind's
 * name to its value and back.
 */
#include "HarniskRunApp/Bridge/BridgeRequest.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

using Kind = BridgeRequest::Kind;
using Parameters = QMap<QString, QString>;

} // namespace

// How one line of the bridge socket becomes a request, or the text of what is wrong with it.
class BridgeRequestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // `name` holds the route for navigate and the action's name for action; the other kinds in the
    // table leave it empty.
    void wellFormedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Parameters>("parameters");
        QTest::addColumn<QByteArray>("id"); // the id as compact JSON, empty: none

        QTest::newRow("snapshot with a number id")
            << QByteArray(R"({"request":"snapshot","id":7})") << int(Kind::Snapshot) << QString() << Parameters()
            << QByteArray("[7]");
        // The id stands before the request here, so the order of the members must not matter.
        QTest::newRow("navigate with parameters and a text id")
            << QByteArray(R"({"id":"a","request":"navigate","route":"main","parameters":{"list":"alle"}})")
            << int(Kind::Navigate) << "main" << Parameters{{"list", "alle"}} << QByteArray(R"(["a"])");
        QTest::newRow("action without parameters or id")
            << QByteArray(R"({"request":"action","action":"triage"})") << int(Kind::Action) << "triage" << Parameters()
            << QByteArray();
        // Only null is let through this way; an array in the same place is refused in
        // malformedLines_data.
        QTest::newRow("null parameters count as none")
            << QByteArray(R"({"request":"action","action":"triage","parameters":null})") << int(Kind::Action)
            << "triage" << Parameters() << QByteArray();
        QTest::newRow("an object id is echoed as it came")
            << QByteArray(R"({"request":"info","id":{"n":[1,2]}})") << int(Kind::Info) << QString() << Parameters()
            << QByteArray(R"([{"n":[1,2]}])");
        // The route is well formed, yet `name` has to stay empty because the kind does not use it.
        QTest::newRow("a route is read only by navigate")
            << QByteArray(R"({"request":"routes","route":"main"})") << int(Kind::Routes) << QString() << Parameters()
            << QByteArray();
        // A line ended by CRLF and split at the line feed keeps such a carriage return. The
        // literal is not a raw one, since a raw literal would hold a backslash and an r instead.
        QTest::newRow("surrounding blanks") << QByteArray("  {\"request\":\"topology\"}\r") << int(Kind::Topology)
                                            << QString() << Parameters() << QByteArray();
        QTest::newRow("unknown members are ignored")
            << QByteArray(R"({"request":"coverage","colour":"red"})") << int(Kind::Coverage) << QString()
            << Parameters() << QByteArray();
    }
    void wellFormedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(QString, name);
        // The alias is needed in this macro: the comma in QMap<QString, QString> would split it
        // into two arguments.
        QFETCH(Parameters, parameters);
        QFETCH(QByteArray, id);
        const auto parsed = BridgeRequest::parse(line);
        const auto* request = std::get_if<BridgeRequest>(&parsed);
        // std::get throws when the variant holds a request, so the text is fetched only when there
        // is none, even if the macro evaluates its message on success.
        QVERIFY2(request, request ? "" : qPrintable(std::get<QString>(parsed)));
        QCOMPARE(int(request->kind), kind);
        QCOMPARE(request->name, name);
        QCOMPARE(request->parameters, parameters);
        // An absent id must be undefined, which is distinct from an explicit null. A present one
        // is wrapped in an array because QJsonDocument holds only an object or array at the top:
        // id 7 is compared as [7].
        if (id.isEmpty())
            QVERIFY(request->id.isUndefined());
        else
            QCOMPARE(QJsonDocument(QJsonArray{request->id}).toJson(QJsonDocument::Compact), id);
    }

    // Checks the nested members, for which the table above has no column.
    void theExploreRequestIsReadWhole()
    {
        const auto parsed = BridgeRequest::parse(
            R"({"request":"explore","explore":{"max_actions":4,"allow_actions":["tap"],"deny_actions":[],"target_routes":["main"]}})");
        const auto* request = std::get_if<BridgeRequest>(&parsed);
        QVERIFY(request);
        QCOMPARE(int(request->kind), int(Kind::Explore));
        // QVERIFY leaves the slot on failure, so the dereferences below are reached only with a
        // value present.
        QVERIFY(request->explore);
        // Comparing with a filled optional demands that the limit was read as well as that it is
        // 4.
        QCOMPARE(request->explore->maxActions, std::optional<qint64>(4));
        QCOMPARE(request->explore->allowActions, std::vector<QString>{QStringLiteral("tap")});
        QCOMPARE(request->explore->targetRoutes, std::vector<QString>{QStringLiteral("main")});
    }

    void malformedLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("problem"); // a part of the text that says what is wrong

        QTest::newRow("not JSON") << QByteArray("snapshot") << "not JSON";
        QTest::newRow("cut off") << QByteArray(R"({"request":"snapshot")") << "not JSON";
        // Text after the first complete object spoils the whole line; otherwise the second request
        // would be dropped without an answer.
        QTest::newRow("two objects") << QByteArray(R"({"request":"info"}{"request":"info"})") << "not JSON";
        // An array passes as JSON and fails on its shape, while the bare text in the next row is
        // already refused as not JSON.
        QTest::newRow("an array") << QByteArray(R"(["snapshot"])") << "a request is a JSON object";
        QTest::newRow("a text") << QByteArray(R"("snapshot")") << "not JSON";
        QTest::newRow("empty object") << QByteArray("{}") << "request";
        QTest::newRow("request kind as number") << QByteArray(R"({"request":3})") << "request";
        QTest::newRow("unknown kind") << QByteArray(R"({"request":"dance"})") << "unknown request: dance";
        QTest::newRow("kinds are case-sensitive")
            << QByteArray(R"({"request":"Snapshot"})") << "unknown request: Snapshot";
        QTest::newRow("navigate without route") << QByteArray(R"({"request":"navigate"})") << "route";
        QTest::newRow("navigate with a number route") << QByteArray(R"({"request":"navigate","route":1})") << "route";
        QTest::newRow("action without name") << QByteArray(R"({"request":"action","parameters":{}})") << "action";
        // The number must not be turned into the text "1", and the message gives the path to the
        // member at fault, not just `parameters`.
        QTest::newRow("a parameter that is no text")
            << QByteArray(R"({"request":"action","action":"triage","parameters":{"a":1}})") << "parameters.a";
        QTest::newRow("parameters as array")
            << QByteArray(R"({"request":"navigate","route":"main","parameters":["a"]})") << "parameters";
        QTest::newRow("explore without its request") << QByteArray(R"({"request":"explore"})") << "explore";
        // The lists are required where the limit is not: kindNamesReadBack sends three empty lists
        // without max_actions and is accepted.
        QTest::newRow("explore with a limit only")
            << QByteArray(R"({"request":"explore","explore":{"max_actions":1}})") << "allow_actions";
        // The brackets are never closed. Input this deep has to come back as a problem text and
        // must not exhaust the stack.
        QTest::newRow("nested a hundred thousand deep") << QByteArray(100000, '[') << "not JSON";
        // The bytes ff and fe never occur in UTF-8. An ordinary literal is used so that the
        // escapes become those bytes.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"request\":\"\xff\xfe\"}") << "not JSON";
    }
    void malformedLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, problem);
        const auto parsed = BridgeRequest::parse(line);
        const auto* text = std::get_if<QString>(&parsed);
        // A null pointer means that the line was accepted as a request.
        QVERIFY(text);
        QVERIFY2(text->contains(problem), qPrintable(*text));
    }

    // A long line is no problem for the parser itself: the server bounds a line's length before
    // it gets here.
    void aLongLineParses()
    {
        // 4 << 20 is 4194304 characters. The size check at the end shows that none of them were
        // cut off.
        const QByteArray value(4 << 20, 'x');
        const auto parsed = BridgeRequest::parse("{\"request\":\"action\",\"action\":\"echo\",\"parameters\":{\"v\":\""
                                                 + value + "\"}}");
        const auto* request = std::get_if<BridgeRequest>(&parsed);
        QVERIFY(request);
        QCOMPARE(request->parameters.value(QStringLiteral("v")).size(), value.size());
    }

    // Answers name their request's kind as the request did.
    void kindNamesReadBack()
    {
        const QStringList names{"snapshot", "navigate", "action", "screenshot", "topology",
                                "coverage", "explore",  "routes", "actions",    "info"};
        for (const QString& name : names) {
            // One line carries the route, action and explore members that some kinds require. The
            // other kinds ignore them, so the same template serves every name in the list.
            const QByteArray line = "{\"request\":\"" + name.toUtf8()
                + "\",\"route\":\"r\",\"action\":\"a\",\"explore\":{\"allow_actions\":[],\"deny_actions\":[],\"target_"
                  "routes\":[]}}";
            const auto parsed = BridgeRequest::parse(line);
            QVERIFY2(std::holds_alternative<BridgeRequest>(parsed), qPrintable(name));
            // Going from name to kind and back exposes mixed-up kinds: if "actions" were read as
            // Action, it would come back as "action".
            QCOMPARE(BridgeRequest::kindName(std::get<BridgeRequest>(parsed).kind), name);
        }
    }
};

// The class with Q_OBJECT is declared in this source file, so moc's output is included below,
// where the class is already complete.
TAVRIN_TEST(BridgeRequestTest)

#include "BridgeRequestTest.moc"
