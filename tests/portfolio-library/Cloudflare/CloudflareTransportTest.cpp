// The transport to Cloudflare and the token search: answers turned into errors and texts,
// the Wrangler login as a second source, and the check of zone ids.

#include "portfolio-library/Cloudflare/CloudflareApi.h"
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflarePath.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include "tests/support/HttpStub.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

// One character more than the longest text refused as too short; the 20-character row below takes
// this token less its last character.
const QString longToken = QStringLiteral("abcdefghijklmnopqrstu"); // 21 characters

QString stubBase(const test::HttpStub& stub)
{
    // The numeric loopback address matters: over plain http the transport refuses the name
    // localhost. The base already holds /client/v4, so paths passed to Api start after it.
    return QStringLiteral("http://127.0.0.1:%1/client/v4").arg(stub.port());
}

// A node that runs the given shell body in place of Wrangler, in an nvm folder under HOME.
void installNode(const QString& version, const QByteArray& body, bool withWrangler = true)
{
    const QString bin = test::homeDir() + QStringLiteral("/.nvm/versions/node/") + version + QStringLiteral("/bin");
    test::writeFile(bin + QStringLiteral("/node"), "#!/bin/sh\n" + body + "\n");
    // Without the owner's execute bit the script could not be started as a program.
    QFile::setPermissions(bin + QStringLiteral("/node"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The wrangler file only has to exist beside node; the shell script standing in for node does
    // the work.
    if (withWrangler)
        test::writeFile(bin + QStringLiteral("/wrangler"), "// script\n");
}

QProcessEnvironment environmentWith(const QString& token)
{
    // A default QProcessEnvironment is empty, so a token set on the machine running the tests
    // cannot slip in.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("CLOUDFLARE_API_TOKEN"), token);
    return environment;
}

} // namespace

class CloudflareTransportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each data row too. A node left in place would answer in a later row
    // that expects no token, such as the 20-character one.
    void cleanup() { QDir(test::homeDir() + QStringLiteral("/.nvm")).removeRecursively(); }

    void answersBecomeObjectsOrErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: the answer is returned
        QTest::addColumn<QString>("member"); // a member the returned object holds
        QTest::newRow("ok") << 200 << QByteArray(R"({"result":{"id":"x"}})") << QString() << "result";
        // A network in between, or a connection cut: a 2xx answer, but not Cloudflare's.
        QTest::newRow("ok but a sign-in page")
            << 200 << QByteArray("<html><body>Please sign in</body></html>")
            << "Cloudflare: the answer to GET /client/v4/zones/z is not Cloudflare's JSON" << QString();
        QTest::newRow("ok but cut off") << 200 << QByteArray(R"({"result":{"id":"x")")
                                        << "Cloudflare: the answer to GET /client/v4/zones/z is not Cloudflare's JSON"
                                        << QString();
        QTest::newRow("ok but a list") << 200 << QByteArray(R"([{"id":"x"}])")
                                       << "Cloudflare: the answer to GET /client/v4/zones/z is not Cloudflare's JSON"
                                       << QString();
        // The body is not JSON, so no messages can be taken from it; the status is still reported
        // and the text ends after the colon and space.
        QTest::newRow("server error without errors")
            << 500 << QByteArray("oops") << "Cloudflare answers 500: " << QString();
        // The entry with only a code has no message and is skipped; the two others are joined by a
        // semicolon.
        QTest::newRow("refused token") << 403
                                       << QByteArray(R"({"errors":[{"message":"Invalid access token"},{"code":9},)"
                                                     R"({"message":"Ask the owner"}]})")
                                       << "Cloudflare answers 403: Invalid access token; Ask the owner" << QString();
        const QByteArray zone = R"({"result":{"id":"x"}})";
        // The cap is 16 << 20 = 16,777,216 bytes. JSON allows white space after the object, so
        // padding with blanks reaches the exact size and the answer still parses.
        QTest::newRow("ok at the cap") << 200 << zone + QByteArray((qsizetype(16) << 20) - zone.size(), ' ')
                                       << QString() << "result";
        // The body would parse just as well as the one above; only the single extra blank makes it
        // too large.
        QTest::newRow("ok one byte past the cap")
            << 200 << zone + QByteArray((qsizetype(16) << 20) - zone.size() + 1, ' ')
            << "The answer is larger than 16 MiB and was not read." << QString();
        QTest::newRow("rate limit is not retried") << 429 << QByteArray(R"({"errors":[{"message":"slow down"}]})")
                                                   << "Cloudflare answers 429: slow down" << QString();
    }
    void answersBecomeObjectsOrErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        QFETCH(QString, member);
        test::HttpStub stub;
        stub.route("/client/v4/zones/z", {status, body, {}, 0});
        const Api api(longToken, stubBase(stub));
        // Both outcomes are checked in either direction: a row that expects an error fails when
        // nothing is thrown, and a row that expects an answer fails in the handler, since its
        // error text is empty.
        try {
            const QJsonObject answer = api.get(QStringLiteral("/zones/z"));
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("no error, expected ") + error));
            QCOMPARE(member.isEmpty(), answer.isEmpty());
            if (!member.isEmpty())
                QVERIFY(answer.contains(member));
        } catch (const FetchError& thrown) {
            QCOMPARE(thrown.description(), error);
        }
        // One request for every row, whatever the outcome: this is what shows that the 429 is not
        // tried again.
        QCOMPARE(stub.requests().size(), 1);
        QCOMPARE(stub.requests().first().headers.value("authorization"), "Bearer " + longToken.toUtf8());
    }

    void changesCarryMethodAndJsonBody()
    {
        test::HttpStub stub;
        // An empty object is enough for an answer, because the transport asks for a JSON object
        // but not for a certain member.
        stub.handle([](const test::StubRequest&) { return test::StubReply{200, "{}", {}, 0}; });
        const Api api(longToken, stubBase(stub));
        api.send("PATCH", QStringLiteral("/zones/z/settings/ssl"),
                 QJsonObject{{QStringLiteral("value"), QStringLiteral("strict")}});
        // Without a body argument the request must carry neither a body nor a content type.
        api.send("DELETE", QStringLiteral("/zones/z/rulesets/r/rules/1"));
        const auto requests = stub.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, "PATCH");
        QCOMPARE(requests[0].headers.value("content-type"), "application/json");
        QCOMPARE(requests[0].body, R"({"value":"strict"})");
        QCOMPARE(requests[1].method, "DELETE");
        QVERIFY(requests[1].body.isEmpty());
        QVERIFY(!requests[1].headers.contains("content-type"));
    }

    void graphqlErrors_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty errors give the data")
            << QByteArray(R"({"data":{"viewer":{"a":1}},"errors":[]})") << QString();
        // Any entry in errors turns the answer into an exception, and the data beside it is given
        // up. An empty list, as in the row above, counts as success.
        QTest::newRow("errors beside data throw")
            << QByteArray(R"({"data":{"viewer":{}},"errors":[{"message":"bad field"},{"message":"limit"}]})")
            << "Cloudflare: bad field; limit";
        // An entry without a message still throws; only its text stays empty.
        QTest::newRow("errors without messages") << QByteArray(R"({"errors":[{"path":["x"]}]})") << "Cloudflare: ";
    }
    void graphqlErrors()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        test::HttpStub stub;
        stub.route("/client/v4/graphql", {200, body, {}, 0});
        try {
            // graphql returns the inner data object, not the whole answer, so viewer is read
            // straight from it.
            const QJsonObject data = Api(longToken, stubBase(stub)).graphql(QStringLiteral("{ viewer { a } }"));
            QVERIFY(error.isEmpty());
            QCOMPARE(data.value(QStringLiteral("viewer")).toObject().value(QStringLiteral("a")).toInt(), 1);
        } catch (const FetchError& thrown) {
            QCOMPARE(thrown.description(), error);
        }
        // Checked after both outcomes: the query goes out as a POST whose body has the query as
        // its single member.
        QCOMPARE(stub.requests().first().method, "POST");
        QCOMPARE(stub.requests().first().body, R"({"query":"{ viewer { a } }"})");
    }

    void tokenGoesOnlyToHttpsOrLoopback()
    {
        // The stub listens on loopback, so localhost could well reach it. The name is refused all
        // the same over plain http; only the numeric address used by stubBase gets through.
        test::HttpStub stub(QHostAddress::LocalHost);
        const Api plain(longToken, QStringLiteral("http://localhost:%1/client/v4").arg(stub.port()));
        QVERIFY_THROWS_EXCEPTION(FetchError, plain.get(QStringLiteral("/zones")));
        // The refusal has to come before anything is sent. An exception after the request would
        // already have given the token away.
        QVERIFY(stub.requests().isEmpty());
    }

    void unreachableServiceIsATransportError()
    {
        const test::RefusedPort gone;
        QVERIFY(gone.port() != 0);
        try {
            Api(longToken, QStringLiteral("http://127.0.0.1:%1/client/v4").arg(gone.port()))
                .get(QStringLiteral("/zones"));
            // QFAIL records the failure and returns from the test; it does not throw, so the
            // handler below cannot swallow it.
            QFAIL("no error");
        } catch (const FetchError& thrown) {
            QCOMPARE(thrown.kind(), FetchError::Kind::Transport);
            // The error text must not repeat the token it was called with.
            QVERIFY(!thrown.description().contains(longToken));
        }
    }

    void tokenFromEnvironment_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("token"); // empty: none
        QTest::newRow("21 characters") << longToken << longToken;
        // A value from the environment is passed on unchanged, all 23 characters of it, while
        // Wrangler's output below is trimmed.
        QTest::newRow("kept with its spaces") << " " + longToken + " "
                                              << " " + longToken + " ";
        // Too short to be taken, so the search moves on to Wrangler. No node is installed under
        // the test home here, hence no token at all.
        QTest::newRow("20 characters ask Wrangler") << longToken.left(20) << QString();
    }
    void tokenFromEnvironment()
    {
        QFETCH(QString, value);
        QFETCH(QString, token);
        const auto found = Cloudflare::token(environmentWith(value));
        QCOMPARE(found.has_value(), !token.isEmpty());
        if (found) {
            QCOMPARE(found->token, token);
            QCOMPARE(found->source, "verwahrix");
        }
    }

    void wranglerOutputLines_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("token");
        QTest::newRow("last line") << "Getting token\n" + longToken + "\n" << longToken;
        QTest::newRow("trailing blank lines") << longToken + "\r\n\r\n\n" << longToken;
        QTest::newRow("trimmed tabs") << "\t" + longToken + "  " << longToken;
        // Only the last line that is not blank is considered. It holds spaces and is refused, and
        // the search does not go back to the good line before it.
        QTest::newRow("log sentence last") << longToken + "\nUpdate available for wrangler now" << QString();
        QTest::newRow("too short") << QStringLiteral("abc") << QString();
        // U+2028 ends a line here, which leaves "x" as the last one, too short for a token.
        // Without the split the text would be 23 characters long and pass the length limit.
        QTest::newRow("line separator splits") << longToken + QChar(0x2028) + "x" << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    void wranglerOutputLines()
    {
        QFETCH(QString, output);
        QFETCH(QString, token);
        // No token and an empty expected text compare equal through value_or, so rows for a
        // refusal leave the token empty.
        QCOMPARE(tokenFromWranglerOutput(output).value_or(QString()), token);
    }

    void wranglerFoldersInTextOrder()
    {
        // Folders are tried from the last name in text order to the first: v9.1.0, v20.5.1,
        // v18.0.0. The first one holding both programs wins, which is v20.5.1 here.
        installNode(QStringLiteral("v18.0.0"), "exit 0");
        installNode(QStringLiteral("v20.5.1"), "exit 0");
        installNode(QStringLiteral("v9.1.0"), "exit 0", false);
        const auto found = wranglerBinary(test::homeDir());
        QVERIFY(found);
        // v9.1.0 sorts first as text but has no wrangler beside its node.
        QVERIFY2(found->node.endsWith(QLatin1String("/v20.5.1/bin/node")), qPrintable(found->node));
        QVERIFY(found->wrangler.endsWith(QLatin1String("/v20.5.1/bin/wrangler")));
    }

    void wranglerLogin_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("token");
        // Log lines and the arguments go to standard error, and the token alone to standard
        // output, so the row fails if the two streams are mixed.
        QTest::newRow("prints the token")
            << "echo 'some log' >&2; echo \"$1 $2 $3\" >&2; echo " + longToken.toUtf8() << longToken;
        // The token is printed correctly, but an exit status other than zero makes the output
        // worthless.
        QTest::newRow("fails") << "echo " + longToken.toUtf8() + "; exit 1" << QString();
        // Megabytes on both streams while it runs: read as it goes, the child never stalls.
        QTest::newRow("floods both streams")
            << "head -c 3000000 /dev/zero | tr '\\0' x >&2; head -c 3000000 /dev/zero | tr '\\0' y; echo; echo "
                + longToken.toUtf8()
            << longToken;
    }
    void wranglerLogin()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, token);
        // The flooding row writes 3,000,000 bytes to each stream, far more than a pipe holds, so a
        // caller that waited for the exit before reading would hang. Its bare echo ends the long
        // line, which puts the token on a line of its own.
        installNode(QStringLiteral("v22.1.0"), script);
        // The empty environment has no token variable, so the search must go on to the node
        // installed above.
        const auto found = Cloudflare::token(QProcessEnvironment());
        QCOMPARE(found.has_value(), !token.isEmpty());
        if (found) {
            QCOMPARE(found->token, token);
            QCOMPARE(found->source, "wrangler");
        }
    }

    void validZone_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("32 lower") << QString(32, QLatin1Char('a')) << true;
        QTest::newRow("32 upper") << QStringLiteral("0123456789ABCDEF0123456789ABCDEF") << true;
        QTest::newRow("31") << QString(31, QLatin1Char('a')) << false;
        QTest::newRow("33") << QString(33, QLatin1Char('a')) << false;
        // 31 + 1 = 32 characters, the right length, so only the letter outside the hexadecimal
        // digits can refuse it.
        QTest::newRow("a g") << QString(31, QLatin1Char('a')) + QLatin1Char('g') << false;
        QTest::newRow("path") << QStringLiteral("../../accounts/x/aaaaaaaaaaaaaaaa") << false;
    }
    void validZone()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(Cloudflare::validZone(id), valid);
    }

    void partsGoAsOneSegmentEach_data()
    {
        QTest::addColumn<QStringList>("segments");
        QTest::addColumn<QByteArray>("received"); // the path the server is asked for; empty: refused
        QTest::newRow("plain") << QStringList{"zones", "z1", "settings", "ssl"}
                               << QByteArray("/client/v4/zones/z1/settings/ssl");
        // Slashes are encoded and dots are not. The dots do no harm here, because the whole text
        // stays one segment.
        QTest::newRow("slashes and dots")
            << QStringList{"zones", "../../../etc"} << QByteArray("/client/v4/zones/..%2F..%2F..%2Fetc");
        QTest::newRow("query and fragment")
            << QStringList{"zones", "a?b=1#c"} << QByteArray("/client/v4/zones/a%3Fb%3D1%23c");
        // The percent sign is encoded as well, so %2F arrives as %252F and is not mistaken for a
        // slash. The é becomes its two UTF-8 bytes, C3 A9.
        QTest::newRow("space, percent, non-ASCII")
            << QStringList{"x", "a b%2Fé"} << QByteArray("/client/v4/x/a%20b%252F%C3%A9");
        // Dots are left unencoded, so a segment of one or two dots would be read as a step in the
        // path, and an empty one would vanish between slashes. These are refused instead of
        // encoded.
        QTest::newRow("dot dot") << QStringList{"zones", ".."} << QByteArray();
        QTest::newRow("dot") << QStringList{"zones", "."} << QByteArray();
        QTest::newRow("empty") << QStringList{"zones", ""} << QByteArray();
    }
    void partsGoAsOneSegmentEach()
    {
        QFETCH(QStringList, segments);
        QFETCH(QByteArray, received);
        test::HttpStub stub;
        stub.handle([](const test::StubRequest&) { return test::StubReply{200, "{}", {}, 0}; });
        try {
            Api(longToken, stubBase(stub)).get(apiPath(segments));
            QVERIFY(!received.isEmpty());
            QCOMPARE(stub.requests().size(), 1);
            QCOMPARE(stub.requests().first().path, received);
        } catch (const FetchError& error) {
            QVERIFY2(received.isEmpty(), qPrintable(error.description()));
            // The message names the offending part; in each refused row that is the last segment.
            QCOMPARE(error.description(),
                     QStringLiteral("Cloudflare: “") + segments.last()
                         + QStringLiteral("” cannot be part of a request path"));
            // A refused part must not lead to any request, not even to a shortened path.
            QVERIFY(stub.requests().isEmpty());
        }
    }
};

TAVRIN_TEST(CloudflareTransportTest)
#include "CloudflareTransportTest.moc"
