#include "common/BlockingHttp.h"
#include "tests/support/FixtureTls.h"
#include "tests/support/HostileHttpServer.h"
#include "tests/support/HttpStub.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

#include <latch>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

enum class Outcome { answered, timedOut, tooLarge };

// How an exchange ends against a hostile answer.
struct HostileEnd {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool timedOut = false;
    bool tooLarge = false;
    bool cut = false;
    int status = 0; // 0: none
    qint64 bodyBytes = 0; // -1: some, fewer than the cap
};

constexpr qint64 cap = 64 * 1024;
constexpr auto deadline = 1500ms;
// For an exchange whose time is not what is tested: on a busy machine two TLS handshakes alone
// may take longer than `deadline`.
constexpr auto unhurried = 60s;

QNetworkRequest requestTo(const test::HttpStub& server, const QByteArray& path)
{
    return QNetworkRequest(QUrl(u"http://127.0.0.1:"_qs + QString::number(server.port()) + QString::fromLatin1(path)));
}

} // namespace

Q_DECLARE_METATYPE(HostileEnd)
Q_DECLARE_METATYPE(tavrin::BlockingHttp::PastBounds)

// The one bounded exchange against servers that answer without end, too slowly, too much or
// somewhere else, each on 127.0.0.1.
class BlockingHttpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::HostileHttpServer> m_hostile; // started once: it makes its bombs first

