/*
 * Checks how the kit posts a live note and opens a live link, against a fake service that gives
 * scripted answers and records the requests it gets. The answers have to be in place before the
 * call, which goes through postNote or openLink; after that a test reads the recorded requests
 * back. Both helpers return once the call is over and let its exception through, so a refusal can
 * be caught on the spot. Qt Test runs the function ending in _data first, then the test of the
 * same name once for each row.
 */
#include "QuillonKit/QuillonKitError.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray livePath = "/v1/testers/me/live";
const QByteArray notesPath = "/v1/testers/me/live/notes";
const QByteArray liveMintPath = "/auth/tester/anonymous";

void postNote(KitFixture& kit, const QByteArray& snapshot, const std::optional<QString>& screenshot)
{
    // The lambda copies snapshot and screenshot, so the coroutine does not lean on the caller's
    // references while it is suspended. The copies live in the lambda and not in the coroutine's
    // own frame, so the lambda has to last until the task is done.
    kit.onKit([k = kit.kit, snapshot, screenshot]() -> QCoro::Task<> {
        auto note = k->tasks().sendLiveNote(u"the total is wrong"_qs, snapshot, screenshot);
        co_await note;
    });
}

// The address the task returns comes back through onKit as a plain QUrl, and a failure comes back
// as the exception that was thrown, which the tests below tell apart by type.
QUrl openLink(ServiceKit& kit)
{
    return kit.kit.onKit([k = kit.kit.kit]() -> QCoro::Task<QUrl> {
        auto open = k->tasks().openLiveLink();
        co_return co_await open;
    });
}

} // namespace

class LiveLinkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A snapshot goes through only as a JSON object: [1,2], 42 and the cut-off {"screen": all turn
    // into {}, and the note is still sent. For the screenshot, std::nullopt leaves the key out,
    // while an empty string is sent as "screenshot":"".
    void aNoteCarriesItsSnapshotOnlyWhenItIsAnObject_data()
    {
        QTest::addColumn<QByteArray>("snapshot");
        QTest::addColumn<std::optional<QString>>("screenshot");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("object") << QByteArray(R"({"screen":"Cart","nodes":[1,2]})") << std::optional<QString>()
                                << QByteArray(R"({"project_id":"proj-1","text":"the total is wrong",
                                                 "snapshot":{"screen":"Cart","nodes":[1,2]}})");
        QTest::newRow("array") << QByteArray("[1,2]") << std::optional<QString>()
                               << QByteArray(R"({"project_id":"proj-1","text":"the total is wrong","snapshot":{}})");
        QTest::newRow("number") << QByteArray("42") << std::optional<QString>()
                                << QByteArray(R"({"project_id":"proj-1","text":"the total is wrong","snapshot":{}})");
        QTest::newRow("not json") << QByteArray("{\"screen\":") << std::optional<QString>(u"iVBO"_qs)
                                  << QByteArray(R"({"project_id":"proj-1","text":"the total is wrong","snapshot":{},
                                                   "screenshot":"iVBO"})");
        QTest::newRow("empty screenshot")
            << QByteArray("{}") << std::optional<QString>(QString())
            << QByteArray(R"({"project_id":"proj-1","text":"the total is wrong","snapshot":{},"screenshot":""})");
    }
    void aNoteCarriesItsSnapshotOnlyWhenItIsAnObject()
    {
        QFETCH(QByteArray, snapshot);
        QFETCH(std::optional<QString>, screenshot);
        QFETCH(QByteArray, body);
        ServiceKit kit;
        // This answer is not JSON, so the test also holds that a posted note succeeds without its
        // reply being parsed.
        kit.service.answer(notesPath, {answered("not read")});
        postNote(kit.kit, snapshot, screenshot);
        const auto sent = kit.service.requestsTo(notesPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).method, QByteArray("POST"));
        QCOMPARE(sent.at(0).headers.value("authorization"), QByteArray("Bearer tok"));
        // Both sides are compared as objects, so key order and the line breaks in a row's literal
        // do not matter.
        QCOMPARE(sentBody(sent.at(0)), QJsonDocument::fromJson(body).object());
    }

    // Each entry in statuses answers one post, and the test expects exactly that many posts. 401
    // then 200 takes two posts and one sign-in; a second 401 is thrown without another sign-in; a
    // sign-in that answers 400 means no second post. 403 and 500 are thrown at once, with no
    // sign-in.
    void aRefusedNoteRenewsOnlyAfter401AndOnlyOnce_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<int>("signInStatus");
        QTest::addColumn<int>("thrown"); // 0: posted
        QTest::addColumn<int>("signIns");
        QTest::newRow("renewed") << QList<int>{401, 200} << 200 << 0 << 1;
        QTest::newRow("refused twice") << QList<int>{401, 401} << 200 << 401 << 1;
        QTest::newRow("renewal refused") << QList<int>{401} << 400 << 401 << 1;
        QTest::newRow("forbidden") << QList<int>{403} << 200 << 403 << 0;
        QTest::newRow("server error") << QList<int>{500} << 200 << 500 << 0;
    }
    void aRefusedNoteRenewsOnlyAfter401AndOnlyOnce()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, signInStatus);
        QFETCH(int, thrown);
        QFETCH(int, signIns);
        ServiceKit kit;
        std::vector<StubReply> replies;
        for (const int status : statuses)
            replies.push_back(StubReply{status, status == 200 ? "{}" : R"({"error":"phone_required"})", {}, 0});
        kit.service.answer(notesPath, replies);
        kit.service.answer(liveMintPath,
                           {StubReply{signInStatus, signInStatus == 200 ? signInAnswer(u"tok2"_qs) : "no", {}, 0}});
        // Counted before the note goes out, so that sign-ins made while the kit was set up stay
        // out of the difference checked at the end.
        const qsizetype signInsBefore = kit.service.requestsTo(liveMintPath).size();
        try {
            postNote(kit.kit, "{}", std::nullopt);
            // Reached only when nothing was thrown, so a row that expects 401 fails here if the
            // note goes through.
            QCOMPARE(thrown, 0);
        } catch (const QuillonKitError& error) {
            QCOMPARE(int(error.statusCode()), thrown);
            // In the "renewal refused" row the sign-in answers "no", so this shows that the error
            // carries the note's refusal and not the sign-in's.
            QCOMPARE(error.body(), QStringLiteral(R"({"error":"phone_required"})"));
        }
        const auto sent = kit.service.requestsTo(notesPath);
        QCOMPARE(sent.size(), statuses.size());
        if (sent.size() > 1)
            QCOMPARE(sent.last().headers.value("authorization"), QByteArray("Bearer tok2"));
        QCOMPARE(kit.service.requestsTo(liveMintPath).size() - signInsBefore, signIns);
    }

    void aNoteBeforeSignInWaitsForItsOutcome_data()
    {
        QTest::addColumn<int>("signInStatus");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("signed in") << 200 << QByteArray("Bearer fresh");
        QTest::newRow("sign-in refused") << 400 << QByteArray();
    }
    void aNoteBeforeSignInWaitsForItsOutcome()
    {
        QFETCH(int, signInStatus);
        QFETCH(QByteArray, authorization);
        // The kit needs the service's base address, so the service is built first and, as a local,
        // destroyed last.
        FakeTesterService service;
        KitFixture kit(std::make_shared<URLSessionTransport>(), service.baseUrl());
        // No stored token: the start-up sign-in mints one, and answers late.
        service.answer(liveMintPath,
                       {StubReply{signInStatus, signInStatus == 200 ? signInAnswer(u"fresh"_qs) : "no", {}, 300}});
        service.answer("/v1/testers/sessions", {answered(sessionAnswer(u"s-1"_qs))});
        service.answer(notesPath, {answered("{}")});
        kit.start(false);
        postNote(kit, "{}", std::nullopt);
        const auto sent = service.requestsTo(notesPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).headers.value("authorization"), authorization);
        // value() is empty both for a missing header and for an empty one, so contains() is needed
        // to show that after a refused sign-in the note carries no authorization header at all.
        QCOMPARE(sent.at(0).headers.contains("authorization"), !authorization.isEmpty());
    }

    void theLinkOpensOnlyOnAnEncryptedSocket_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("opened"); // empty: refused as no usable address
        QTest::newRow("wss") << QByteArray("{\"wsUrl\":\"wss://live.example.com/s/1?t=a\"}")
                             << u"wss://live.example.com/s/1?t=a"_qs;
        QTest::newRow("ws to loopback") << QByteArray("{\"wsUrl\":\"ws://127.0.0.1:7/s\"}") << u"ws://127.0.0.1:7/s"_qs;
        QTest::newRow("ws to a remote host") << QByteArray("{\"wsUrl\":\"ws://live.example.com/s\"}") << QString();
        QTest::newRow("https") << QByteArray("{\"wsUrl\":\"https://live.example.com/s\"}") << QString();
        QTest::newRow("not an address") << QByteArray("{\"wsUrl\":\"wss://exa mple.com/%zz\"}") << QString();
        QTest::newRow("empty") << QByteArray("{\"wsUrl\":\"\"}") << QString();
    }
    void theLinkOpensOnlyOnAnEncryptedSocket()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, opened);
        ServiceKit kit;
        kit.service.answer(livePath, {answered(answer)});
        try {
            QCOMPARE(openLink(kit), QUrl(opened));
            // QUrl(opened) is empty in a refused row and would equal an empty address returned by
            // openLink, so this line makes sure such a row passes only by throwing.
            QVERIFY(!opened.isEmpty());
        } catch (const QuillonKitError& error) {
            QVERIFY2(opened.isEmpty(), error.what());
            QCOMPARE(error.kind(), QuillonKitError::Kind::invalidURL);
        }
        // Checked for refused rows too: the address is judged after the one request has been
        // answered, and a refusal does not lead to a second request.
        const auto sent = kit.service.requestsTo(livePath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).method, QByteArray("POST"));
        QCOMPARE(sentBody(sent.at(0)), (QJsonObject{{u"project_id"_qs, u"proj-1"_qs}}));
    }

    // A missing wsUrl is a decoding failure, whereas one that is there but empty or unusable gives
    // invalidURL in the test above.
    void anOpeningAnswerWithoutItsAddressFailsToDecode()
    {
        ServiceKit kit;
        kit.service.answer(livePath, {answered("{\"url\":\"wss://live.example.com/s\"}")});
        QVERIFY_THROWS_EXCEPTION(tavrin::json::DecodeError, openLink(kit));
    }

    void openingRenewsTheTokenOnceOn401()
    {
        ServiceKit kit;
        kit.service.answer(livePath,
                           {StubReply{401, "expired", {}, 0}, answered("{\"wsUrl\":\"wss://l.example.com/\"}")});
        kit.service.answer(liveMintPath, {answered(signInAnswer(u"tok2"_qs))});
        QCOMPARE(openLink(kit), QUrl(u"wss://l.example.com/"_qs));
        // last() is the repeat sent after the 401, so its header shows that the renewed token was
        // used for it.
        QCOMPARE(kit.service.requestsTo(livePath).last().headers.value("authorization"), QByteArray("Bearer tok2"));
    }
};

// The class has Q_OBJECT but is defined in a .cpp, so the .moc included below must follow it; the
// slots Qt Test calls are found through that meta-object.
TAVRIN_TEST(LiveLinkTest)
#include "LiveLinkTest.moc"
