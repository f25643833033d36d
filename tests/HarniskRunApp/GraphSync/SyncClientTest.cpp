/*
 * Drives GraphSyncClient against a fake HTTP service and checks both directions: the request each
 * call sends and the outcome made of each answer. Most tests are table-driven: a slot ending in
 * _data fills rows, and QtTest runs the slot of the same name once for each row. Every run gets a
 * new fake service, so the recorded requests start empty. Order matters within a test: set the
 * answer, make the call, then look at the requests. Endless and late answers come from an HttpStub
 * local to that test, and a refused port shows that a connection was tried.
 */
#include "FakeSyncService.h"
#include "HarniskRunApp/GraphSync/GraphSyncClient.h"
#include "tests/support/HttpStub.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

#include <functional>
#include <limits>

using namespace tavrin;
using namespace tavrin::runapp;

namespace {

// One call; its error when it failed.
using Call = std::function<std::optional<GraphSyncClientError>(const GraphSyncClient&)>;

// Folds the outcomes of calls with different result types into one type, so that listProjects,
// upload and pull can share one Call column. The value itself is dropped; these rows ask only
// whether the answer decoded.
template <typename T>
std::optional<GraphSyncClientError> failure(const GraphSyncOutcome<T>& outcome)
{
    // The error is read only on the failed branch; a successful outcome gives nullopt.
    return outcome ? std::nullopt : std::optional(outcome.error());
}

// These records are also spliced into larger answers by concatenation, so each must stay a
// complete JSON object with its own braces. A broken one shows up as a decoding error in the rows
// that use it.
const QByteArray project = R"({"id":"p","name":"atlas","createdAt":"2025"})";
const QByteArray instance = R"({"id":"i","projectId":"p","name":"mac"})";
const QByteArray uploadAnswer = R"({"projectId":"p","instanceId":"i","accepted":1,"skipped":0})";
const QByteArray pullAnswer = R"({"projectId":"p","instanceId":"i","count":0,"changes":[]})";
const QByteArray ackAnswer = R"({"projectId":"p","instanceId":"i","ackSeq":5})";
const QByteArray stateAnswer = R"({"projectId":"p","instanceId":"i","latestSeq":1,"ackSeq":1,"backlog":0})";
// The local side gets by with a sequence alone, while the remote side carries digest, object count
// and table counts as well.
const QByteArray compareAnswer =
    R"({"projectId":"p","instanceId":"i","status":"in_sync","action":"noop","local":{"seq":1},
    "remote":{"seq":1,"digest":"d","objectCount":0,"tableCounts":{}}})";

