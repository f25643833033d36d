#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/RecordDecodes.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray fileAnswer = "{\"id\":\"f1\",\"fileName\":\"faq.md\",\"content\":\"Ask us.\",\"byteLength\":7,"
                              "\"createdAt\":\"c\",\"updatedAt\":\"u\"}";
const QByteArray questionAnswer =
    "{\"answer\":\"Yes.\",\"projectId\":\"proj-1\",\"citations\":[{\"chunkId\":\"k1\","
    "\"content\":\"Ask us.\",\"distance\":0.25,\"fileName\":\"faq.md\",\"fileId\":\"f1\"}]}";

// The knowledge-base call a table row names; its answer is dropped, the row is about the request.
QCoro::Task<> knowledgeCall(QuillonKit& kit, QString name)
{
    if (name == u"list") {
        auto call = kit.tasks().listKnowledgeFiles(std::nullopt);
        co_await call;
    } else if (name == u"list of another project") {
        auto call = kit.tasks().listKnowledgeFiles(u"p/2"_qs);
        co_await call;
    } else if (name == u"file") {
        auto call = kit.tasks().getKnowledgeFile(u"f 1/../x"_qs, std::nullopt);
        co_await call;
    } else if (name == u"empty question") {
        auto call = kit.tasks().askKnowledgeBase(QString(), std::nullopt);
        co_await call;
    } else {
        auto call = kit.tasks().askKnowledgeBase(u"  Does it sync?\n"_qs, u"p-3"_qs);
        co_await call;
    }
}

} // namespace

class KnowledgeBaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachCallAsksItsProjectsKnowledgeBase_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("body"); // empty: a read without a body
        QTest::newRow("list") << u"list"_qs << QByteArray("GET")
                              << QByteArray("/v1/testers/me/projects/proj-1/knowledge-base") << QByteArray("[]")
                              << QByteArray();
        QTest::newRow("list of another project")
            << u"list of another project"_qs << QByteArray("GET")
            << QByteArray("/v1/testers/me/projects/p%2F2/knowledge-base") << QByteArray("[]") << QByteArray();
        QTest::newRow("file") << u"file"_qs << QByteArray("GET")
                              << QByteArray("/v1/testers/me/projects/proj-1/knowledge-base/f%201%2F..%2Fx")
                              << fileAnswer << QByteArray();
        QTest::newRow("empty question") << u"empty question"_qs << QByteArray("POST")
                                        << QByteArray("/v1/testers/me/projects/proj-1/knowledge-base/query")
                                        << questionAnswer << QByteArray("{\"question\":\"\"}");
        QTest::newRow("question") << u"question"_qs << QByteArray("POST")
                                  << QByteArray("/v1/testers/me/projects/p-3/knowledge-base/query") << questionAnswer
                                  << QByteArray("{\"question\":\"  Does it sync?\\n\"}");
    }
    void eachCallAsksItsProjectsKnowledgeBase()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, body);
        ServiceKit kit;
        kit.service.answer(path, {answered(answer)});
        kit.kit.onKit([k = kit.kit.kit, call]() -> QCoro::Task<> {
            auto running = knowledgeCall(*k, call);
            co_await running;
        });
        const auto sent = kit.service.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).method, method);
        QCOMPARE(sent.at(0).headers.value("authorization"), QByteArray("Bearer tok"));
        if (body.isEmpty())
            QVERIFY(sent.at(0).body.isEmpty());
        else
            QCOMPARE(sentBody(sent.at(0)), QJsonDocument::fromJson(body).object());
    }

    void answersDecodeStrictly_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("file without description") << u"file"_qs << fileAnswer << true;
        QTest::newRow("file without updatedAt")
            << u"file"_qs << QByteArray(fileAnswer).replace(",\"updatedAt\":\"u\"", "") << false;
        QTest::newRow("file without content")
            << u"file"_qs << QByteArray(fileAnswer).replace("\"content\":\"Ask us.\",", "") << false;
        QTest::newRow("summary without content")
            << u"summary"_qs << QByteArray(fileAnswer).replace("\"content\":\"Ask us.\",", "") << true;
        QTest::newRow("summary with a text size")
            << u"summary"_qs << QByteArray(fileAnswer).replace("\"byteLength\":7", "\"byteLength\":\"7\"") << false;
        QTest::newRow("answer without model") << u"answer"_qs << questionAnswer << true;
        QTest::newRow("citation without distance")
            << u"answer"_qs << QByteArray(questionAnswer).replace("\"distance\":0.25,", "") << false;
        QTest::newRow("answer without citations")
            << u"answer"_qs << QByteArray("{\"answer\":\"Yes.\",\"projectId\":\"p\"}") << false;
    }
    void answersDecodeStrictly()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        const bool decoded = record == u"file" ? kittest::decodes<KnowledgeFile>(json)
            : record == u"summary"             ? kittest::decodes<KnowledgeFileSummary>(json)
                                               : kittest::decodes<KnowledgeBaseAnswer>(json);
        QCOMPARE(decoded, decodes);
    }

    void anAnswerKeepsItsCitationsInOrder()
    {
        const KnowledgeBaseAnswer answer = KnowledgeBaseAnswer::fromJson(tavrin::json::parseValue(
            "{\"answer\":\"a\",\"projectId\":\"p\",\"model\":\"m\",\"citations\":["
            "{\"chunkId\":\"k2\",\"content\":\"x\",\"distance\":1,\"fileName\":\"b.md\",\"fileId\":\"f2\"},"
            "{\"chunkId\":\"k1\",\"content\":\"y\",\"distance\":0.5,\"fileName\":\"a.md\",\"fileId\":\"f1\"}]}"));
        QCOMPARE(answer.model, std::optional<QString>(u"m"_qs));
        QCOMPARE(answer.citations.size(), std::size_t(2));
        QCOMPARE(answer.citations.at(0).chunkId, u"k2"_qs);
        QCOMPARE(answer.citations.at(1).distance, 0.5);
    }

    void aRefusalIsThrownWithoutRenewal()
    {
        ServiceKit kit;
        const QByteArray path = "/v1/testers/me/projects/proj-1/knowledge-base";
        kit.service.answer(path, {StubReply{401, "expired", {}, 0}});
        const qsizetype signInsBefore = kit.service.requestsTo("/auth/tester/anonymous").size();
        try {
            kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<> {
                auto running = knowledgeCall(*k, u"list"_qs);
                co_await running;
            });
            QFAIL("a 401 is thrown");
        } catch (const QuillonKitError& error) {
            QCOMPARE(error.statusCode(), 401);
            QCOMPARE(error.body(), u"expired"_qs);
        }
        QCOMPARE(kit.service.requestsTo(path).size(), 1);
        QCOMPARE(kit.service.requestsTo("/auth/tester/anonymous").size(), signInsBefore);
    }

    void aCallBeforeSignInGoesOutWithoutWaiting()
    {
        FakeTesterService service;
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // The start-up sign-in answers late; a call that waited for it would carry its token.
        service.answer("/auth/tester/anonymous", {StubReply{200, signInAnswer(u"fresh"_qs), {}, 500}});
        service.answer("/v1/testers/sessions", {answered(sessionAnswer(u"s-1"_qs))});
        const QByteArray path = "/v1/testers/me/projects/proj-1/knowledge-base";
        service.answer(path, {answered("[]")});
        kit.start(false);
        kit.onKit([k = kit.kit]() -> QCoro::Task<> {
            auto running = knowledgeCall(*k, u"list"_qs);
            co_await running;
        });
        const auto sent = service.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent.at(0).headers.contains("authorization"));
    }
};

TAVRIN_TEST(KnowledgeBaseTest)
#include "KnowledgeBaseTest.moc"
