// The calls with the token held now, made without a kit: the token each request carries is the
// one held when it is sent, and a refusal is thrown, never answered by a second request.

#include "QuillonKit/HeldTokenCalls.h"
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

using Call = std::function<QCoro::Task<QByteArray>(HeldTokenCalls&)>;

// The constructor fills config after calls has been built from it, and the tests set token later
// still, so the expected addresses and tokens come out right only if calls reads both from the rig
// at the time of a send.
struct CallsRig {
    CallsRig()
    {
        config.projectId = QStringLiteral("proj-1");
        config.apiBaseURL = QUrl(QStringLiteral("http://127.0.0.1:9"));
    }
    QuillonKitConfig config;
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // Declared before calls, which is built from it: members are initialised in the order they are
    // declared. Empty means no token is held.
    std::optional<QString> token;
    HeldTokenCalls calls{config, transport, token};
};

} // namespace

// QFETCH and addColumn carry a Call inside a QVariant, which needs its type declared to the
// meta-type system, and this macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Call)

class HeldTokenCallsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachCallCarriesTheTokenHeldWhenItIsSent_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("post") << Call([](HeldTokenCalls& c) {
            return c.postJSON(u"/v1/x"_qs, {{u"a"_qs, 1}});
        }) << QByteArray("POST")
                              << QByteArray(R"({"a":1})");
        QTest::newRow("put") << Call([](HeldTokenCalls& c) {
            return c.send(u"/v1/x"_qs, "PUT", {{u"b"_qs, 2}});
        }) << QByteArray("PUT")
                             << QByteArray(R"({"b":2})");
        // The empty body marks a request whose body is not compared.
        QTest::newRow("get") << Call([](HeldTokenCalls& c) { return c.get(u"/v1/x"_qs); }) << QByteArray("GET")
                             << QByteArray();
    }
    void eachCallCarriesTheTokenHeldWhenItIsSent()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        CallsRig rig;
        // One scripted step serves the three sends that follow.
        rig.transport->script(u"/v1/x"_qs, {ScriptedStep{200, R"({"ok":true})"}});
        QCOMPARE(finish(call(rig.calls)), QByteArray(R"({"ok":true})"));
        rig.token = u"first"_qs;
        finish(call(rig.calls));
        rig.token = u"second"_qs;
        finish(call(rig.calls));

        const auto sent = rig.transport->requestsTo(u"/v1/x"_qs);
        QCOMPARE(sent.size(), 3);
        // Without a token the header is left out, not sent as a bare "Bearer". The next two sends
        // follow the changes from "first" to "second" on the same calls object.
        QVERIFY(sent.at(0).header("Authorization").isEmpty());
        QCOMPARE(sent.at(1).header("Authorization"), QByteArray("Bearer first"));
        QCOMPARE(sent.at(2).header("Authorization"), QByteArray("Bearer second"));
        for (const KitRequest& request : sent) {
            QCOMPARE(request.method, method);
            QCOMPARE(request.url.toString(), u"http://127.0.0.1:9/v1/x"_qs);
            // Compared as parsed JSON, so spacing and member order don't matter.
            if (!body.isEmpty())
                QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(body));
        }
    }

    void aRefusalIsThrownWithoutASecondRequest_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
        QTest::newRow("500") << 500;
    }
    void aRefusalIsThrownWithoutASecondRequest()
    {
        QFETCH(int, status);
        CallsRig rig;
        rig.token = u"tok"_qs;
        // The 200 is bait: a repeated request would take it and return normally, reaching QFAIL.
        // With one request the first step's status is thrown.
        rig.transport->script(u"/v1/x"_qs, {ScriptedStep{status, R"({"error":"no"})"}, ScriptedStep{200, "{}"}});
        try {
            finish(rig.calls.postJSON(u"/v1/x"_qs, {}));
            QFAIL("a refusal was answered");
        } catch (const QuillonKitError& error) {
            QCOMPARE(error.statusCode(), status);
        }
        QCOMPARE(rig.transport->requestsTo(u"/v1/x"_qs).size(), 1);
    }

    void decodedCallsAnswerTheDecodedBody()
    {
        CallsRig rig;
        rig.transport->script(u"/v1/n"_qs, {ScriptedStep{200, "[1,2,3]"}});
        QCOMPARE(finish(rig.calls.getDecoded<std::vector<qint64>>(u"/v1/n"_qs)), (std::vector<qint64>{1, 2, 3}));
        // The same scripted array answers this second request, so index 1 below is the POST.
        QCOMPARE(finish(rig.calls.postDecoded<std::vector<qint64>>(u"/v1/n"_qs, {})), (std::vector<qint64>{1, 2, 3}));
        QCOMPARE(rig.transport->requestsTo(u"/v1/n"_qs).at(1).method, QByteArray("POST"));
    }
};

TAVRIN_TEST(HeldTokenCallsTest)
#include "HeldTokenCallsTest.moc"
