#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Ideas/MirevoFailure.h"
#include "common/Locations.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

namespace {

// A transport that answers every call with one reply and keeps the calls.
struct Answering {
    MirevoReply reply;
    std::shared_ptr<std::vector<MirevoCall>> calls = std::make_shared<std::vector<MirevoCall>>();

    MirevoClient client() const
    {
        return MirevoClient(u"http://127.0.0.1:9"_qs, [reply = reply, calls = calls](const MirevoCall& call) {
            calls->push_back(call);
            return reply;
        });
    }
};

MirevoReply reply(int status, const char* body)
{
    return {QByteArray(body), status};
}

MirevoFailure failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const MirevoFailure& failure) {
        return failure;
    }
    return {-1, u"none"_qs, u"no failure"_qs};
}

} // namespace

class MirevoClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyTwoHundredsSucceed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("failedStatus");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString unexpected = u"Mirevo answered unexpectedly. Try again."_qs;
        QTest::newRow("ok") << 200 << QByteArray() << -1 << u"none"_qs << u"no failure"_qs;
        QTest::newRow("no content") << 204 << QByteArray() << -1 << u"none"_qs << u"no failure"_qs;
        // A sign-out answered with a redirect did not sign out; neither did an answer that was no HTTP.
        QTest::newRow("redirect") << 302 << QByteArray() << 302 << u"ERR_ANSWER"_qs << unexpected;
        QTest::newRow("not HTTP") << 0 << QByteArray() << 0 << u"ERR_ANSWER"_qs << unexpected;
        QTest::newRow("server error") << 503 << QByteArray() << 503 << u"ERR_SERVER"_qs
                                      << u"Mirevo answered with an error (503). Try again later."_qs;
        QTest::newRow("service's own words") << 404 << QByteArray("{\"error\":\"ERR_NOT_FOUND\",\"message\":\"Gone.\"}")
                                             << 404 << u"ERR_NOT_FOUND"_qs << u"Gone."_qs;
        // Words that say nothing are no words: the user gets the plain reason instead.
        QTest::newRow("empty words") << 500 << QByteArray("{\"error\":\"ERR_BUSY\",\"message\":\" \"}") << 500
                                     << u"ERR_BUSY"_qs << u"Mirevo answered with an error (500). Try again later."_qs;
    }
    void onlyTwoHundredsSucceed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failedStatus);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const Answering service{{body, status}};
        const MirevoFailure failure = failureOf([&] { service.client().signOut(u"t0k"_qs); });
        QCOMPARE(failure, MirevoFailure(failedStatus, code, message));
        QCOMPARE(service.calls->size(), size_t(1));
        QCOMPARE(service.calls->front().url.toString(), u"http://127.0.0.1:9/cli/logout"_qs);
        QCOMPARE(QJsonDocument::fromJson(service.calls->front().body).object().value(u"token"_qs).toString(),
                 u"t0k"_qs);
    }

    void deviceStartReadsItsDefaults()
    {
        const Answering plain{
            reply(200, "{\"device_code\":\"d\",\"user_code\":\"U-1\",\"verification_uri\":\"https://m/v\"}")};
        QCOMPARE(plain.client().startDevice(u"Tavrin on box"_qs),
                 (MirevoDevice{u"d"_qs, u"U-1"_qs, u"https://m/v"_qs, 3, 600}));
        const Answering full{
            reply(200,
                  "{\"device_code\":\"d\",\"user_code\":\"U\",\"verification_uri\":\"https://m/v\", "
                  "\"verification_uri_complete\":\"https://m/v?c=U\",\"interval\":5,\"expires_in\":60}")};
        QCOMPARE(full.client().startDevice({}), (MirevoDevice{u"d"_qs, u"U"_qs, u"https://m/v?c=U"_qs, 5, 60}));
        const Answering broken{
            reply(200, "{\"device_code\":1,\"user_code\":\"U\",\"verification_uri\":\"https://m/v\"}")};
        QCOMPARE(failureOf([&] { broken.client().startDevice({}); }).code(), u"ERR_ANSWER"_qs);
    }

    void tokenWaitsWhilePending()
    {
        const Answering pending{reply(428, "{\"error\":\"ERR_CLI_PENDING\",\"message\":\"Not yet.\"}")};
        QVERIFY(!pending.client().token(u"d"_qs));
        const Answering expired{reply(410, "{\"error\":\"ERR_CLI_EXPIRED\",\"message\":\"Expired.\"}")};
        QCOMPARE(failureOf([&] { expired.client().token(u"d"_qs); }).message(), u"Expired."_qs);
        const Answering done{reply(200, "{\"token\":\"t\",\"user\":{\"name\":\"\",\"email\":\"f@x.example\"}}")};
        QCOMPARE(done.client().token(u"d"_qs), std::optional(std::pair{u"t"_qs, u"f@x.example"_qs}));
    }

    // Only the account itself answers the account check: a page in between, another shape or a
    // document too deep to read checked nothing. A name is shown only as long as a page has room.
    void theAccountCheckNeedsTheAccount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << QByteArray("{\"name\":\"Ada\",\"email\":\"a@x.example\"}") << u"Ada"_qs;
        QTest::newRow("address when no name")
            << QByteArray("{\"name\":\"\",\"email\":\"a@x.example\"}") << u"a@x.example"_qs;
        QTest::newRow("a long name, cut")
            << "{\"name\":\"" + QByteArray(5000, 'n') + "\"}" << QString(100, u'n') + u"…"_qs;
        QTest::newRow("an HTML page") << QByteArray("<html><body>Sign in to the Wi-Fi</body></html>") << QString();
        QTest::newRow("an empty body") << QByteArray() << QString();
        QTest::newRow("an array") << QByteArray("[{\"name\":\"Ada\"}]") << QString();
        QTest::newRow("wrong types") << QByteArray("{\"name\":5,\"email\":[\"a@x.example\"]}") << QString();
        QTest::newRow("neither") << QByteArray("{\"ok\":true}") << QString();
        QTest::newRow("100000 deep") << QByteArray(100000, '[') + QByteArray(100000, ']') << QString();
    }
    void theAccountCheckNeedsTheAccount()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        const Answering service{{body, 200}};
        if (!name.isEmpty()) {
            QCOMPARE(service.client().me(u"t"_qs), name);
            return;
        }
        QCOMPARE(failureOf([&] { service.client().me(u"t"_qs); }), MirevoFailure::unexpectedAnswer());
    }

    // The service's words reach the user as a short excerpt, the token the call carried and any
    // other secret masked.
    void aRefusalShowsAShortMaskedExcerpt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QByteArray github = "ghp_" + QByteArray(36, 'A');
        QTest::newRow("echoed token") << QByteArray("{\"error\":\"ERR_AUTH\",\"message\":\"Unknown token t0k-9f2a.\"}")
                                      << u"Unknown token ***."_qs;
        QTest::newRow("a known shape") << "{\"error\":\"ERR_AUTH\",\"message\":\"key " + github + " revoked\"}"
                                       << u"key ghp_*** revoked"_qs;
        QTest::newRow("lines and length") << "{\"error\":\"ERR_AUTH\",\"message\":\"a\\n\\nb " + QByteArray(5000, 'c')
                + "\"}" << u"a b "_qs + QString(296, u'c') + u"…"_qs;
    }
    void aRefusalShowsAShortMaskedExcerpt()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        const Answering service{{body, 401}};
        const MirevoFailure failure = failureOf([&] { service.client().me(u"t0k-9f2a"_qs); });
        QCOMPARE(failure.code(), u"ERR_AUTH"_qs);
        QCOMPARE(failure.message(), message);
        const Answering tool{
            {"{\"result\":{\"isError\":true,\"content\":[{\"text\":\"" + body.toBase64() + " t0k-9f2a\"}]}}", 200}};
        QVERIFY(!failureOf([&] { tool.client().tool(u"get_idea"_qs, {}, u"t0k-9f2a"_qs); })
                     .message()
                     .contains(u"t0k-9f2a"_qs));
    }

    // An answer that never ends or never finishes is no answer, well before memory or patience
    // run out: one too large to read came from the service, unexpectedly; a connection that
    // closed without a word did not reach it.
    void liveCallsAreBounded_data()
    {
        QTest::addColumn<test::StubReply>("reply");
        QTest::addColumn<QString>("code");
        QTest::newRow("endless body") << test::flowing(200, test::StubReply::Flow::endless) << u"ERR_ANSWER"_qs;
        QTest::newRow("3 GB announced") << test::flowing(200, test::StubReply::Flow::trickle, "{}", qint64(3) << 30,
                                                         60000)
                                        << u"ERR_ANSWER"_qs;
        test::StubReply dropped;
        dropped.dropped = true;
        QTest::newRow("closed without an answer") << dropped << u"ERR_NETWORK"_qs;
    }
    void liveCallsAreBounded()
    {
        QFETCH(test::StubReply, reply);
        QFETCH(QString, code);
        test::HttpStub service(QHostAddress::LocalHost);
        service.route("/cli/me", reply);
        const MirevoClient client(u"http://127.0.0.1:"_qs + QString::number(service.port()), MirevoClient::live());
        QElapsedTimer clock;
        clock.start();
        const MirevoFailure failure = failureOf([&] { client.me(u"t"_qs); });
        QCOMPARE(failure.code(), code);
        QCOMPARE(failure, code == u"ERR_ANSWER"_qs ? MirevoFailure::unexpectedAnswer() : MirevoFailure::unreachable());
        QVERIFY(clock.elapsed() < 20000);
    }

    void toolAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("text") << QByteArray("{\"result\":{\"content\":[{\"type\":\"text\",\"text\":\"idea_id: i1\"}]}}")
                              << u"idea_id: i1"_qs << QString();
        QTest::newRow("no content") << QByteArray("{\"result\":{}}") << QString() << QString();
        QTest::newRow("rpc error") << QByteArray("{\"error\":{\"message\":\"Bad params\"}}") << u"Bad params"_qs
                                   << u"ERR_RPC"_qs;
        QTest::newRow("role") << QByteArray(
            "{\"result\":{\"isError\":true,\"content\":[{\"text\":\"invalid request.role\"}]}}")
                              << u"Mirevo does not take this role yet. Under Looking For, choose one from the list."_qs
                              << u"ERR_ROLE"_qs;
        QTest::newRow("tool error, empty") << QByteArray("{\"result\":{\"isError\":true,\"content\":[]}}")
                                           << u"Mirevo refused the request."_qs << u"ERR_TOOL"_qs;
        QTest::newRow("neither") << QByteArray("{\"ok\":true}") << u"Mirevo answered unexpectedly. Try again."_qs
                                 << u"ERR_ANSWER"_qs;
    }
    void toolAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(QString, code);
        const Answering service{{body, 200}};
        if (code.isEmpty()) {
            QCOMPARE(service.client().tool(u"get_idea"_qs, {{u"idea_id"_qs, u"i1"_qs}}, u"t"_qs), text);
            const QJsonObject sent = QJsonDocument::fromJson(service.calls->front().body).object();
            const QJsonObject message = sent.value(u"message"_qs).toObject();
            QCOMPARE(message.value(u"method"_qs).toString(), u"tools/call"_qs);
            QCOMPARE(message.value(u"params"_qs).toObject().value(u"name"_qs).toString(), u"get_idea"_qs);
            return;
        }
        const MirevoFailure failure = failureOf([&] { service.client().tool(u"get_idea"_qs, {}, u"t"_qs); });
        QCOMPARE(failure.code(), code);
        QCOMPARE(failure.message(), text);
    }

    void endpoint_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("release");
        QTest::addColumn<QString>("endpoint");
        const QString fallback = MirevoClient::defaultEndpoint();
        QTest::newRow("local, trailing slash") << u"http://127.0.0.1:8123/"_qs << false << u"http://127.0.0.1:8123"_qs;
        QTest::newRow("localhost with a path")
            << u"http://localhost:1/api//"_qs << false << u"http://localhost:1/api"_qs;
        QTest::newRow("release build") << u"http://127.0.0.1:8123"_qs << true << fallback;
        QTest::newRow("secure local") << u"https://127.0.0.1:8123"_qs << false << fallback;
        QTest::newRow("another host") << u"http://mirevo.example"_qs << false << fallback;
        QTest::newRow("unset") << QString() << false << fallback;
    }
    void endpoint()
    {
        QFETCH(QString, variable);
        QFETCH(bool, release);
        QFETCH(QString, endpoint);
        QMap<QString, QString> environment;
        if (!variable.isEmpty())
            environment.insert(u"BRUMMHOLT_MIREVO_URL"_qs, variable);
        const std::optional<QString> bundle = release ? std::optional(locations::releaseBundleIdentifier())
                                                      : std::optional<QString>();
        QCOMPARE(MirevoClient::endpoint(environment, bundle), endpoint);
    }

    void editUrlEndsBeforeTheFullStop()
    {
        QCOMPARE(MirevoClient::editUrl(u"Done. Edit at https://m.example/i/42/edit."_qs).value_or(QString()),
                 u"https://m.example/i/42/edit"_qs);
        QCOMPARE(MirevoClient::editUrl(u"see http://m/a/edit/b/edit now"_qs).value_or(QString()),
                 u"http://m/a/edit/b/edit"_qs);
        QVERIFY(!MirevoClient::editUrl(u"https://m.example/i/42/editor"_qs));
    }

    // The token travels in the body: a request sent on to another host must not follow there.
    void liveCallsFollowNoRedirect()
    {
        test::HttpStub elsewhere(QHostAddress::LocalHost);
        elsewhere.route("/cli/logout", {200, "{}", {}, 0});
        test::HttpStub service(QHostAddress::LocalHost);
        service.route(
            "/cli/logout",
            {307, {}, {{"Location", "http://localhost:" + QByteArray::number(elsewhere.port()) + "/cli/logout"}}, 0});
        const MirevoClient client(u"http://127.0.0.1:"_qs + QString::number(service.port()), MirevoClient::live());
        const MirevoFailure failure = failureOf([&] { client.signOut(u"secret-token"_qs); });
        QCOMPARE(failure.status(), 307);
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(elsewhere.requests().size(), 0);
    }
};

TAVRIN_TEST(MirevoClientTest)
#include "MirevoClientTest.moc"
