/*
 * Checks how a landing page's address is tested with curl: the arguments, the reading of the
 * status code, which addresses are accepted, and whole runs against a local server. The runs start
 * the check on a second thread while this thread's event loop answers its requests, so the server
 * has to be created on the thread that waits. Results are compared as the text shown to the user,
 * and for the local server also by the requests it received.
 */
#include "Tavrin/Projects/LandingCheck.h"
#include "common/StatusText.h"
#include "tests/Tavrin/Projects/Costs/LandingServer.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <future>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The check on another thread, while this one serves.
QString landingStatus(const QString& address)
{
    // std::async, not QtConcurrent: its hand-off is one the thread sanitizer can see.
    std::future<QString> status = std::async(std::launch::async, [address] {
        // The check waits for curl, and curl waits for the server in this thread. Run here
        // directly, it would block the answer it needs.
        return statusText::shown(LandingCheck::check(address, LandingCheck::defaultCurl()));
    });
    // Leaves ample room: curl gets at most 8 seconds per request, and a HEAD followed by a GET
    // makes 16.
    QDeadlineTimer deadline(30000);
    // A wait of zero seconds just asks for the state, so the loop keeps serving between two looks.
    const auto finished = [&status] { return status.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    while (!finished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks for the result only when it is there. After a missed deadline the function still
    // returns late, since a future from std::async waits for its thread when destroyed.
    return finished() ? status.get() : QStringLiteral("(still running)");
}

} // namespace

class LandingCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arguments()
    {
        // The page goes to /dev/null and --write-out prints the code, so the code is all there is
        // to read from the output. --proto keeps curl to http and https.
        QCOMPARE(LandingCheck::curlArguments(QStringLiteral("https://a.example"), LandingCheck::Method::Head),
                 (QStringList{"--silent", "--head", "--max-time", "8", "--proto", "=http,https", "--output",
                              "/dev/null", "--write-out", "%{http_code}", "--", "https://a.example"}));
        // An address that looks like an option shows why "--" is needed: it must come right before
        // the address, which must be last, or curl would read "-x" as a setting.
        const QStringList get = LandingCheck::curlArguments(QStringLiteral("-x"), LandingCheck::Method::OneByteGet);
        QVERIFY(get.contains(QStringLiteral("--range")));
        // The range 0-0 asks for the first byte alone, so a GET does not fetch the whole page.
        QCOMPARE(get.at(get.indexOf(QStringLiteral("--range")) + 1), QStringLiteral("0-0"));
        QVERIFY(!get.contains(QStringLiteral("--head")));
        QCOMPARE(get.last(), QStringLiteral("-x"));
        QCOMPARE(get.at(get.size() - 2), QStringLiteral("--"));
    }

    void status_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("ok") << "200"
                            << "✅ reachable (200)" << true;
        // A redirect counts as reachable, since the server did answer.
        QTest::newRow("redirect") << "301"
                                  << "✅ reachable (301)" << true;
        QTest::newRow("missing") << "404"
                                 << "⚠️ not reachable (404)" << false;
        // curl prints 000 when it got no HTTP answer, for example on a refused connection.
        QTest::newRow("no answer") << "000"
                                   << "⚠️ not reachable (000)" << false;
        // Without any output there is no code to show, and the text says "timeout" instead.
        QTest::newRow("curl not run") << ""
                                      << "⚠️ not reachable (timeout)" << false;
    }
    void status()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, reachable);
        const StatusEntry answer = LandingCheck::status(code);
        QCOMPARE(statusText::shown(answer), text);
        // The severity has to agree with the text, so success stands for the reachable codes and
        // nothing else.
        QCOMPARE(answer.severity == StatusSeverity::Success, reachable);
    }

    void checkable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("https") << "https://shop.example/" << true;
        // Schemes are compared without regard to case.
        QTest::newRow("upper-case scheme") << "HTTPS://shop.example" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://shop.example" << false;
        // An address without a scheme is turned down and not completed with a guessed one.
        QTest::newRow("bare host") << "shop.example" << false;
        QTest::newRow("option-like") << "-K/etc/passwd" << false;
        QTest::newRow("two spaces") << "  " << false;
    }
    void checkable()
    {
        QFETCH(QString, address);
        QFETCH(bool, checkable);
        QCOMPARE(LandingCheck::isCheckable(address), checkable);
    }

    // The system's curl against a server on this machine.
    void realServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("ok") << "/ok"
                            << "✅ reachable (200)" << QStringList{"HEAD /ok"};
        // The server sends the browser on to /ok. Had curl followed, a second request would stand
        // in the list.
        QTest::newRow("redirect is not followed") << "/moved"
                                                  << "✅ reachable (302)" << QStringList{"HEAD /moved"};
        QTest::newRow("missing") << "/gone"
                                 << "⚠️ not reachable (404)" << QStringList{"HEAD /gone"};
        // A refused HEAD says nothing about the page, so the check asks again with a GET, whose
        // 200 decides.
        QTest::newRow("HEAD refused with 405: one-byte GET")
            << "/nohead"
            << "✅ reachable (200)" << QStringList{"HEAD /nohead", "GET /nohead range=bytes=0-0"};
        // 501 leads to the same second try. The text shows the 503 of the GET, not the 501 that
        // came first.
        QTest::newRow("HEAD refused with 501, GET fails too")
            << "/nohead501"
            << "⚠️ not reachable (503)" << QStringList{"HEAD /nohead501", "GET /nohead501 range=bytes=0-0"};
    }
    void realServer()
    {
        QFETCH(QString, path);
        QFETCH(QString, status);
        QFETCH(QStringList, requests);
        // New for each row, so its list of requests starts empty.
        LandingServer server;
        QCOMPARE(landingStatus(server.url(path)), status);
        QCOMPARE(server.requests(), requests);
    }

    void nothingListens()
    {
        // Stays alive during the check, so that the port keeps refusing connections.
        const test::RefusedPort refused;
        QVERIFY(refused.port() != 0);
        QCOMPARE(
            landingStatus(QStringLiteral("http://127.0.0.1:") + QString::number(refused.port()) + QStringLiteral("/")),
            QStringLiteral("⚠️ not reachable (000)"));
    }

    void notHttpIsNotAsked()
    {
        // An address that is not http or https gets a result of its own, distinct from "not
        // reachable".
        QCOMPARE(landingStatus(QStringLiteral("file:///etc/passwd")), statusText::shown(LandingCheck::notChecked()));
        // Without a curl to run, the check reads as a time-out.
        QCOMPARE(statusText::shown(
                     LandingCheck::check(QStringLiteral("https://shop.example"), QStringLiteral("/nonexistent/curl"))),
                 QStringLiteral("⚠️ not reachable (timeout)"));
    }
};

TAVRIN_TEST(LandingCheckTest)
#include "LandingCheckTest.moc"
