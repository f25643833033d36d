/*
 * Checks how a request is built, sent and judged, from the address to the decoded answer. A config
 * and a path become a KitRequest, exchange passes it to a scripted transport, and the result is
 * either the body's bytes or a QuillonKitError. An unusable address must fail before the transport
 * sees anything, and a status outside 2xx must fail with its code and text. The encoding tests tie
 * kitPath to the address builder, since values have to be encoded before they are put into a path.
 */
#include "QuillonKit/Wire/KitRequests.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/EmptyResponse.h"
#include "QuillonKit/Wire/KitPath.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin::quillon;
using tavrin::quillon::kittest::ScriptedStep;
using tavrin::quillon::kittest::ScriptedTransport;

namespace {

// Only the base address varies between tests; the project and tester code are fixed fillers.
QuillonKitConfig configAt(const QString& base)
{
    QuillonKitConfig config;
    config.projectId = u"p1"_qs;
    config.testerCode = u"CODE"_qs;
    config.apiBaseURL = QUrl(base);
    return config;
}

// Holds one outcome of an exchange: with an error set, the body stays empty.
struct Answer {
    QByteArray body;
    std::optional<QuillonKitError> error;
};

// Turns a thrown QuillonKitError into a value, so a test can compare it after the call. Any other
// exception passes through and fails the test.
Answer send(ScriptedTransport& transport, const KitRequest& request)
{
    Answer answer;
    try {
        answer.body = kittest::finish(kitRequests::exchange(transport, request));
    } catch (const QuillonKitError& error) {
        answer.error = error;
    }
    return answer;
}

} // namespace

class KitRequestsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addressJoinsBaseAndPathWithOneSlash_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "https://api.example.com"
                               << "/health"
                               << "https://api.example.com/health";
        // Three slashes at the end of the base and one at the start of the path must leave a
        // single slash between them.
        QTest::newRow("slashes") << "https://api.example.com///"
                                 << "/health"
                                 << "https://api.example.com/health";
        // The path is appended to the base, not resolved against it. By the usual URL rules a path
        // with a leading slash would replace "/qvn" and lose the prefix.
        QTest::newRow("prefix") << "https://api.example.com/qvn/"
                                << "/v1/x?a=1"
                                << "https://api.example.com/qvn/v1/x?a=1";
        // Plain http is accepted for this loopback address, whereas the same scheme with an
        // ordinary host is refused in the test below.
        QTest::newRow("loopback") << "http://127.0.0.1:8080/"
                                  << "/health"
                                  << "http://127.0.0.1:8080/health";
    }
    void addressJoinsBaseAndPathWithOneSlash()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(kitRequests::address(configAt(base), path).toString(), expected);
    }

    void unusableAddressesSendNothing_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::newRow("unset") << ""
                               << "/health";
        QTest::newRow("plain http") << "http://api.example.com"
                                    << "/auth/login";
        QTest::newRow("no host") << "https://"
                                 << "/health";
        // A raw space is refused rather than quietly encoded, so callers must encode their values
        // before joining them into a path.
        QTest::newRow("space in path") << "https://api.example.com"
                                       << "/a b";
    }
    void unusableAddressesSendNothing()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        ScriptedTransport transport;
        try {
            // Building and sending both sit inside the try, so the test holds whichever of the two
            // raises the error.
            const KitRequest request = kitRequests::jsonRequest(configAt(base), path, "POST", {}, u"t"_qs);
            kittest::finish(kitRequests::exchange(transport, request));
            QFAIL("the address was accepted");
        } catch (const QuillonKitError& error) {
            QVERIFY(error == QuillonKitError::invalidURL());
        }
        // The error alone would not show that nothing went out, so the transport's own record is
        // checked too.
        QVERIFY(transport.requests().isEmpty());
    }

    void jsonAndGetRequestsCarryTheirOwnHeaders()
    {
        const auto config = configAt(u"https://api.example.com"_qs);
        const KitRequest post = kitRequests::jsonRequest(config, u"/v1/x"_qs, "PUT", {}, u"tok"_qs);
        QCOMPARE(post.method, QByteArray("PUT"));
        // With nothing to send, the body is still a JSON object and not zero bytes.
        QCOMPARE(post.body, QByteArray("{}"));
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json"));
        // The two kinds mirror each other: a request with a body names its content type and no
        // Accept, while a GET names Accept and no content type.
        QVERIFY(post.header("Accept").isEmpty());
        QCOMPARE(post.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(post.timeout, std::chrono::milliseconds(60'000));

        const KitRequest get = kitRequests::getRequest(config, u"/v1/x"_qs, std::nullopt);
        QCOMPARE(get.method, QByteArray("GET"));
        QCOMPARE(get.header("Accept"), QByteArray("application/json"));
        QVERIFY(get.header("Content-Type").isEmpty());
        // Without a token the header is left out, so no bare "Bearer" is sent.
        QVERIFY(get.header("Authorization").isEmpty());
    }

    void anExtraHeaderReplacesTheBearer()
    {
        // The extra header is written in lower case on purpose: it must replace the bearer built
        // from the token, because header names do not depend on case.
        const KitRequest request = kitRequests::jsonRequest(
            configAt(u"https://api.example.com"_qs), u"/x"_qs, "POST", {}, u"tok"_qs,
            {{"authorization", "Basic x"}, {"X-Idempotency-Key", "k1"}});
        QCOMPARE(request.header("Authorization"), QByteArray("Basic x"));
        QCOMPARE(request.header("X-Idempotency-Key"), QByteArray("k1"));
        int authorisations = 0;
        // Walks the raw list, since a lookup by name gives back one value and would hide a second
        // Authorization header.
        for (const auto& header : request.headers)
            authorisations += header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
        QCOMPARE(authorisations, 1);
    }

    void statusesOutside2xxCarryCodeAndBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("404") << 404 << QByteArray("{\"error\":\"nope\"}") << u"{\"error\":\"nope\"}"_qs;
        QTest::newRow("500") << 500 << QByteArray("boom") << u"boom"_qs;
        // Bytes that are not UTF-8 give an empty text, but the status still reaches the caller.
        QTest::newRow("not utf-8") << 503 << QByteArray("\xff\xfe") << QString();
        // A redirect counts as a failure like any other status outside 2xx; it is not treated as
        // an answer. The next row tests the edge just below 200.
        QTest::newRow("301") << 301 << QByteArray() << QString();
        QTest::newRow("199") << 199 << QByteArray("x") << u"x"_qs;
    }
    void statusesOutside2xxCarryCodeAndBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        ScriptedTransport transport;
        transport.script(u"/x"_qs, {ScriptedStep{status, body}});
        const auto request = kitRequests::getRequest(configAt(u"https://api.example.com"_qs), u"/x"_qs, std::nullopt);
        const Answer answer = send(transport, request);
        QVERIFY(answer.error);
        QVERIFY(*answer.error == QuillonKitError::httpStatus(status, text));
    }

    // A refusal that echoes the bearer token does not carry it on into the error, its reports
    // and texts.
    void aRefusalDoesNotCarryTheBearerOn()
    {
        ScriptedTransport transport;
        transport.script(u"/x"_qs, {ScriptedStep{401, "{\"error\":\"bad token kit-tok-77\"}"}});
        const auto request = kitRequests::getRequest(configAt(u"https://api.example.com"_qs), u"/x"_qs,
                                                     u"kit-tok-77"_qs);
        const Answer answer = send(transport, request);
        QVERIFY(answer.error);
        // Only the token is masked, so the rest of the service's message remains readable for
        // whoever looks into the refusal.
        QVERIFY(*answer.error == QuillonKitError::httpStatus(401, u"{\"error\":\"bad token ***\"}"_qs));
    }

    void anEmptyAnswerSuitsOnlyTheEmptyResponse()
    {
        ScriptedTransport transport;
        transport.script(u"/x"_qs, {ScriptedStep{204, {}}});
        const auto request = kitRequests::getRequest(configAt(u"https://api.example.com"_qs), u"/x"_qs, std::nullopt);
        const Answer answer = send(transport, request);
        QVERIFY(!answer.error);
        // Needs no check around it: an exception here would fail the test. The same empty bytes
        // must be refused for a JSON object on the next line, so a missing answer is not mistaken
        // for an empty object.
        kitRequests::decodeAnswer<EmptyResponse>(answer.body);
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, kitRequests::decodeAnswer<QJsonObject>(answer.body));
    }

    void idsAndQueryValuesArePercentEncoded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "abc-1_2.3~"
                               << "abc-1_2.3~";
        // The slashes are encoded and the dots are not. The value thus stays a single segment, and
        // ".." cannot climb to another path.
        QTest::newRow("slash and dots") << "a/../b"
                                        << "a%2F..%2Fb";
        QTest::newRow("query marks") << "x?y=1&z#f"
                                     << "x%3Fy%3D1%26z%23f";
        // The percent sign is encoded too, as %25. Left as it was, it would be taken for the start
        // of an escape when the address is read.
        QTest::newRow("percent and space") << "50% off"
                                           << "50%25%20off";
        // Encoding works on the UTF-8 bytes, so this one character becomes two escapes.
        QTest::newRow("non-ascii") << "ü"
                                   << "%C3%BC";
    }
    void idsAndQueryValuesArePercentEncoded()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(kitPath::segment(value), encoded);
        const QString path = kitPath::withQuery(u"/v1/items"_qs, {{u"status"_qs, value}, {u"limit"_qs, u"5"_qs}});
        QCOMPARE(path, u"/v1/items?status="_qs + encoded + u"&limit=5"_qs);
        // The whole address keeps the value as one piece of its query.
        const QUrl url = kitRequests::address(configAt(u"https://api.example.com"_qs), path);
        // Decoding once must give back the original value. If the address encoded the percent
        // signs a second time, "50% off" would come back as "50%25%20off".
        QCOMPARE(QUrlQuery(url).queryItemValue(u"status"_qs, QUrl::FullyDecoded), value);
        // The path must end before the query, so a "?" or "#" inside the value has not moved the
        // boundary.
        QCOMPARE(url.path(), u"/v1/items"_qs);
    }
};

TAVRIN_TEST(KitRequestsTest)
#include "KitRequestsTest.moc"
