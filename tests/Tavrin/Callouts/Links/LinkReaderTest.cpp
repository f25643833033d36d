/*
 * Runs LinkReader against local HTTP servers and checks what it reads, refuses, cuts off and hands
 * on. fetchCapped gives raw bytes or nothing, fetchPageText gives text or an empty string, and
 * readLink gives a LinkReading whose promptContent becomes the AI's input. A typical test sets up
 * routes, builds a reader with readerOf, which lists the servers it may reach, and waits for the
 * task with awaited. The servers record their requests, so a test can also prove that a request
 * was never sent.
 */
#include "Tavrin/Callouts/LinkReader.h"
#include "Tavrin/Callouts/YouTubeTranscript.h"
#include "tests/support/AppLog.h"
#include "tests/support/FixtureTls.h"
#include "tests/support/HttpStub.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QtTest>

using namespace tavrin;
using test::HttpStub;
using test::StubReply;

namespace {

// The defaults describe a successful UTF-8 HTML page, so a test names the type or status only
// where the result depends on it.
StubReply page(const QByteArray& body, const QByteArray& type = "text/html; charset=utf-8", int status = 200)
{
    return StubReply{status, body, {{"Content-Type", type}}, 0};
}

QString stubUrl(const HttpStub& stub, const QString& path)
{
    return u"http://127.0.0.1:%1%2"_qs.arg(stub.port()).arg(path);
}

// The stand-in servers of this machine a reader reads all the same; every other address of this
// machine or its networks it refuses.
QList<publicAddress::Endpoint> standIns(std::initializer_list<const HttpStub*> stubs)
{
    // An endpoint is an address together with a port. A server on this machine that is not in the
    // list stays refused, which lets a test run a permitted and a refused one side by side.
    QList<publicAddress::Endpoint> endpoints;
    for (const HttpStub* stub : stubs)
        endpoints.append({QHostAddress(QHostAddress::LocalHost), stub->port()});
    return endpoints;
}

// The video site can be pointed at a local server, so that video lookups stay on this machine, and
// the deadline can be shortened, so that a slow answer does not hold up the test.
LinkReader readerOf(std::initializer_list<const HttpStub*> stubs,
                    QUrl videoSite = QUrl(QStringLiteral("https://www.youtube.com")),
                    std::chrono::milliseconds deadline = std::chrono::milliseconds(LinkReader::timeoutMs))
{
    return LinkReader(std::move(videoSite), nullptr, deadline, standIns(stubs));
}

template <typename T>
T awaited(QCoro::Task<T> task)
{
    // waitFor runs an event loop until the task ends, so network replies are handled while the
    // test function waits.
    return QCoro::waitFor(std::move(task));
}

} // namespace

class LinkReaderTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pagesAreReadOnlyWhenTheySucceed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("page") << u"/page"_qs << u"Title: Hello\n\nHello world"_qs;
        QTest::newRow("redirect to a page") << u"/moved"_qs << u"Title: Hello\n\nHello world"_qs;
        QTest::newRow("redirect to another server") << u"/away"_qs << u"Title: Elsewhere\n\nover there"_qs;
        QTest::newRow("not found") << u"/missing"_qs << QString();
        // The reply has a readable body, but its status is 500, so the error page must not pass
        // for the page's text.
        QTest::newRow("server error with a body") << u"/broken"_qs << QString();
        QTest::newRow("a picture") << u"/picture"_qs << QString();
        // The route sends "just   words" and a line break: runs of blanks shrink to one, the end
        // is trimmed, and no title line is added.
        QTest::newRow("plain text") << u"/notes.txt"_qs << u"just words"_qs;
    }
    void pagesAreReadOnlyWhenTheySucceed()
    {
        QFETCH(QString, path);
        HttpStub stub;
        HttpStub other; // another origin: another port
        other.route("/there", page("<html><head><title>Elsewhere</title></head><body>over there</body></html>"));
        stub.route("/page", page("<html><head><title>Hello</title></head><body><p>Hello world</p></body></html>"));
        stub.route("/moved", StubReply{302, {}, {{"Location", "/page"}}, 0});
        stub.route("/away", StubReply{301, {}, {{"Location", stubUrl(other, u"/there"_qs).toUtf8()}}, 0});
        stub.route("/broken", page("<p>Error page text</p>", "text/html", 500));
        stub.route("/picture", page(QByteArray("\x89PNG\r\n\x1a\n....", 12), "image/png"));
        stub.route("/notes.txt", page("just   words\n", "text/plain"));
        // Both servers are listed because the redirect to another server is checked as a target of
        // its own; with the first alone, /away would give no text.
        LinkReader reader = readerOf({&stub, &other});
        QTEST(awaited(reader.fetchPageText(QUrl(stubUrl(stub, path)))), "text");
    }

    // A link, or a hop of its redirects, that leads to this machine or its networks is not read,
    // however its address is spelled, and the log says why; the page behind it sees no request.
    void aLinkIsReadOnlyFromAPublicAddress_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("what");
        QTest::newRow("decimal") << u"http://2130706433:%1/admin"_qs << u"127.0.0.1 is a loopback address"_qs;
        QTest::newRow("hexadecimal") << u"http://0x7f.1:%1/admin"_qs << u"127.0.0.1 is a loopback address"_qs;
        // In the short form the last part fills the remaining bytes, so 127.1 means 127.0.0.1.
        QTest::newRow("short") << u"http://127.1:%1/admin"_qs << u"127.0.0.1 is a loopback address"_qs;
        QTest::newRow("zero") << u"http://0:%1/admin"_qs << u"0.0.0.0 is an unspecified address"_qs;
        QTest::newRow("IPv6 loopback") << u"http://[::1]:%1/admin"_qs << u"::1 is a loopback address"_qs;
        QTest::newRow("IPv4-mapped") << u"http://[::ffff:127.0.0.1]:%1/admin"_qs << u"is a loopback address"_qs;
        // localhost may resolve to an IPv4 or an IPv6 address, so the expected text leaves the
        // address out.
        QTest::newRow("a name") << u"http://localhost:%1/admin"_qs << u"is a loopback address"_qs;
    }
    void aLinkIsReadOnlyFromAPublicAddress()
    {
        QFETCH(QString, location);
        QFETCH(QString, what);
        const test::QtMessagesToLog toLog;
        HttpStub inside; // the router's page
        inside.route("/admin", page("<p>router status</p>"));
        HttpStub outside; // the page of the link, read all the same
        const QString target = location.arg(inside.port());
        outside.route("/hop", StubReply{302, {}, {{"Location", target.toUtf8()}}, 0});
        // Only the outer server is listed. The inner one shares its address and differs by port,
        // so it counts as part of this machine and is refused.
        LinkReader reader = readerOf({&outside});
        // The target is tried directly and then behind a redirect, because a check of the first
        // address alone would miss the second way in.
        for (const QString& link : {target, stubUrl(outside, u"/hop"_qs)}) {
            QVERIFY(!awaited(reader.fetchCapped(QUrl(link))));
            QCOMPARE(inside.requests().size(), 0);
        }
        // The direct attempt does not involve this server, so the single request is the one for
        // /hop: the redirect was received and its target then refused.
        QCOMPARE(outside.requests().size(), 1);
        const QString log = test::appLogText();
        QVERIFY2(log.contains(what + u", and a link from outside is read only from a public address."_qs),
                 qPrintable(log.right(600)));
    }

    void onlyWebLinksAreFetched_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << u"file:///etc/passwd"_qs;
        QTest::newRow("ftp") << u"ftp://127.0.0.1/x"_qs;
        QTest::newRow("data") << u"data:text/html,hello"_qs;
        // The scheme is a permitted one, but there is no host to ask.
        QTest::newRow("no host") << u"http:///nothing"_qs;
    }
    void onlyWebLinksAreFetched()
    {
        QFETCH(QString, url);
        // This reader has no listed endpoints and no server to reach. The same refusal shows as no
        // value from fetchCapped and as an empty string from fetchPageText.
        LinkReader reader;
        QVERIFY(!awaited(reader.fetchCapped(QUrl(url))));
        QCOMPARE(awaited(reader.fetchPageText(QUrl(url))), QString());
    }

    void bodiesStopAtTheCap_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("exactly the cap") << int(LinkReader::capBytes);
        // Too long a body is no failure: the fetch succeeds with the first capBytes bytes. The
        // expected size is the smaller of body and cap, so the short body arrives whole.
        QTest::newRow("over the cap") << int(LinkReader::capBytes) + 500000;
        QTest::newRow("under the cap") << 1000;
    }
    void bodiesStopAtTheCap()
    {
        QFETCH(int, size);
        HttpStub stub;
        stub.route("/big", page(QByteArray(size, 'a'), "text/plain"));
        LinkReader reader = readerOf({&stub});
        const std::optional<QByteArray> body = awaited(reader.fetchCapped(QUrl(stubUrl(stub, u"/big"_qs))));
        QVERIFY(body);
        QCOMPARE(body->size(), std::min<qsizetype>(size, LinkReader::capBytes));
    }

    // A server that answers without end is cut at the deadline for the whole fetch, not held open
    // for as long as each byte restarts a time-out; what came by then is kept.
    void aPageThatTricklesIsCutAtTheDeadline()
    {
        HttpStub stub;
        // 60 bytes, one every 200 ms: 12 s in all, against a deadline of 1.5 s.
        stub.route("/slow", test::flowing(200, StubReply::Flow::trickle, QByteArray(60, 'a'), -1, 200));
        LinkReader reader = readerOf({&stub}, QUrl(stubUrl(stub, u"/"_qs)), std::chrono::milliseconds(1500));
        QElapsedTimer took;
        took.start();
        const std::optional<QByteArray> body = awaited(reader.fetchCapped(QUrl(stubUrl(stub, u"/slow"_qs))));
        // Eight seconds is a loose bound between the deadline of 1.5 s and the 12 s of the whole
        // answer, so a slow machine still passes while a reader that waits to the end fails.
        QVERIFY2(took.elapsed() < 8000, qPrintable(QString::number(took.elapsed())));
        QVERIFY(body);
        // At one byte every 200 ms about seven arrive in 1.5 s. The exact number depends on
        // timing, so the test asks just for more than none and fewer than 60.
        QVERIFY2(!body->isEmpty() && body->size() < 60, qPrintable(QString::number(body->size())));
        QCOMPARE(*body, QByteArray(body->size(), 'a'));
    }

    void aCharacterCutAtTheCapBecomesAReplacement()
    {
        HttpStub stub;
        // "ä" takes two bytes; the cap falls between them.
        QByteArray body(int(LinkReader::capBytes) - 1, 'a');
        // With capBytes - 1 letters in front, the byte C3 is the last one inside the cap and A4
        // the first one outside it.
        body += "\xC3\xA4 rest";
        stub.route("/cut", page(body, "text/plain"));
        LinkReader reader = readerOf({&stub});
        const QString text = awaited(reader.fetchPageText(QUrl(stubUrl(stub, u"/cut"_qs))));
        QCOMPARE(text.size(), qsizetype(8000)); // the text handed on is capped too
        // fetchCapped hands on the half character as it came. Decoding the bytes as UTF-8 then
        // yields the replacement character at the end instead of failing.
        const std::optional<QByteArray> bytes = awaited(reader.fetchCapped(QUrl(stubUrl(stub, u"/cut"_qs))));
        QCOMPARE(QString::fromUtf8(*bytes).back(), QChar(QChar::ReplacementCharacter));
    }

    // A redirect is followed only towards an equally safe link: from https never to http.
    void aSecurePageIsNotFollowedToAPlainOne_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("read");
        QTest::newRow("https to https") << QByteArray("/page") << true;
        // The empty value stands for the plain server's address, whose port is not known until the
        // test itself has started that server.
        QTest::newRow("https to http") << QByteArray() << false;
    }
    void aSecurePageIsNotFollowedToAPlainOne()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, read);
        const test::TrustedFixtureAuthority trusted;
        HttpStub plain;
        plain.route("/page", page("<p>in the clear</p>"));
        HttpStub secure(QHostAddress::LocalHost, 0, test::fixtureServerTls());
        // Port 0 asks the system for a free port, so a port that is still 0 means the TLS server
        // is not listening, and the checks below would tell nothing.
        QVERIFY(secure.port() != 0);
        secure.route("/page", page("<p>in the clear</p>"));
        secure.route(
            "/hop",
            StubReply{
                302, {}, {{"Location", location.isEmpty() ? stubUrl(plain, u"/page"_qs).toUtf8() : location}}, 0});
        // Both servers are listed, so a refusal to go from https to http comes from the scheme and
        // not from the address.
        LinkReader reader = readerOf({&plain, &secure});
        const std::optional<QByteArray> body = awaited(
            reader.fetchCapped(QUrl(u"https://localhost:%1/hop"_qs.arg(secure.port()))));
        QCOMPARE(body.has_value(), read);
        QCOMPARE(plain.requests().size(), 0);
        // Two requests are /hop and then /page on the same server. One means that the fetch ended
        // at the redirect, and the plain server must have seen nothing.
        QCOMPARE(secure.requests().size(), read ? 2 : 1);
    }

    // The cookie goes to the link's own host only, not to the host a redirect names.
    void theCookieStaysWithItsHost()
    {
        HttpStub stub;
        stub.route("/page", page("<p>x</p>"));
        // The redirect names the same server and port but writes the host as localhost instead of
        // 127.0.0.1. The cookie goes by the host's name, so this counts as another host.
        stub.route(
            "/hop",
            StubReply{302, {}, {{"Location", "http://localhost:" + QByteArray::number(stub.port()) + "/page"}}, 0});
        LinkReader reader = readerOf({&stub});
        QVERIFY(awaited(reader.fetchCapped(QUrl(stubUrl(stub, u"/hop"_qs)), QByteArray("A=1"))));
        const QList<test::StubRequest> requests = stub.requests();
        // The second request has to exist first: without it the missing cookie would prove
        // nothing.
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).headers.value("cookie"), QByteArray("A=1"));
        QCOMPARE(requests.at(1).path, QByteArray("/page"));
        QVERIFY(!requests.at(1).headers.contains("cookie"));
    }

    void theRequestLooksLikeABrowsers()
    {
        HttpStub stub;
        stub.route("/page", page("<p>x</p>"));
        LinkReader reader = readerOf({&stub});
        QVERIFY(awaited(reader.fetchCapped(QUrl(stubUrl(stub, u"/page"_qs)), QByteArray("A=1"))));
        const test::StubRequest request = stub.requests().constLast();
        QVERIFY(request.headers.value("user-agent").endsWith("Safari/605.1.15 Tavrin"));
        QCOMPARE(request.headers.value("accept-language"), QByteArray("en-US,en;q=0.9"));
        QCOMPARE(request.headers.value("cookie"), QByteArray("A=1"));
    }

    void aVideoGivesItsFactsAndTranscript()
    {
        HttpStub stub;
        const QByteArray watch = "/watch?v=abcdefgh123";
        // The watch address is percent-encoded as a single value of the query. Left as it is, its
        // own "?" and "=" would mix with the outer query and the route would not match.
        stub.route(
            "/oembed?url="
                + QUrl::toPercentEncoding(u"http://127.0.0.1:%1"_qs.arg(stub.port()) + QString::fromLatin1(watch))
                + "&format=json",
            page("{\"title\":\"Great talk\",\"author_name\":\"Some channel\"}", "application/json"));
        // The reader adds hl=en to the watch address, so the route has to include it.
        stub.route(watch + "&hl=en", page("<script>var d={\"shortDescription\":\"All about it\"};</script>"));
        // The video site is the local server: the youtu.be link supplies only the id, and the
        // oEmbed and watch requests are built on this address.
        LinkReader reader = readerOf({&stub}, QUrl(stubUrl(stub, u"/"_qs)));
        QStringList asked;
        // Replaces the transcript lookup and notes the ids it is asked for. The vector of ids is
        // captured by reference and has to outlive the reading.
        reader.setTranscriptFetch([&asked](QString id) -> QCoro::Task<std::optional<QString>> {
            asked << id;
            co_return u"spoken words"_qs;
        });
        const LinkReading reading = awaited(reader.readLink(QUrl(u"https://youtu.be/abcdefgh123"_qs)));
        QCOMPARE(reading.text, u"YouTube video: Great talk\nChannel: Some channel\nVideo description: All about it"_qs);
        QCOMPARE(reading.spoken, std::optional(u"spoken words"_qs));
        QCOMPARE(asked, QStringList{u"abcdefgh123"_qs});
        const QList<test::StubRequest> requests = stub.requests();
        const auto watchRequest = std::find_if(requests.begin(), requests.end(),
                                               [](const test::StubRequest& r) { return r.path.startsWith("/watch"); });
        // The description checked above comes from the watch page, so by this point that request
        // must be in the list and the iterator points to it.
        QCOMPARE(watchRequest->headers.value("cookie"), QByteArray("SOCS=CAI"));
    }

    void anOrdinaryLinkSeeksNoTranscript()
    {
        HttpStub stub;
        stub.route("/page", page("<p>Plain</p>"));
        LinkReader reader = readerOf({&stub});
        bool asked = false;
        // The flag would be set by a call for a link that is no video; the reading must then have
        // no transcript at all, not an empty one.
        reader.setTranscriptFetch([&asked](QString) -> QCoro::Task<std::optional<QString>> {
            asked = true;
            co_return std::nullopt;
        });
        const LinkReading reading = awaited(reader.readLink(QUrl(stubUrl(stub, u"/page"_qs))));
        QCOMPARE(reading, (LinkReading{u"Plain"_qs, std::nullopt}));
        QVERIFY(!asked);
    }

    // The AI gets the user's words, the page's head and samples spread over a long transcript.
    void thePromptContentOfALink_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("expected");
        // The letter changes exactly at 4000, so a cut that is off by one shows up as a "b" too
        // many or an "a" too few.
        const QString longPage = QString(4000, u'a') + QString(1000, u'b');
        const QString transcript = QString(20000, u'x') + QString(20000, u'y');
        QTest::newRow("page alone") << QString() << u"Some page"_qs << QString() << u"Some page"_qs;
        QTest::newRow("the user's words first") << u"read later"_qs << u"Some page"_qs << QString()
                                                << u"The user’s sentence about it: read later\n\nSome page"_qs;
        QTest::newRow("long page cut") << QString() << longPage << QString() << QString(4000, u'a');
        // The 40000 characters are sampled down to 24000. The expected text calls the same sample
        // function, so this row checks the heading, the order and the limit passed, not which
        // parts are picked.
        QTest::newRow("video") << QString() << u"YouTube video: Talk"_qs << transcript
                               << u"YouTube video: Talk\n\nTranscript of what is said in the video:\n"_qs
                + YouTubeTranscript::sample(transcript, 24000);
    }
    void thePromptContentOfALink()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, page);
        QFETCH(QString, spoken);
        // An empty column stands for an absent value, since the table holds plain strings; the
        // sentence below is treated the same way.
        const LinkReading read{page, spoken.isEmpty() ? std::nullopt : std::optional(spoken)};
        const QString content = read.promptContent(sentence.isEmpty() ? std::nullopt : std::optional(sentence));
        QTEST(content, "expected");
        // The bound is 4000 for the page and 24000 for the transcript, plus 100 for the headings
        // and the user's short sentence.
        QVERIFY(content.size() < 4000 + 24000 + 100);
    }
};

TAVRIN_TEST(LinkReaderTest)
#include "LinkReaderTest.moc"