// Bodies are compared as objects, so key order and line breaks do not matter. Text that does not
// parse, or whose top level is no object, gives an empty object, so an expected body has to be
// valid JSON for the comparison to tell anything.
QJsonObject object(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// What the client puts on the wire for each call, and what it makes of the answers.
class SyncClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row. The checks for
    // exactly one recorded request rest on that.
    void init() { m_service = std::make_unique<test::FakeSyncService>(); }
    // Runs after a failed row too, so no service outlives the row it was made for.
    void cleanup() { m_service.reset(); }

    // One row for each shape of request. The values of a row must be streamed in the order of the
    // columns below and with exactly their types, which is why the literals are wrapped in
    // QByteArray and the lambdas in Call.
    void callsOnTheWire_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("body"); // empty: none

        // Payload is an array holding one number, so the upload row also shows that a payload
        // travels as nested JSON ([1]) and not as text.
        const GraphSyncUploadChange change{1,
                                           u"t"_qs,
                                           u"k"_qs,
                                           GraphSyncOperation::insert,
                                           GraphSyncJsonValue::array({GraphSyncJsonValue::number(1)}),
                                           u"T"_qs};
        QTest::newRow("createProject") << Call([](const auto& c) { return failure(c.createProject(u"atlas"_qs)); })
                                       << QByteArray(R"({"project":)" + project + R"(,"token":"x"})")
                                       << QByteArray("POST") << QByteArray("/v1/projects") << QByteArray()
                                       << QByteArray(R"({"name":"atlas"})");
        QTest::newRow("listProjects") << Call([](const auto& c) { return failure(c.listProjects()); })
                                      << QByteArray(R"({"projects":[)" + project + "]}") << QByteArray("GET")
                                      << QByteArray("/v1/projects") << QByteArray() << QByteArray();
        // An empty platform leaves the key out of the body altogether; it is not sent as an empty
        // string.
        QTest::newRow("registerInstance with an empty platform")
            << Call([](const auto& c) { return failure(c.registerInstance(u"mac"_qs, QString())); })
            << QByteArray(R"({"instance":)" + instance + R"(,"reused":false})") << QByteArray("POST")
            << QByteArray("/v1/instances") << QByteArray() << QByteArray(R"({"name":"mac"})");
        QTest::newRow("registerInstance with a platform")
            << Call([](const auto& c) { return failure(c.registerInstance(u"mac"_qs, u"linux"_qs)); })
            << QByteArray(R"({"instance":)" + instance + R"(,"reused":true})") << QByteArray("POST")
            << QByteArray("/v1/instances") << QByteArray() << QByteArray(R"({"name":"mac","platform":"linux"})");
        // The answer has to carry latestSeq beside the list, even though the row looks at the
        // request only: without it the record does not decode and the call counts as failed.
        QTest::newRow("listInstances") << Call([](const auto& c) {
            return failure(c.listInstances());
        }) << QByteArray(R"({"projectId":"p","latestSeq":3,"instances":[)" + instance + "]}")
                                       << QByteArray("GET") << QByteArray("/v1/instances") << QByteArray()
                                       << QByteArray();
        // With baseSeq 7 and no version, the client writes 7 under both keys. The absent
        // idempotency key and tenant leave no key behind, but an empty list of changes is still
        // written as [].
        QTest::newRow("upload without a version: both fields carry baseSeq")
            << Call([](const auto& c) {
                   return failure(c.upload(u"i"_qs, 7, std::nullopt, std::nullopt, std::nullopt, {}));
               })
            << uploadAnswer << QByteArray("POST") << QByteArray("/v1/sync/upload") << QByteArray()
            << QByteArray(R"({"instanceId":"i","baseSeq":7,"baseVersion":7,"changes":[]})");
        // A given version wins over the sequence: 7 and 9 go in, and 9 goes out under both keys.
        // The tenant is present but empty and is kept as "", unlike an absent one. The change is
        // captured by copy because the call runs after this function has returned.
        QTest::newRow("upload with a version: both fields carry it")
            << Call(
                   [change](const auto& c) { return failure(c.upload(u"i"_qs, 7, 9, u"key"_qs, QString(), {change})); })
            << uploadAnswer << QByteArray("POST") << QByteArray("/v1/sync/upload") << QByteArray()
            << QByteArray(R"({"instanceId":"i","baseSeq":9,"baseVersion":9,"idempotencyKey":"key","tenantId":"",
                "changes":[{"clientSeq":1,"tableName":"t","rowKey":"k","operation":"insert","payload":[1],"changedAt":"T"}]})");
        // An absent version takes the value of since, so 3 appears twice. A false includeOwn and
        // an empty tenant are left out of the query, whereas the upload and ack bodies keep an
        // empty tenant.
        QTest::newRow("pull: four items")
            << Call([](const auto& c) { return failure(c.pull(u"i"_qs, 3, std::nullopt, 50, false, QString())); })
            << pullAnswer << QByteArray("GET") << QByteArray("/v1/sync/pull")
            << QByteArray("instanceId=i&since=3&sinceVersion=3&limit=50") << QByteArray();
        // The query is compared as text, so the order of the items counts. A negative since goes
        // out as it is, not clamped to 0, and a version given separately (4) stays apart from it.
        QTest::newRow("pull: six items in order")
            << Call([](const auto& c) { return failure(c.pull(u"i"_qs, -3, 4, 50, true, u"ten"_qs)); }) << pullAnswer
            << QByteArray("GET") << QByteArray("/v1/sync/pull")
            << QByteArray("instanceId=i&since=-3&sinceVersion=4&limit=50&includeOwn=true&tenantId=ten") << QByteArray();
        // Encoding works on UTF-8 bytes, so é becomes %C3%A9. A space must become %20 and a plus
        // %2B, because a form-style reader takes a bare + for a space. A bare & or = would split
        // the value into further items, and # would end the query.
        QTest::newRow("pull: names and values percent-encoded")
            << Call([](const auto& c) {
                   return failure(c.pull(QString::fromUtf16(u"a b&c=d+e/\u00E9#%"), 0, 0, 1, false, std::nullopt));
               })
            << pullAnswer << QByteArray("GET") << QByteArray("/v1/sync/pull")
            << QByteArray("instanceId=a%20b%26c%3Dd%2Be%2F%C3%A9%23%25&since=0&sinceVersion=0&limit=1") << QByteArray();
        // In a body, a tenant that is present but empty is written; in the query of pull and state
        // the same value is dropped.
        QTest::newRow("ack keeps an empty tenant")
            << Call([](const auto& c) { return failure(c.ack(u"i"_qs, 5, QString())); }) << ackAnswer
            << QByteArray("POST") << QByteArray("/v1/sync/ack") << QByteArray()
            << QByteArray(R"({"instanceId":"i","ackSeq":5,"tenantId":""})");
        QTest::newRow("state with digest and tenant")
            << Call([](const auto& c) { return failure(c.state(u"i"_qs, true, u"t"_qs)); }) << stateAnswer
            << QByteArray("GET") << QByteArray("/v1/sync/state")
            << QByteArray("instanceId=i&includeDigest=true&tenantId=t") << QByteArray();
        // Without the digest the item is missing, not sent as includeDigest=false.
        QTest::newRow("state alone") << Call([](const auto& c) { return failure(c.state(u"i"_qs, false, QString())); })
                                     << stateAnswer << QByteArray("GET") << QByteArray("/v1/sync/state")
                                     << QByteArray("instanceId=i") << QByteArray();
        // The version falls back to the local sequence here too, so 5 is written twice. A missing
        // digest or tenant leaves no key.
        QTest::newRow("compare without version or digest")
            << Call([](const auto& c) {
                   return failure(c.compare(u"i"_qs, 5, std::nullopt, std::nullopt, std::nullopt));
               })
            << compareAnswer << QByteArray("POST") << QByteArray("/v1/sync/compare") << QByteArray()
            << QByteArray(R"({"instanceId":"i","localSeq":5,"localVersion":5})");
        // With every argument given, sequence 5 and version 6 stay apart.
        QTest::newRow("compare with all")
            << Call([](const auto& c) { return failure(c.compare(u"i"_qs, 5, u"d"_qs, 6, u"t"_qs)); }) << compareAnswer
            << QByteArray("POST") << QByteArray("/v1/sync/compare") << QByteArray()
            << QByteArray(R"({"instanceId":"i","localSeq":5,"localVersion":6,"localDigest":"d","tenantId":"t"})");
    }
    // Answers with a body that suits the call, so any error comes from the client and not from the
    // fake, then checks the one request that arrived.
    void callsOnTheWire()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        m_service->answerWith(200, answer);
        const GraphSyncClient client(m_service->url(), GraphSyncAuthentication::nothing());
        const std::optional<GraphSyncClientError> error = call(client);
        // The message may be evaluated even when the check holds, so it must not reach into an
        // empty optional.
        QVERIFY2(!error, error ? qPrintable(error->description()) : "");
        // Kept in a local because the reference taken below points into it; a reference into the
        // temporary would dangle.
        const auto requests = m_service->requests();
        // Comes before front(), which must not be called on an empty list: a failed QCOMPARE
        // leaves the test at once.
        QCOMPARE(requests.size(), size_t(1));
        const test::FakeSyncService::Request& request = requests.front();
        // QTEST compares with the named column of the current row, so these three need no fetch of
        // their own.
        QTEST(request.method, "method");
        QTEST(request.path, "path");
        QTEST(request.query, "query");
        // The accept and cache headers are expected on every call, POST as well as GET.
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("cache-control"), QByteArray("no-cache, no-store, max-age=0"));
        QCOMPARE(request.headers.value("pragma"), QByteArray("no-cache"));
        // Without authentication neither credential header may appear, not even with an empty
        // value.
        QVERIFY(!request.headers.contains("authorization") && !request.headers.contains("x-admin-token"));
        // A content type goes with a body and only with one: GET rows have neither.
        QCOMPARE(request.headers.contains("content-type"), !body.isEmpty());
        if (!body.isEmpty()) {
            QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
            QCOMPARE(object(request.body), object(body));
        } else {
            QVERIFY(request.body.isEmpty());
        }
    }

    // The two kinds of token travel differently: an admin token goes bare in a header of its own,
    // a project token goes in the standard header behind "Bearer ".
    void credentials_data()
    {
        QTest::addColumn<GraphSyncAuthentication>("authentication");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("admin") << GraphSyncAuthentication::admin(u"s3"_qs) << QByteArray("x-admin-token")
                               << QByteArray("s3");
        QTest::newRow("project") << GraphSyncAuthentication::project(u"s3"_qs) << QByteArray("authorization")
                                 << QByteArray("Bearer s3");
    }
    void credentials()
    {
        QFETCH(GraphSyncAuthentication, authentication);
        QFETCH(QByteArray, header);
        m_service->answerWith(200, R"({"projects":[]})");
        QVERIFY(GraphSyncClient(m_service->url(), authentication).listProjects());
        const auto requests = m_service->requests();
        QCOMPARE(requests.size(), size_t(1));
        QTEST(requests.front().headers.value(header), "value");
        // The two booleans add up as integers, so 1 means exactly one credential header was sent.
        // Together with the value check above, this rules out a token going out under both names.
        QCOMPARE(
            requests.front().headers.contains("authorization") + requests.front().headers.contains("x-admin-token"), 1);
    }

    // A token never travels in the clear to another machine; nothing is sent.
    void tokensOnlyOverHttpsOrLoopback()
    {
        for (const auto& authentication :
             {GraphSyncAuthentication::admin(u"s3"_qs), GraphSyncAuthentication::project(u"s3"_qs)}) {
            // Names under .invalid never resolve, so a client that did try to send would fail as
            // transport. The kind insecureBase therefore shows that the refusal came before any
            // connection.
            const auto outcome =
                GraphSyncClient(QUrl(u"http://sync.example.invalid/"_qs), authentication).listProjects();
            QVERIFY(!outcome);
            QCOMPARE(outcome.error().kind, GraphSyncClientError::Kind::insecureBase);
        }
        // This machine over plain http is let through (and refused by the port).
        const test::RefusedPort refused;
        // Port 0 would mean that no port was found, and the next check would prove nothing.
        QVERIFY(refused.port());
        // Nothing answers on this port, so the expected error is transport: it shows that the
        // client got past the check for plain http and tried to connect. The insecureBase kind
        // here would mean loopback was refused.
        const auto local = GraphSyncClient(QUrl(u"http://localhost:%1/"_qs.arg(refused.port())),
                                           GraphSyncAuthentication::admin(u"s3"_qs))
                               .listProjects();
        QVERIFY(!local);
        QCOMPARE(local.error().kind, GraphSyncClientError::Kind::transport);
    }

    // An answer that never ends is refused at the cap as a failure of the way, not read whole
    // nor taken for a document that does not parse; one that does not come in time says so. The
    // cap's rows have a deadline far past the time the cap takes, so that a busy machine still
    // meets the cap first.
    void anEndlessAnswerIsRefused_data()
    {
        // The deadline is in milliseconds. Both ways of failing have the same error kind, so the
        // message column is what tells the size cap from the timeout.
        QTest::addColumn<test::StubReply>("reply");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QString>("message");
        const QString tooLarge = u"The answer is larger than 32 MiB and was not read."_qs;
        QTest::newRow("200") << test::flowing(200, test::StubReply::Flow::endless) << 120000 << tooLarge;
        // The cap holds for an error status as well: the body of a 500 is not read without bound
        // to find its error text, and the failure is reported as transport, not http.
        QTest::newRow("500") << test::flowing(500, test::StubReply::Flow::endless) << 120000 << tooLarge;
        QTest::newRow("no answer in time")
            << test::StubReply{200, "{}", {}, 60000} << 1500 << u"The sync request timed out"_qs;
        // Bytes that keep coming do not push the deadline back. It bounds the whole call, so an
        // answer that trickles past 1500 ms fails like one that never starts.
        QTest::newRow("a drip past the deadline")
            << test::flowing(200, test::StubReply::Flow::trickle, QByteArray(40, ' '), -1, 200) << 1500
            << u"The sync request timed out"_qs;
    }
    void anEndlessAnswerIsRefused()
    {
        QFETCH(test::StubReply, reply);
        QFETCH(int, deadline);
        QFETCH(QString, message);
        // The stub must have its route before the call and must live until the call has returned,
        // so it is a local declared ahead of the client.
        test::HttpStub server;
        server.route("/v1/projects", reply);
        const auto outcome = GraphSyncClient(QUrl(u"http://127.0.0.1:%1/"_qs.arg(server.port())),
                                             GraphSyncAuthentication::nothing(), {},
                                             std::chrono::milliseconds(deadline))
                                 .listProjects();
        QVERIFY(!outcome);
        QCOMPARE(outcome.error().kind, GraphSyncClientError::Kind::transport);
        QCOMPARE(outcome.error().message, message);
    }

    // Status decides first: 200 to 299 is decoded, and the other statuses here become http errors
    // whatever their body holds. The text of an http error is taken from the body in steps: a
    // non-empty "error" string, else the body as text, else a fixed phrase.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind"); // -1: success
        QTest::addColumn<QString>("description");
        // The kinds are stored as int so that -1 can stand for success in the same column.
        const int http = int(GraphSyncClientError::Kind::http);
        const int decoding = int(GraphSyncClientError::Kind::decoding);
        QTest::newRow("200") << 200 << QByteArray(R"({"projects":[]})") << -1 << QString();
        // The upper end of the success range; the next row, 300, carries the same body and fails.
        QTest::newRow("299") << 299 << QByteArray(R"({"projects":[]})") << -1 << QString();
        QTest::newRow("300 is not followed")
            << 300 << QByteArray(R"({"projects":[]})") << http << uR"(Sync server error (300): {"projects":[]})"_qs;
        QTest::newRow("404 without body")
            << 404 << QByteArray() << http << u"Sync server error (404): No error body"_qs;
        QTest::newRow("500 with an error text")
            << 500 << QByteArray(R"({"error":"boom"})") << http << u"Sync server error (500): boom"_qs;
        // An empty error text would leave the reader with nothing, so the whole body is shown
        // instead. The next row does the same for an error that is a number.
        QTest::newRow("500 with an empty error")
            << 500 << QByteArray(R"({"error":""})") << http << uR"(Sync server error (500): {"error":""})"_qs;
        QTest::newRow("500 with an error that is no text")
            << 500 << QByteArray(R"({"error":3})") << http << uR"(Sync server error (500): {"error":3})"_qs;
        QTest::newRow("500 with plain text")
            << 500 << QByteArray("down") << http << u"Sync server error (500): down"_qs;
        // These bytes are not valid UTF-8, so the raw body cannot be shown and the fixed phrase
        // takes its place. A body of no bytes gets a different phrase, "No error body".
        QTest::newRow("500 with bytes that are no text")
            << 500 << QByteArray("\xFF\xFE\x80") << http << u"Sync server error (500): Unknown server error"_qs;
        // An empty description means that the text is not compared. For decoding errors only the
        // kind is fixed here.
        QTest::newRow("200 with an empty body") << 200 << QByteArray() << decoding << QString();
        QTest::newRow("200 with a malformed body") << 200 << QByteArray("{\"projects\":") << decoding << QString();
        QTest::newRow("200 with the wrong record") << 200 << QByteArray(R"({"projects":{}})") << decoding << QString();
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, description);
        m_service->answerWith(status, body);
        const GraphSyncClient client(m_service->url(), GraphSyncAuthentication::nothing());
        const auto outcome = client.listProjects();
        // Compared with ok() before error() is touched, since there is an error to read only after
        // a failure.
        QCOMPARE(outcome.ok(), kind < 0);
        if (kind < 0)
            return;
        QCOMPARE(int(outcome.error().kind), kind);
        if (!description.isEmpty())
            QCOMPARE(outcome.error().description(), description);
        // The status code is checked for http errors only; a decoding error comes from a 200 and
        // nothing is asked of its code.
        if (kind == int(GraphSyncClientError::Kind::http))
            QCOMPARE(outcome.error().statusCode, qint64(status));
        // The client stays usable.
        m_service->answerWith(200, R"({"projects":[]})");
        QVERIFY(client.listProjects());
    }

    // A redirect, even to the same server, is the answer: the token never goes on to its Location.
    void aRedirectIsNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("301") << 301;
        QTest::newRow("302") << 302;
        QTest::newRow("303") << 303;
        QTest::newRow("307") << 307;
        QTest::newRow("308") << 308;
    }
    void aRedirectIsNotFollowed()
    {
        QFETCH(int, status);
        // The Location leads back to this same service, so a followed redirect would be recorded
        // as a second request. The body would decode as an empty project list, so only the status
        // can make the call fail.
        m_service->answerWith(status, R"({"projects":[]})", m_service->url(u"/elsewhere/v1/projects"_qs).toEncoded());
        const auto outcome =
            GraphSyncClient(m_service->url(), GraphSyncAuthentication::project(u"s3"_qs)).listProjects();
        QVERIFY(!outcome);
        QCOMPARE(outcome.error().kind, GraphSyncClientError::Kind::http);
        QCOMPARE(outcome.error().statusCode, qint64(status));
        const auto requests = m_service->requests();
        // One request at the original path shows that neither the call nor its token went on to
        // /elsewhere.
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests.front().path, QByteArray("/v1/projects"));
    }

    // Both spellings of the base must give the same path. Plain URL resolution would drop "api"
    // from /sync/api, and the leading slash of /v1/projects would drop the whole prefix.
    void basePathPrefixIsKept_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("without a closing slash") << u"/sync/api"_qs;
        QTest::newRow("with a closing slash") << u"/sync/api/"_qs;
    }
    void basePathPrefixIsKept()
    {
        QFETCH(QString, base);
        m_service->answerWith(200, R"({"projects":[]})");
        QVERIFY(GraphSyncClient(m_service->url(base), GraphSyncAuthentication::nothing()).listProjects());
        QCOMPARE(m_service->requests().front().path, QByteArray("/sync/api/v1/projects"));
    }

    // Two failures that must be found while the request is being built, each with its own
    // description.
    void failuresBeforeSending()
    {
        // JSON has no form for NaN, so a payload holding one cannot be written.
        const GraphSyncUploadChange bad{1,
                                        u"t"_qs,
                                        u"k"_qs,
                                        GraphSyncOperation::insert,
                                        GraphSyncJsonValue::number(std::numeric_limits<double>::quiet_NaN()),
                                        {}};
        const GraphSyncClient client(m_service->url(), GraphSyncAuthentication::nothing());
        const auto upload = client.upload(u"i"_qs, 1, std::nullopt, std::nullopt, std::nullopt, {bad});
        QVERIFY(!upload);
        QCOMPARE(upload.error().kind, GraphSyncClientError::Kind::requestEncodingFailed);
        QCOMPARE(upload.error().description(), u"Failed to encode sync request payload"_qs);
        // The text has no scheme or host to send to. The description names the path of the call,
        // not the base that was given.
        const auto invalid = GraphSyncClient(QUrl(u"not a url"_qs), GraphSyncAuthentication::nothing())
                                 .pull(u"i"_qs, 0, 0, 1, false, {});
        QVERIFY(!invalid);
        QCOMPARE(invalid.error().description(), u"Invalid sync URL path: /v1/sync/pull"_qs);
        // Covers the upload, whose client does point at this service: the bad change stopped the
        // whole request.
        QVERIFY(m_service->requests().empty());
    }

private:
    // Created in init and dropped in cleanup, so it is set only while a test runs.
    std::unique_ptr<test::FakeSyncService> m_service;
};

// The class with Q_OBJECT is declared in a source file, so the generated moc file has to be
// included after it; without that the class has no meta-object code and does not link.
TAVRIN_TEST(SyncClientTest)

#include "SyncClientTest.moc"
