/*
 * Exercises the AI bridge from address handling up to a whole project analysis, mostly against
 * small HTTP servers started inside the tests. The static helpers for addresses, signatures,
 * answer texts and reports are called directly. The network tests start a stub, register a reply
 * for a path, point a bridge at the stub's port and then compare both what the bridge returned and
 * what the stub recorded. Failures are told apart by exception type: BridgeError for an unusable
 * address, status or answer, TransportError for the connection, json::DecodeError for text that
 * does not parse, and Cancelled for a requested stop.
 */
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Cancelled.h"
#include "common/Json.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <thread>

using namespace tavrin;
using Bridge = OpenAICompatibleBridge;
using test::HttpStub;
using test::StubReply;

namespace {

// Wraps the message in the smallest reply these tests need: one choice holding one message. Rows
// about a missing choice or a malformed message write their JSON by hand instead.
QByteArray chatBody(const QJsonObject& message)
{
    return QJsonDocument(QJsonObject{{"choices", QJsonArray{QJsonObject{{"message", message}}}}}).toJson();
}

// A key of no shape the masking step knows: only the exchange's own knowing of it masks it.
const QByteArray key = "local-4711-wibbelt-key";

// Gives the base address up to /v1, to which the bridge adds /models or /chat/completions, the
// paths the tests register. Another host name reaches the same stub, which lets a test vary how
// the address looks without changing the server.
QString local(const HttpStub& stub, const QString& host = "127.0.0.1")
{
    return QString("http://%1:%2/v1").arg(host).arg(stub.port());
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests share no stub or bridge, so they do not depend on their order.
class OpenAICompatibleBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalisesAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // empty: not usable
        QTest::newRow("bare host and port") << "  localhost:11434/v1/ \n"
                                            << "http://localhost:11434/v1";
        QTest::newRow("chat endpoint") << "http://localhost:11434/v1/chat/completions"
                                       << "http://localhost:11434/v1";
        QTest::newRow("models endpoint") << "localhost:11434/v1/models"
                                         << "http://localhost:11434/v1";
        // The endpoint suffix is recognised where the text ends in it. Here the trailing slash is
        // dropped, but the /models before it is not stripped afterwards.
        QTest::newRow("models then slash keeps models") << "http://h/v1/models/"
                                                        << "http://h/v1/models";
        QTest::newRow("host alone") << "localhost"
                                    << "http://localhost";
        QTest::newRow("https kept") << "https://api.example.com/v1"
                                    << "https://api.example.com/v1";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "  \t"
                               << "";
        QTest::newRow("other scheme") << "ftp://example.com"
                                      << "";
        QTest::newRow("scheme case counts") << "HTTP://example.com"
                                            << "";
        QTest::newRow("no host") << "http://"
                                 << "";
        QTest::newRow("does not parse") << "http://exa mple.com"
                                        << "";
    }
    void normalisesAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto url = Bridge::normalized(typed);
        // A refused address comes back as nullopt and is folded into an empty string, so one
        // column can hold both the expected address and the refusal.
        QCOMPARE(url ? url->toString() : QString(), expected);
        if (expected.isEmpty()) {
            // The constructor must refuse what normalized() refuses. The macro checks just the
            // exception's type, so the construction is repeated below to compare the message and
            // the error value.
            QVERIFY_THROWS_EXCEPTION(Bridge::BridgeError, Bridge(typed, std::nullopt, "", 15));
            try {
                Bridge(typed, std::nullopt, "", 15);
            } catch (const Bridge::BridgeError& error) {
                QCOMPARE(QString::fromUtf8(error.what()), QString("The AI endpoint address is not a valid URL."));
                QVERIFY(error == Bridge::BridgeError::invalidEndpoint());
            }
        }
    }

    void keyGoesOnlyOverHttpsOrToThisMachine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("carries");
        QTest::newRow("https remote") << "https://api.example.com/v1" << true;
        QTest::newRow("localhost") << "http://localhost:11434" << true;
        QTest::newRow("LOCALHOST") << "http://LOCALHOST:11434" << true;
        QTest::newRow("127.0.0.1") << "http://127.0.0.1:8080" << true;
        QTest::newRow("127.0.0.2 is loopback too") << "http://127.0.0.2:8080" << true;
        QTest::newRow("::1") << "http://[::1]:8080" << true;
        QTest::newRow("network http") << "http://192.168.1.20:8080" << false;
        // A .local name is resolved on the local network and may belong to another computer, so it
        // counts as remote although it sounds near.
        QTest::newRow("mdns name over http") << "http://studio.local:8080" << false;
        QTest::newRow("remote http") << "http://api.example.com/v1" << false;
    }
    void keyGoesOnlyOverHttpsOrToThisMachine()
    {
        QFETCH(QString, address);
        QFETCH(bool, carries);
        // Dereferencing is allowed because every row holds an address that normalises. The line
        // after it checks that a constructed bridge follows the same rule as the static function.
        QCOMPARE(Bridge::mayCarryKey(*Bridge::normalized(address)), carries);
        QCOMPARE(Bridge(address, QString("sk-1"), "m", 15).sendsKey(), carries);
    }

    // The signature is the normalised address, the model and a mark for the key, joined by bars.
    // Equal settings must give equal text however the address was typed, and a different key state
    // must change it without revealing the key.
    void signatureNamesSettingsButNotTheKey()
    {
        const QString plain = Bridge::signature("localhost:1234/v1/", "qwen", std::nullopt);
        QCOMPARE(plain, QString("http://localhost:1234/v1|qwen|0"));
        QCOMPARE(Bridge::signature("localhost:1234/v1", "qwen", QString("")), plain);
        const QString keyed = Bridge::signature("localhost:1234/v1", "qwen", QString("sk-secret"));
        QVERIFY(keyed != plain);
        QVERIFY(!keyed.contains("sk-secret"));
        // An unusable address leaves its part empty instead of throwing, so a signature can be
        // taken from settings that could not build a bridge.
        QCOMPARE(Bridge::signature("not a url://x", "m", std::nullopt), QString("|m|0"));
        // A key that may not travel still tells the settings apart.
        const Bridge remote("http://192.168.1.20:8080", QString("sk-secret"), "m", 15);
        QVERIFY(!remote.sendsKey());
        QVERIFY(remote.signature() != Bridge::signature("http://192.168.1.20:8080", "m", std::nullopt));
    }

    void readsTheAnswerText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("answer"); // when it succeeds
        QTest::addColumn<QString>("failure"); // "noContent", "thinkingOnly", "json" or empty
        QTest::newRow("trimmed content") << chatBody({{"content", "  hello \n"}}) << "hello"
                                         << "";
        // The think section stays in the text at this stage; separating it from the JSON is left
        // to report(), which has a row of its own for that.
        QTest::newRow("think section kept") << chatBody({{"content", "<think>x</think>{}"}}) << "<think>x</think>{}"
                                            << "";
        // Blank content is treated as no answer. Reasoning beside it changes the error to
        // thinkingOnly, which tells a model that thought without answering from one that returned
        // nothing.
        QTest::newRow("blank content, reasoning_content")
            << chatBody({{"content", " "}, {"reasoning_content", "hmm"}}) << ""
            << "thinkingOnly";
        // JSON null counts as blank content too, and the reasoning may arrive under either of two
        // field names.
        QTest::newRow("null content, reasoning") << chatBody({{"content", QJsonValue()}, {"reasoning", "hmm"}}) << ""
                                                 << "thinkingOnly";
        // An empty reasoning text is no sign of thinking, so this falls back to noContent.
        QTest::newRow("empty reasoning") << chatBody({{"content", ""}, {"reasoning", ""}}) << ""
                                         << "noContent";
        QTest::newRow("no choices") << QByteArray(R"({"choices":[]})") << ""
                                    << "noContent";
        QTest::newRow("message not an object") << QByteArray(R"({"choices":[{"message":"x"}]})") << ""
                                               << "noContent";
        // Valid JSON of the wrong shape is noContent, while text that is no JSON at all, as in the
        // row after next, surfaces as a DecodeError.
        QTest::newRow("array body") << QByteArray("[1]") << ""
                                    << "noContent";
        QTest::newRow("not json") << QByteArray("<html>") << ""
                                  << "json";
    }
    void readsTheAnswerText()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        try {
            const QString text = Bridge::content(body);
            QVERIFY2(failure.isEmpty(), "an answer where a failure was due");
            QCOMPARE(text, answer);
        } catch (const Bridge::BridgeError& error) {
            const auto expected = failure == "thinkingOnly" ? Bridge::BridgeError::thinkingOnly()
                                                            : Bridge::BridgeError::noContent();
            QVERIFY2(error == expected, error.what());
        } catch (const json::DecodeError&) {
            QCOMPARE(failure, QString("json"));
        }
    }

    // The body is cut twice: the error keeps 300 characters, and its message shows 160 of them.
    // With 400 characters going in, both cuts can be seen.
    void checkCutsTheBody()
    {
        const QByteArray longBody(400, 'x');
        try {
            Bridge::check(401, longBody, {});
            QFAIL("401 passed");
        } catch (const Bridge::BridgeError& error) {
            QCOMPARE(error.kind(), Bridge::BridgeError::Kind::http);
            QCOMPARE(error.status(), 401);
            QCOMPARE(error.body(), QString(300, 'x'));
            QCOMPARE(QString::fromUtf8(error.what()), "AI endpoint answered HTTP 401: " + QString(160, 'x'));
        }
        try {
            // No status means that no HTTP answer came. It is reported as status 0 with a fixed
            // text, so callers handle it like other HTTP errors.
            Bridge::check(std::nullopt, {}, {});
            QFAIL("a missing answer passed");
        } catch (const Bridge::BridgeError& error) {
            QVERIFY(error == Bridge::BridgeError::http(0, "no HTTP response"));
        }
        // Any 2xx without a body, such as 204, has to pass here without throwing; an exception
        // would escape the slot and fail the test.
        Bridge::check(204, {}, {});
    }

    void listsModelsWithTheKey()
    {
        HttpStub stub;
        // The list mixes two usable entries with an object that has no id and a bare number. The
        // odd ones are skipped rather than spoiling the list, which leaves a and b.
        stub.route("/v1/models", {200, R"({"data":[{"id":"a"},{"object":"model"},7,{"id":"b"}]})"});
        const Bridge bridge(local(stub), QString("sk-local"), "", 15);
        QCOMPARE(bridge.models(), QStringList({"a", "b"}));
        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].headers.value("authorization"), QByteArray("Bearer sk-local"));
    }

    void modelsOfOddBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parses");
        // A JSON body without a data list means no models, whereas a body that does not parse must
        // throw, so that a broken server is not mistaken for an empty one.
        QTest::newRow("no data") << QByteArray(R"({"object":"list"})") << true;
        QTest::newRow("array") << QByteArray("[]") << true;
        QTest::newRow("not json") << QByteArray("oops") << false;
    }
    void modelsOfOddBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parses);
        HttpStub stub;
        stub.route("/v1/models", {200, body});
        const Bridge bridge(local(stub), std::nullopt, "", 15);
        if (parses)
            QVERIFY(bridge.models().isEmpty());
        else
            QVERIFY_THROWS_EXCEPTION(json::DecodeError, bridge.models());
    }

    // A model list is read up to 8 MiB; a larger answer is refused unread, with a message that
    // says so.
    void answersPastTheCapAreRefused_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("refusal"); // empty: the list is read
        // The cap is inclusive: 8 shifted left by 20 is 8388608 bytes, which is still read, and
        // 8388609 is refused.
        QTest::newRow("at the cap") << (qint64(8) << 20) << QString();
        QTest::newRow("one byte past the cap")
            << (qint64(8) << 20) + 1 << u"The answer is larger than 8 MiB and was not read."_qs;
    }
    void answersPastTheCapAreRefused()
    {
        QFETCH(qint64, size);
        QFETCH(QString, refusal);
        QByteArray body = R"({"data":[{"id":"m1"}]})";
        // JSON allows blanks after the value, so padding sets the exact size and leaves the list
        // readable. The JSON takes 22 bytes, so 8388586 spaces bring it to the cap.
        body.append(QByteArray(qsizetype(size - body.size()), ' '));
        HttpStub stub;
        stub.route("/v1/models", {200, body});
        const Bridge bridge(local(stub), std::nullopt, "", 15);
        try {
            QCOMPARE(bridge.models(), QStringList{u"m1"_qs});
            QVERIFY2(refusal.isEmpty(), "an answer past the cap was read");
        } catch (const Bridge::TransportError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), refusal);
        }
    }

    void chatSendsOneUserMessage()
    {
        HttpStub stub;
        stub.route("/v1/chat/completions", {200, chatBody({{"role", "assistant"}, {"content", "\n Hi there \n"}})});
        const Bridge bridge(local(stub, "localhost"), std::nullopt, "", 15);
        // The model comes from the call, as the bridge was built with an empty one. The blank
        // lines around the reply are trimmed.
        QCOMPARE(bridge.chat("Say hi", "llama3"), QString("Hi there"));
        // value(0) yields an empty request if none arrived, so the comparisons below fail instead
        // of reading past the end of the list.
        const auto request = stub.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(!request.headers.contains("authorization"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        const QJsonObject sent = json::parseObject(request.body);
        // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the whole
        // list also catches a field added to the request by accident.
        QCOMPARE(sent.keys(), QStringList({"max_tokens", "messages", "model", "stream", "temperature"}));
        QCOMPARE(sent["model"].toString(), QString("llama3"));
        QCOMPARE(sent["messages"].toArray(), QJsonArray({QJsonObject{{"role", "user"}, {"content", "Say hi"}}}));
        QCOMPARE(sent["temperature"].toDouble(), 0.3);
        QCOMPARE(sent["max_tokens"].toInt(), 8192);
        // The default of true makes a missing or non-boolean stream field fail as well.
        QCOMPARE(sent["stream"].toBool(true), false);
    }

    void unauthorisedReplyIsAnHttpError()
    {
        HttpStub stub;
        // The filler pushes the body past 300 characters to show that masking comes before
        // cutting. Replacing the eight characters of the key by three and then cutting leaves 300;
        // cutting first would leave 295.
        const QByteArray body = "{\"error\":{\"message\":\"Incorrect API key provided: sk-wrong. "
            + QByteArray(300, '.') + "\"}}";
        stub.route("/v1/chat/completions", {401, body});
        const Bridge bridge(local(stub), QString("sk-wrong"), "", 15);
        try {
            bridge.chat("x", "m");
            QFAIL("401 passed");
        } catch (const Bridge::BridgeError& error) {
            QCOMPARE(error.status(), 401);
            // The key the request sent is masked where the answer repeats it.
            QCOMPARE(error.body(), QString::fromUtf8(body).replace("sk-wrong", "***").left(300));
            QVERIFY(QString::fromUtf8(error.what()).startsWith("AI endpoint answered HTTP 401: {\"error\""));
        }
    }

    // An endpoint that repeats the request in its answer (the Authorization header, the key on its
    // own, in an error or in the answer's text) gets the key into no error, log line or record.
    void anAnswerThatEchoesTheKeyShowsItMasked_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // In this error the mask takes the quoted header value and the closing characters after
        // it, so the expected text ends at the asterisks.
        QTest::newRow("the header, in an error")
            << 400 << QByteArray(R"({"error":"bad","headers":{"Authorization":"Bearer )" + key + R"("}})")
            << u"{\"error\":\"bad\",\"headers\":{\"Authorization\":***"_qs;
        QTest::newRow("the key, in an error")
            << 403 << QByteArray("key " + key + " is not allowed here") << u"key *** is not allowed here"_qs;
        // A successful answer is masked as well, and the word Bearer disappears together with the
        // key.
        QTest::newRow("the header, in the answer")
            << 200 << QByteArray(R"({"choices":[{"message":{"content":"you sent Bearer )" + key + R"("}}]})")
            << u"you sent ***"_qs;
    }
    void anAnswerThatEchoesTheKeyShowsItMasked()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        HttpStub stub;
        stub.route("/v1/chat/completions", {status, body});
        const Bridge bridge(local(stub), QString::fromLatin1(key), "", 15);
        QString said;
        try {
            said = bridge.chat("x", "m");
        } catch (const Bridge::BridgeError& error) {
            QCOMPARE(error.body(), shown);
            said = QString::fromUtf8(error.what());
        }
        // Forty characters are enough to recognise the text inside the longer message. In the
        // first row they end just after the word Authorization, before the mask; the mask itself
        // is covered by the comparison of body().
        QVERIFY2(said.contains(shown.left(40)), qPrintable(said));
        QVERIFY2(!said.contains(QString::fromLatin1(key)), qPrintable(said));
        // The server must have received the full key. Otherwise its absence from the text above
        // would prove nothing about masking.
        QCOMPARE(stub.requests().value(0).headers.value("authorization"), "Bearer " + key);
    }

    void slowReplyTimesOut()
    {
        HttpStub stub;
        // The reply is held back for 4000 ms while the bridge allows one second. Finishing in
        // under 3500 ms shows that the timeout ended the wait and not the late answer.
        stub.route("/v1/chat/completions", {200, chatBody({{"content", "late"}}), {}, 4000});
        const Bridge bridge(local(stub), std::nullopt, "", 1);
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(Bridge::TransportError, bridge.chat("x", "m"));
        QVERIFY(clock.elapsed() < 3500);
    }

    void refusedConnectionIsATransportError()
    {
        // The stub lives in the inner block alone. Leaving the block destroys it and frees a port
        // that was valid a moment ago, so the connection meets no listener.
        quint16 port;
        {
            HttpStub closed;
            port = closed.port();
        }
        const Bridge bridge(QString("http://127.0.0.1:%1").arg(port), std::nullopt, "", 5);
        QVERIFY_THROWS_EXCEPTION(Bridge::TransportError, bridge.models());
    }

    void keyDoesNotFollowARedirectToAnotherHost()
    {
        HttpStub elsewhere;
        elsewhere.route("/v1/models", {200, R"({"data":[{"id":"stolen"}]})"});
        HttpStub stub;
        // The target differs from the first server in both host name and port, although both stubs
        // run on this machine.
        const QByteArray target = local(elsewhere, "localhost").toUtf8() + "/models";
        stub.route("/v1/models", {302, "moved", {{"Location", target}}});
        const Bridge bridge(local(stub), QString("sk-local"), "", 15);
        try {
            bridge.models();
            QFAIL("the redirect was followed");
        } catch (const Bridge::BridgeError& error) {
            // The redirect is reported as an HTTP error with its own status. The checks below show
            // that the second server was not contacted at all, not even without the key.
            QCOMPARE(error.status(), 302);
        }
        QCOMPARE(stub.requests().size(), 1);
        QVERIFY(elsewhere.requests().isEmpty());
    }

    void keyFollowsARedirectOnTheSameServer()
    {
        HttpStub stub;
        // A relative Location keeps scheme, host and port, so this redirect is followed and the
        // second request still carries the key.
        stub.route("/v1/models", {301, "", {{"Location", "/v2/models"}}});
        stub.route("/v2/models", {200, R"({"data":[{"id":"m"}]})"});
        const Bridge bridge(local(stub), QString("sk-local"), "", 15);
        QCOMPARE(bridge.models(), QStringList{"m"});
        QCOMPARE(stub.requests().value(1).headers.value("authorization"), QByteArray("Bearer sk-local"));
    }

    void readsTheReport_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("found");
        // The think section holds a JSON object of its own. Taking the text from the first brace
        // would pick up the wrong object, so the section has to go first.
        QTest::newRow("after thinking") << "<think>{\"vision\": 1}</think>{\"overall_gem_score\": 70}" << true;
        QTest::newRow("fenced") << "Here:\n```json\n{\"overall_gem_score\": 70}\n```" << true;
        QTest::newRow("prose around") << "Sure. {\"overall_gem_score\": 70} Hope it helps." << true;
        // Both braces are present, but the closing one comes first, so there is no span between
        // them to parse.
        QTest::newRow("braces reversed") << "} nothing {" << false;
        // A score written as a string is not converted to a number; the answer counts as holding
        // no report.
        QTest::newRow("wrong type") << "{\"overall_gem_score\": \"70\"}" << false;
    }
    void readsTheReport()
    {
        QFETCH(QString, answer);
        QFETCH(bool, found);
        try {
            // Rows without a report throw before the comparison finishes. Whatever made the answer
            // unusable must surface as noReport, since another exception type would escape this
            // handler.
            QCOMPARE(Bridge::report(answer).overallGemScore, std::optional<qint64>(70));
            QVERIFY(found);
        } catch (const Bridge::BridgeError& error) {
            QVERIFY(!found);
            QVERIFY(error == Bridge::BridgeError::noReport());
        }
    }

    // Runs the whole path: the record names a project folder, the prompt is built with that
    // project's README, the stub answers with thinking plus JSON, and the report is read from it.
    void analysesThroughTheLocalServer()
    {
        HttpStub stub;
        stub.route(
            "/v1/chat/completions",
            {200,
             chatBody({{"content", "<think>hmm</think>\n{\"overall_gem_score\": 64, \"ai_note\": \"keep going\"}"}})});
        const QString project = QDir::homePath() + "/analysed";
        QDir().mkpath(project);
        QFile readme(project + "/README.md");
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("# Analysed\nA kitchen planner.\n");
        readme.close();
        Bridge bridge(local(stub), QString("sk-local"), "qwen", 300);
        const QByteArray record = QJsonDocument(QJsonObject{{"project_path", project}}).toJson();
        const ReEntryReport report = bridge.analyze(AnalysisInput::fromRecord(record, {}, QString("ignored template")),
                                                    "qwen", true, {});
        QCOMPARE(report.overallGemScore, std::optional<qint64>(64));
        QCOMPARE(report.aiNote, std::optional<QString>("keep going"));
        const auto request = stub.requests().value(0);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer sk-local"));
        const QString prompt =
            json::parseObject(request.body)["messages"].toArray()[0].toObject()["content"].toString();
        QVERIFY(prompt.contains("A kitchen planner."));
        // The template handed in with the input must not reach this prompt.
        QVERIFY(!prompt.contains("ignored template"));

        // The calls from here on give empty results or throw without asking the server, which is
        // why the request count has to stay at one.
        QVERIFY(bridge.capabilities(project, "m", {}).empty());
        QVERIFY(!bridge.demandVerdict(project, std::nullopt, "m", {}));
        QVERIFY(!bridge.implementationAudit(project, "m", {}));
        QVERIFY(!bridge.searchesWeb());
        QCOMPARE(stub.requests().size(), 1);
        QVERIFY_THROWS_EXCEPTION(AIProviderError, bridge.completeIn(project, "x", "m", {}));
    }

    void cancelledRequestStops()
    {
        HttpStub stub;
        stub.route("/v1/chat/completions", {200, chatBody({{"content", "late"}}), {}, 5000});
        const Bridge bridge(local(stub), std::nullopt, "", 60);
        std::stop_source stop;
        // The stop comes once the server has the request.
        std::jthread canceller([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (stub.requests().isEmpty() && std::chrono::steady_clock::now() < deadline)
                QThread::msleep(10);
            stop.request_stop();
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(Cancelled, bridge.chat("x", "m", stop.get_token()));
        // The reply takes 5000 ms and the timeout is 60 seconds, so ending in under four seconds
        // can be credited to the stop.
        QVERIFY(clock.elapsed() < 4000);
    }

    void stopAsTheAnswerArrivesIsHarmless()
    {
        // Stops timed around the moment the answer completes: before it the request ends with
        // Cancelled, after it the answer counts; a stop must never reach a reply already gone.
        HttpStub stub;
        constexpr int answerDelayMs = 40;
        stub.route("/v1/chat/completions", {200, chatBody({{"content", "in time"}}), {}, answerDelayMs});
        const Bridge bridge(local(stub), std::nullopt, "", 60);
        int cancelled = 0;
        int answered = 0;
        for (int round = 0; round < 40; ++round) {
            std::stop_source stop;
            std::jthread stopper([&, round](std::stop_token quit) {
                // The stub keeps the requests of earlier rounds, so round 3 waits until a fourth
                // one is listed. The thread's own stop token ends the wait when the jthread is
                // destroyed, so the join does not hang if the request never shows up.
                while (stub.requests().size() <= round && !quit.stop_requested())
                    QThread::usleep(200);
                // Round 0 stops at once, round 20 after about 40 ms, when the answer is due, and
                // round 39 after 78 ms, when chat() has normally returned.
                QThread::usleep(2000 * round); // from at once to twice the answer's delay
                stop.request_stop();
            });
            try {
                QCOMPARE(bridge.chat("x", "m", stop.get_token()), QString("in time"));
                ++answered;
            } catch (const Cancelled&) {
                ++cancelled;
            }
        }
        QCOMPARE(cancelled + answered, 40);
        // Both outcomes must occur; if one were missing, the stops would not have spanned the
        // moment of completion.
        QVERIFY(cancelled > 0);
        QVERIFY(answered > 0);
    }

    void keyStaysHomeForPlainHttpToAnotherAddress()
    {
        // The unspecified address is no loopback address, yet every machine has it: the stub listens
        // on all of this machine's addresses, and Linux connects 0.0.0.0 to this machine, so the
        // request never leaves it.
        const QString address = u"0.0.0.0"_qs;
        // This stub has to listen on all IPv4 addresses, so the address is passed explicitly here.
        HttpStub stub{QHostAddress(QHostAddress::AnyIPv4)};
        stub.route("/v1/models", {200, R"({"data":[{"id":"m"}]})"});
        const Bridge bridge(local(stub, address), QString("sk-secret"), "", 15);
        // The key is withheld but the request still goes out: the model list arrives, and the
        // recorded request has no authorization header.
        QVERIFY(!bridge.sendsKey());
        QCOMPARE(bridge.models(), QStringList{"m"});
        QCOMPARE(stub.requests().size(), 1);
        QVERIFY(!stub.requests()[0].headers.contains("authorization"));
    }
};

// Registers the class with the test runner. The moc output is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its generated code compiled where the class is
// visible.
TAVRIN_TEST(OpenAICompatibleBridgeTest)
#include "OpenAICompatibleBridgeTest.moc"