private Q_SLOTS:
    void hostileAnswersStayBounded_data()
    {
        QTest::addColumn<test::StubReply>("reply");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("status");
        using Flow = test::StubReply::Flow;
        const QByteArray atCap(cap, 'a');
        QTest::newRow("a body as large as the cap") << test::StubReply{200, atCap, {}, 0} << Outcome::answered << 200;
        QTest::newRow("an error status with its body")
            << test::StubReply{503, "busy", {}, 0} << Outcome::answered << 503;
        QTest::newRow("one byte past the cap") << test::StubReply{200, atCap + 'b', {}, 0} << Outcome::tooLarge << 0;
        QTest::newRow("an endless body") << test::flowing(200, Flow::endless) << Outcome::tooLarge << 0;
        QTest::newRow("an endless error body") << test::flowing(503, Flow::endless) << Outcome::tooLarge << 0;
        // The first byte of the body would come after the deadline: only the header can refuse it.
        QTest::newRow("3 GB announced, nothing sent")
            << test::flowing(200, Flow::trickle, "{}", qint64(3) << 30, 60000) << Outcome::tooLarge << 0;
        QTest::newRow("3 GB announced and sent")
            << test::flowing(200, Flow::endless, {}, qint64(3) << 30) << Outcome::tooLarge << 0;
        // Each byte would restart a transfer time-out; the deadline holds for the whole exchange.
        QTest::newRow("a byte every 200 ms")
            << test::flowing(200, Flow::trickle, QByteArray(40, 'x'), -1, 200) << Outcome::timedOut << 0;
        QTest::newRow("no answer before the deadline")
            << test::StubReply{200, "{}", {}, 60000} << Outcome::timedOut << 0;
    }
    void hostileAnswersStayBounded()
    {
        QFETCH(test::StubReply, reply);
        QFETCH(Outcome, outcome);
        QFETCH(int, status);
        test::HttpStub server;
        server.route("/a", reply);
        QElapsedTimer clock;
        clock.start();
        const BlockingHttp::Answer answer = BlockingHttp::exchange(requestTo(server, "/a"), "GET", std::nullopt,
                                                                   {deadline, cap}, {});
        // A refusal comes well before the deadline; a time-out at it, not after the whole body.
        QVERIFY2(clock.elapsed() < (outcome == Outcome::timedOut ? 5000 : 1000), qPrintable(answer.errorText));
        QCOMPARE(answer.timedOut, outcome == Outcome::timedOut);
        QCOMPARE(answer.tooLarge, outcome == Outcome::tooLarge);
        QCOMPARE(answer.status.value_or(0), status);
        if (outcome == Outcome::answered) {
            QCOMPARE(answer.body, reply.body);
            return;
        }
        QVERIFY(answer.body.isEmpty());
        QCOMPARE(answer.error,
                 outcome == Outcome::timedOut ? QNetworkReply::TimeoutError : QNetworkReply::UnknownContentError);
        QCOMPARE(answer.errorText,
                 outcome == Outcome::timedOut ? u"No whole answer came within 1.5 s."_qs
                                              : u"The answer is larger than 64 KiB and was not read."_qs);
    }

    // Each hostile answer ends in time with its own error, nothing of a refused body kept: no
    // encoding is inflated (none was asked for), the headers have a cap, and a page read up to
    // its cap keeps that head.
    void hostileServersEndInTime_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<BlockingHttp::PastBounds>("past");
        QTest::addColumn<HostileEnd>("end");
        using Past = BlockingHttp::PastBounds;
        const HostileEnd tooLarge{QNetworkReply::UnknownContentError, false, true, false, 0, 0};
        const HostileEnd encoded{QNetworkReply::ProtocolFailure, false, false, false, 0, 0};
        const HostileEnd headers{QNetworkReply::ProtocolFailure, false, false, false, 0, 0};
        const HostileEnd head{QNetworkReply::NoError, false, false, true, 200, cap};
        QTest::newRow("endless plain") << u"endless-plain"_qs << Past::refuse << tooLarge;
        QTest::newRow("endless gzip") << u"endless-gzip"_qs << Past::refuse << encoded;
        QTest::newRow("deflate bomb") << u"deflate-bomb"_qs << Past::refuse << encoded;
        QTest::newRow("small length, large inflation") << u"small-length-inflation"_qs << Past::refuse << encoded;
        QTest::newRow("one huge chunk") << u"huge-chunk"_qs << Past::refuse << tooLarge;
        QTest::newRow("endless 1-byte chunks") << u"byte-chunks"_qs << Past::refuse << tooLarge;
        QTest::newRow("endless headers") << u"endless-headers"_qs << Past::refuse << headers;
        QTest::newRow("one endless header") << u"endless-header"_qs << Past::refuse << headers;
        QTest::newRow("a drip") << u"drip"_qs << Past::refuse
                                << HostileEnd{QNetworkReply::TimeoutError, true, false, false, 0, 0};
        QTest::newRow("a body cut off") << u"cut-body"_qs << Past::refuse
                                        << HostileEnd{QNetworkReply::RemoteHostClosedError, false, false, false, 0, 0};
        QTest::newRow("page: endless plain") << u"endless-plain"_qs << Past::keepHead << head;
        QTest::newRow("page: one huge chunk") << u"huge-chunk"_qs << Past::keepHead << head;
        QTest::newRow("page: endless gzip") << u"endless-gzip"_qs << Past::keepHead << encoded;
        QTest::newRow("page: endless headers") << u"endless-headers"_qs << Past::keepHead << headers;
        QTest::newRow("page: a body cut off")
            << u"cut-body"_qs << Past::keepHead
            << HostileEnd{QNetworkReply::RemoteHostClosedError, false, false, true, 200, -1};
        QTest::newRow("page: a drip") << u"drip"_qs << Past::keepHead
                                      << HostileEnd{QNetworkReply::TimeoutError, true, false, true, 200, -1};
        // What the first field, or the first answer, alone would not tell: the final answer
        // after an interim one, every coding of a field given twice or as a list, and lengths
        // that disagree (one length given twice is one).
        const HostileEnd unframed{QNetworkReply::ProtocolFailure, false, false, false, 0, 0};
        const HostileEnd small{QNetworkReply::NoError, false, false, false, 200, 2};
        QTest::newRow("an interim answer, then gzip") << u"interim-then-gzip"_qs << Past::refuse << encoded;
        QTest::newRow("identity, then gzip in a field of its own")
            << u"identity-then-gzip"_qs << Past::refuse << encoded;
        QTest::newRow("identity and gzip in one field") << u"listed-gzip"_qs << Past::refuse << encoded;
        QTest::newRow("a transfer coding of gzip and chunked")
            << u"transfer-gzip-chunked"_qs << Past::refuse << encoded;
        QTest::newRow("a transfer coding of gzip") << u"transfer-gzip"_qs << Past::refuse << encoded;
        QTest::newRow("two lengths that differ") << u"conflicting-lengths"_qs << Past::refuse << unframed;
        QTest::newRow("a list of lengths that differ") << u"listed-conflicting-lengths"_qs << Past::refuse << unframed;
        QTest::newRow("page: two lengths that differ") << u"conflicting-lengths"_qs << Past::keepHead << unframed;
        QTest::newRow("one length given twice") << u"repeated-length"_qs << Past::refuse << small;
        QTest::newRow("one length listed twice") << u"listed-repeated-length"_qs << Past::refuse << small;
    }
    void hostileServersEndInTime()
    {
        QFETCH(QString, answer);
        QFETCH(BlockingHttp::PastBounds, past);
        QFETCH(HostileEnd, end);
        if (!m_hostile)
            m_hostile = std::make_unique<test::HostileHttpServer>();
        const test::HostileHttpServer& server = *m_hostile;
        QVERIFY2(server.port() != 0, qPrintable(server.error()));
        QElapsedTimer clock;
        clock.start();
        const BlockingHttp::Answer reply = BlockingHttp::exchange(QNetworkRequest(server.base(answer)), "GET",
                                                                  std::nullopt, {deadline, cap, past}, {});
        QVERIFY2(clock.elapsed() < 2500, qPrintable(reply.errorText));
        QCOMPARE(reply.error, end.error);
        QVERIFY(end.error == QNetworkReply::NoError || !reply.errorText.isEmpty());
        QCOMPARE(reply.timedOut, end.timedOut);
        QCOMPARE(reply.tooLarge, end.tooLarge);
        QCOMPARE(reply.cut, end.cut);
        QCOMPARE(reply.status.value_or(0), end.status);
        if (end.bodyBytes >= 0)
            QCOMPARE(reply.body.size(), end.bodyBytes);
        else
            QVERIFY2(!reply.body.isEmpty() && reply.body.size() < cap, QByteArray::number(reply.body.size()));
    }

    // An exchange gives back what it read once it has ended, whichever thread ran it and however
    // small the pieces the body came in: each thread has a heap arena of its own, which would keep
    // a body grown there. Four refused at once on four threads leave less than one cap behind.
    void aRefusedBodyLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("endless plain") << u"endless-plain"_qs;
        QTest::newRow("one huge chunk") << u"huge-chunk"_qs;
        QTest::newRow("endless 1-byte chunks") << u"byte-chunks"_qs;
    }
    void aRefusedBodyLeavesNothingBehind()
    {
        QFETCH(QString, answer);
        if (!m_hostile)
            m_hostile = std::make_unique<test::HostileHttpServer>();
        QVERIFY2(m_hostile->port() != 0, qPrintable(m_hostile->error()));
        constexpr qint64 large = qint64(8) << 20;
        constexpr int threads = 4;
        const QNetworkRequest request(m_hostile->base(answer));
        const BlockingHttp::Bounds bounds{120s, large};
        // What a first exchange leaves (the library's own set-up) is no part of the measure.
        QVERIFY(BlockingHttp::exchange(request, "GET", std::nullopt, bounds, {}).tooLarge);
        const qint64 before = test::ownResidentBytes();
        std::latch ended(threads);
        std::latch measured(1);
        std::vector<int> refused(threads, 0);
        std::vector<std::jthread> running;
        for (int i = 0; i < threads; ++i)
            running.emplace_back([&, i] {
                refused[size_t(i)] = BlockingHttp::exchange(request, "GET", std::nullopt, bounds, {}).tooLarge;
                ended.count_down();
                // Alive until measured, so that no later thread takes over this one's arena.
                measured.wait();
            });
        ended.wait();
        const qint64 after = test::ownResidentBytes();
        measured.count_down();
        running.clear();
        QCOMPARE(refused, std::vector<int>(threads, 1));
        QVERIFY2(before > 0 && after - before < large,
                 qPrintable(u"%1 MiB before, %2 MiB after"_qs.arg(before >> 20).arg(after >> 20)));
    }

    // Whatever the request asks, a redirect is the answer; only one kept to the same origin is
    // followed, and only when asked for.
    void redirectsAreNotFollowed_data()
    {
        QTest::addColumn<int>("policy");
        QTest::addColumn<bool>("sameOrigin");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("elsewhere");
        QTest::newRow("unset, to another port") << -1 << false << 307 << 0;
        QTest::newRow("asked to follow, to another port")
            << int(QNetworkRequest::NoLessSafeRedirectPolicy) << false << 307 << 0;
        QTest::newRow("asked to follow, same server")
            << int(QNetworkRequest::NoLessSafeRedirectPolicy) << true << 307 << 0;
        QTest::newRow("same origin, to another port")
            << int(QNetworkRequest::SameOriginRedirectPolicy) << false << 307 << 0;
        QTest::newRow("same origin, same server") << int(QNetworkRequest::SameOriginRedirectPolicy) << true << 200 << 1;
    }
    void redirectsAreNotFollowed()
    {
        QFETCH(int, policy);
        QFETCH(bool, sameOrigin);
        QFETCH(int, status);
        QFETCH(int, elsewhere);
        test::HttpStub other;
        other.route("/b", {200, "other", {}, 0});
        test::HttpStub server;
        server.route("/b", {200, "same", {}, 0});
        const quint16 target = sameOrigin ? server.port() : other.port();
        server.route("/a", {307, {}, {{"Location", "http://127.0.0.1:" + QByteArray::number(target) + "/b"}}, 0});
        QNetworkRequest request = requestTo(server, "/a");
        if (policy >= 0)
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, policy);
        const BlockingHttp::Answer answer = BlockingHttp::exchange(request, "GET", std::nullopt, {unhurried, cap}, {});
        QCOMPARE(answer.status.value_or(0), status);
        const qsizetype followed = sameOrigin ? server.requests().size() - 1 : other.requests().size();
        QCOMPARE(int(followed), elsewhere);
    }

    // From https, an http address on the same host and port is another origin: a key sent
    // again there would go in the clear. One on https is followed.
    void aRedirectToHttpLeavesTheOrigin_data()
    {
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("to http") << QByteArray("http") << 307 << 1;
        QTest::newRow("to https") << QByteArray("https") << 200 << 2;
    }
    void aRedirectToHttpLeavesTheOrigin()
    {
        QFETCH(QByteArray, scheme);
        QFETCH(int, status);
        QFETCH(int, requests);
        test::HttpStub server(QHostAddress::LocalHost, 0, test::fixtureServerTls());
        QVERIFY(server.port() != 0);
        const QByteArray origin = "localhost:" + QByteArray::number(server.port());
        server.route("/a", {307, {}, {{"Location", scheme + "://" + origin + "/b"}}, 0});
        server.route("/b", {200, "moved", {}, 0});
        QNetworkRequest request(QUrl(QString::fromLatin1("https://" + origin + "/a")));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() << test::fixtureAuthority());
        request.setSslConfiguration(tls);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        const BlockingHttp::Answer answer = BlockingHttp::exchange(request, "GET", std::nullopt, {unhurried, cap}, {});
        QCOMPARE(answer.status.value_or(0), status);
        QCOMPARE(answer.error, status == 307 ? QNetworkReply::InsecureRedirectError : QNetworkReply::NoError);
        QCOMPARE(int(server.requests().size()), requests);
    }

    // A header value with a line break would go out as lines of its own (a header, a request
    // the caller never made), one with a NUL cut short: the request is not sent at all.
    void aHeaderThatWouldBreakItsLineIsNotSent_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("sent");
        QTest::newRow("a plain value") << QByteArray("Bearer abc") << true;
        QTest::newRow("CR LF and another header") << QByteArray("abc\r\nX-Injected: 1") << false;
        QTest::newRow("a line feed") << QByteArray("abc\ndef") << false;
        QTest::newRow("a carriage return") << QByteArray("abc\rdef") << false;
        QTest::newRow("a NUL") << QByteArray("abc\0def", 7) << false;
    }
    void aHeaderThatWouldBreakItsLineIsNotSent()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, sent);
        test::HttpStub server;
        server.route("/a", {200, "{}", {}, 0});
        QNetworkRequest request = requestTo(server, "/a");
        request.setRawHeader("Authorization", value);
        const BlockingHttp::Answer answer = BlockingHttp::exchange(request, "GET", std::nullopt, {unhurried, cap}, {});
        QCOMPARE(answer.status.value_or(0), sent ? 200 : 0);
        QCOMPARE(answer.error, sent ? QNetworkReply::NoError : QNetworkReply::ProtocolInvalidOperationError);
        QCOMPARE(int(server.requests().size()), sent ? 1 : 0);
        if (sent)
            QCOMPARE(server.requests().front().headers.value("authorization"), value);
        else
            QVERIFY(!answer.errorText.contains(u"abc"_qs)); // the value may be a secret: never told
    }
};

TAVRIN_TEST(BlockingHttpTest)
#include "BlockingHttpTest.moc"
