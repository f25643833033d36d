/*
 * Talks to a real DebugServer over a local socket in a temporary folder, with fake providers
 * behind it, and checks the lines that come back. Every test and every data row gets a fresh
 * folder, fake and listening server. The tests steer answers by setting fields of the fake and
 * read its list of calls to see what got through. The server shares the test's thread, so a wait
 * has to keep the event loop running; the one client that blocks therefore works in a thread of
 * its own. Some tests start a second server to try missing providers and unsuitable socket paths.
 */
#include "HarniskRunApp/Bridge/DebugServer.h"
#include "HarniskRunApp/Bridge/BridgeConnection.h"
#include "HarniskRunApp/Bridge/DebugClient.h"
#include "tests/HarniskRunApp/Bridge/FakeProviders.h"
#include "tests/support/TestRegistry.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tavrin;
using test::FakeProviders;

namespace {

// A debug client in the test's own thread: what it reads waits on the event loop, so that the
// server in the same thread gets on meanwhile.
class LineClient final {
public:
    // Only starts connecting; the tests check connected() before they send anything.
    explicit LineClient(const QString& path) { m_socket.connectToServer(path); }

    // Can succeed before the server has accepted, since the system completes the connection from
    // the listen queue. Tests that need the client registered therefore wait for the registry's
    // size as well.
    bool connected() { return m_socket.waitForConnected(5000); }
    // Adds the line feed that ends a request. The write is only queued and goes out once the event
    // loop runs, usually inside next().
    void send(const QByteArray& line) { m_socket.write(line + '\n'); }
    // The next line without its line feed; absent when none comes in time.
    std::optional<QByteArray> next(int timeoutMs = 5000)
    {
        // True only once a line feed has arrived, so half an answer is never handed out.
        if (!QTest::qWaitFor([this] { return m_socket.canReadLine(); }, timeoutMs))
            return std::nullopt;
        // Takes off exactly the one line feed.
        return m_socket.readLine().chopped(1);
    }
    // For tests that send bytes without a line feed or watch the connection's state.
    QLocalSocket& socket() { return m_socket; }

private:
    QLocalSocket m_socket;
};

// A socket file that nobody listens at any more, as an ended program leaves it.
bool makeStaleSocket(const QString& path)
{
    // The descriptor is bound but never listens. Closing it leaves the file in place, because only
    // unlinking removes a socket's name.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The zeroed struct supplies the ending null byte, provided the path is shorter than sun_path.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // This is the step that creates the file. Its result is kept first, so the descriptor is
    // closed whether or not it worked.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

// The bridge socket: one JSON answer per request line, malformed and oversized lines answered
// with an error, answers matched by id, events pushed to every open client, and a socket only
// its owner can reach.
class DebugServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row.
    void init()
    {
        // Has to come first, since path() reads this folder.
        m_folder = std::make_unique<QTemporaryDir>();
        m_fake = std::make_shared<FakeProviders>();
        // The state that snapshot answers are expected to show.
        m_fake->state = {{QStringLiteral("projects"), QStringLiteral("3")}};
        m_fake->picture = QByteArray("PNG");
        // The server's providers work on the same fake that the test holds, so a test can still
        // change it after the server is listening.
        m_server = std::make_unique<DebugServer>(9333, QStringLiteral("Tavrin"), FakeProviders::all(m_fake));
        // listen() returns the reason for a failure, so nothing means success.
        QCOMPARE(m_server->listen(path()), std::nullopt);
    }
    // The server goes before the folder that holds its socket. The fake stays until the next
    // init() replaces it.
    void cleanup()
    {
        m_server.reset();
        m_folder.reset();
    }

    // The id is optional and comes back as it was given, whether number, text or array; without
    // one the answer has no id key. Answers have sorted keys, so whole lines can be compared.
    void answersEachKindOfRequest_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("snapshot") << QByteArray(R"({"request":"snapshot","id":1})")
                                  << QByteArray(R"({"answer":"snapshot","id":1,"state":{"projects":"3"}})");
        // The message names the parameter's key, which shows that the parameters reached the
        // provider.
        QTest::newRow("navigate")
            << QByteArray(R"({"request":"navigate","route":"home","parameters":{"tab":"a/b"}})")
            << QByteArray(R"({"answer":"navigate","result":{"message":"home with tab","success":true}})");
        // An unknown route is a normal answer with success false, not an answer of kind "error".
        QTest::newRow("navigate to an unknown route")
            << QByteArray(R"({"request":"navigate","route":"moon","id":"x"})")
            << QByteArray(
                   R"({"answer":"navigate","id":"x","result":{"message":"unknown route: moon","success":false}})");
        // The echo action returns its parameters as output, so the pair k and v is seen going in
        // and coming out.
        QTest::newRow("action with parameters")
            << QByteArray(R"({"request":"action","action":"echo","parameters":{"k":"v"},"id":[1]})")
            << QByteArray(
                   R"({"answer":"action","id":[1],"result":{"message":"echo","output":{"k":"v"},"success":true}})");
        QTest::newRow("routes") << QByteArray(R"({"request":"routes"})")
                                << QByteArray(R"({"answer":"routes","routes":["home"]})");
        QTest::newRow("actions") << QByteArray(R"({"request":"actions"})")
                                 << QByteArray(R"({"actions":["wait","echo"],"answer":"actions"})");
        // The picture travels as Base64: the three bytes PNG become the four characters UE5H.
        QTest::newRow("screenshot") << QByteArray(R"({"request":"screenshot"})")
                                    << QByteArray(R"({"answer":"screenshot","png":"UE5H"})");
        // Nothing to report leaves the key out: the answer still names its kind, with neither a
        // null nor an error.
        QTest::newRow("topology without a graph")
            << QByteArray(R"({"request":"topology"})") << QByteArray(R"({"answer":"topology"})");
        QTest::newRow("coverage the provider does not supply")
            << QByteArray(R"({"request":"coverage"})") << QByteArray(R"({"answer":"coverage"})");
        // init() sets no step in the fake, so here too only the kind comes back.
        QTest::newRow("explore without a step") << QByteArray(
            R"({"request":"explore","explore":{"allow_actions":[],"deny_actions":[],"target_routes":[]}})")
                                                << QByteArray(R"({"answer":"explore"})");
    }
    void answersEachKindOfRequest()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        LineClient client(path());
        QVERIFY(client.connected());
        client.send(request);
        QCOMPARE(client.next().value_or("(none)"), answer);
    }

    // The exploration request reaches the provider whole, and its step comes back whole.
    void anExplorationStepGoesBothWays()
    {
        // The absent route must be missing from the answer's JSON, and the final 12 appears there
        // as latency_ms.
        UITopologyExploreActionResult tried{
            QStringLiteral("a1"), QStringLiteral("click"), std::nullopt, true, QStringLiteral("ok"), 12};
        // Discovered edges and coverage are left alone and are expected as zeros, so the record's
        // defaults are checked too.
        UITopologyExploreStepResult step;
        step.success = true;
        step.message = QStringLiteral("one step");
        step.actionsAttempted = 1;
        step.actionsExecuted = 1;
        step.discoveredNodes = 2;
        step.actions = {tried};
        // Set before the request goes out, since the fake answers with whatever it holds at that
        // moment.
        m_fake->step = step;
        LineClient client(path());
        QVERIFY(client.connected());
        client.send(
            R"({"request":"explore","id":3,"explore":{"max_actions":3,"allow_actions":["click","type"],"deny_actions":["quit"],"target_routes":["main"]}})");
        QCOMPARE(
            client.next().value_or("(none)"),
            QByteArray(
                R"({"answer":"explore","id":3,"result":{"actions":[{"action_id":"a1","action_type":"click","latency_ms":12,"message":"ok","success":true}],"actions_attempted":1,"actions_executed":1,"coverage":{"critical_edges_total":0,"critical_edges_validated":0,"visited_edges":0,"visited_nodes":0},"discovered_edges":0,"discovered_nodes":2,"message":"one step","success":true}})"));
        // The fake logs the decoded request as one text. Comparing the whole list also shows that
        // it was called exactly once.
        QCOMPARE(m_fake->calls,
                 QStringList{QStringLiteral("exploreStep max=3 allow=click,type deny=quit target=main")});
    }

    // Fields are compared one by one because the start time differs on each run.
    void infoNamesTheServer()
    {
        LineClient client(path());
        QVERIFY(client.connected());
        client.send(R"({"request":"info","id":5})");
        const std::optional<QByteArray> line = client.next();
        QVERIFY(line);
        const QJsonObject info = QJsonDocument::fromJson(*line).object();
        QCOMPARE(info.value(QStringLiteral("service")).toString(), QStringLiteral("Tavrin"));
        // What listens is the socket; no port is named, since none is opened.
        QCOMPARE(info.value(QStringLiteral("socket")).toString(), path());
        QVERIFY(!info.contains(QStringLiteral("port")));
        QCOMPARE(info.value(QStringLiteral("id")).toInt(), 5);
        // The Z marks the time as UTC; the rest of it cannot be predicted.
        QVERIFY(info.value(QStringLiteral("started")).toString().endsWith(u'Z'));
    }

    void aMissingProviderIsAnError()
    {
        auto fake = std::make_shared<FakeProviders>();
        // Only the first provider is filled in; the four empty places are what the requests below
        // run into.
        DebugServer bare(1, QStringLiteral("bare"), DebugProviders{fake, {}, {}, {}, {}});
        // Needs a path of its own, because m_server is already listening at path().
        const QString barePath = m_folder->path() + QStringLiteral("/bare.sock");
        QCOMPARE(bare.listen(barePath), std::nullopt);
        LineClient client(barePath);
        QVERIFY(client.connected());
        for (const char* kind : {"navigate", "routes", "action", "actions", "screenshot", "topology"}) {
            // Every request carries a route and an action, needed or not, so that the missing
            // provider is the only thing left to complain about.
            client.send("{\"request\":\"" + QByteArray(kind) + "\",\"route\":\"r\",\"action\":\"a\",\"id\":9}");
            // The error names the kind that was asked for and still carries the id 9.
            QCOMPARE(client.next(),
                     std::optional<QByteArray>("{\"answer\":\"error\",\"error\":\"the application offers no "
                                               + QByteArray(kind) + "\",\"id\":9}"));
        }
        // The provider that does exist must not be called in place of a missing one.
        QCOMPARE(fake->calls, QStringList());
    }

    void malformedLinesAreAnsweredAndTheConnectionStays_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("answer");
        // Only the beginning is given, since the parser's own message follows it.
        QTest::newRow("not JSON") << QByteArray("hello") << QByteArray("{\"answer\":\"error\",\"error\":\"not JSON: ");
        QTest::newRow("an array") << QByteArray("[1]")
                                  << QByteArray(R"({"answer":"error","error":"a request is a JSON object"})");
        // This text is complete up to the closing brace, so it also settles that the id is not
        // repeated for an unknown kind.
        QTest::newRow("unknown kind") << QByteArray(R"({"request":"dance","id":1})")
                                      << QByteArray(R"({"answer":"error","error":"unknown request: dance"})");
        // The wording of the error is left open; what matters is that echo does not run.
        QTest::newRow("a parameter that is no text")
            << QByteArray(R"({"request":"action","action":"echo","parameters":{"n":1}})")
            << QByteArray("{\"answer\":\"error\",\"error\":\"");
    }
    // Sends a bad line, an empty one and a good one in a row. Exactly one error and then the
    // snapshot must come back, so an answer to the empty line would show up as a wrong second
    // line.
    void malformedLinesAreAnsweredAndTheConnectionStays()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, answer);
        LineClient client(path());
        QVERIFY(client.connected());
        client.send(line);
        client.send(""); // empty lines are skipped without an answer
        client.send(R"({"request":"snapshot","id":2})");
        const std::optional<QByteArray> error = client.next();
        QVERIFY(error);
        QVERIFY2(error->startsWith(answer), error->constData());
        QCOMPARE(client.next(), std::optional<QByteArray>(R"({"answer":"snapshot","id":2,"state":{"projects":"3"}})"));
        // Matters for the row with the bad parameter: the request is refused before the action is
        // executed.
        QVERIFY(!m_fake->calls.contains(QStringLiteral("execute echo")));
    }

    // A line longer than the bound, whole or still without its end, is answered with an error
    // and the client is dropped: nothing it sends can make the program hold more than that.
    void aTooLongLineEndsTheConnection_data()
    {
        QTest::addColumn<QByteArray>("sent");
        // The value alone is as long as the bound, so the text around it pushes the line over.
        const QByteArray request = "{\"request\":\"action\",\"action\":\"echo\",\"parameters\":{\"v\":\""
            + QByteArray(DebugServer::maxLineBytes, 'x') + "\"}}";
        QTest::newRow("whole line") << request + '\n';
        // Without a line end the server has to judge by what has piled up; if it waited for the
        // line feed, no answer would come.
        QTest::newRow("no line end yet") << request;
    }
    void aTooLongLineEndsTheConnection()
    {
        QFETCH(QByteArray, sent);
        LineClient client(path());
        QVERIFY(client.connected());
        // Waits until the server knows the client. Otherwise the count of 0 further down could
        // mean "not yet registered" and not "dropped".
        QTRY_COMPARE(m_server->clientRegistry().clients.size(), 1);
        // Written directly, because send() would add the line feed that the second row leaves out.
        client.socket().write(sent);
        // The error has to arrive before the connection ends, so the client learns the reason.
        QCOMPARE(client.next(), std::optional<QByteArray>(R"({"answer":"error","error":"request line too long"})"));
        QTRY_COMPARE(client.socket().state(), QLocalSocket::UnconnectedState);
        QTRY_COMPARE(m_server->clientRegistry().clients.size(), 0);
        QVERIFY(!m_fake->calls.contains(QStringLiteral("execute echo")));
    }

    // Here the line is exactly as long as the bound. The head has 55 bytes and the tail 3, so the
    // value fills maxLineBytes - 58, and the bound itself is still allowed.
    void aLineJustWithinTheBoundIsAnswered()
    {
        const QByteArray head = "{\"request\":\"action\",\"action\":\"echo\",\"parameters\":{\"v\":\"";
        const QByteArray tail = "\"}}";
        const QByteArray value(DebugServer::maxLineBytes - head.size() - tail.size(), 'x');
        LineClient client(path());
        QVERIFY(client.connected());
        client.send(head + value + tail);
        // A longer wait than usual, since a whole line of the greatest length has to pass through
        // this one thread.
        const std::optional<QByteArray> answer = client.next(20000);
        QVERIFY(answer);
        QVERIFY(answer->contains(R"("success":true)"));
        // Unlike the client with the longer line, this one stays connected.
        QCOMPARE(client.socket().state(), QLocalSocket::ConnectedState);
    }

    // A request that waits lets a later one answer first; each answer carries its request's id.
    void answersCarryTheirIds()
    {
        LineClient client(path());
        QVERIFY(client.connected());
        // This action answers late, which gives the snapshot sent after it the chance to overtake.
        client.send(R"({"request":"action","action":"wait","id":1})");
        client.send(R"({"request":"snapshot","id":2})");
        const std::optional<QByteArray> first = client.next();
        const std::optional<QByteArray> second = client.next();
        // Both must be there before either is dereferenced.
        QVERIFY(first && second);
        // Sent as 1 and 2, answered as 2 and 1: a client has to match answers by id and not by
        // order.
        QCOMPARE(QJsonDocument::fromJson(*first).object().value(QStringLiteral("id")).toInt(), 2);
        QCOMPARE(QJsonDocument::fromJson(*second).object().value(QStringLiteral("id")).toInt(), 1);
    }

    // A client that leaves while its request still runs is dropped; the late answer goes
    // nowhere and the server goes on.
    void aClientThatLeavesIsDropped()
    {
        {
            LineClient client(path());
            QVERIFY(client.connected());
            // Makes sure the later count of 0 is a removal.
            QTRY_COMPARE(m_server->clientRegistry().clients.size(), 1);
            client.send(R"({"request":"action","action":"wait","id":1})");
            // The action has to be running before the block ends and the client's destructor
            // closes the socket; otherwise nothing would be left to answer late.
            QTRY_VERIFY(m_fake->calls.contains(QStringLiteral("execute wait")));
        }
        QTRY_COMPARE(m_server->clientRegistry().clients.size(), 0);
        // The late answer is handed to the server in the same turn of the event loop.
        QTRY_VERIFY(m_fake->calls.contains(QStringLiteral("answer wait")));
        // A new client gets its answer, so neither the loss of the first nor its late answer
        // stopped the server.
        LineClient next(path());
        QVERIFY(next.connected());
        next.send(R"({"request":"snapshot"})");
        QVERIFY(next.next());
    }

    void aBroadcastReachesEveryOpenClient()
    {
        LineClient first(path());
        LineClient second(path());
        QVERIFY(first.connected() && second.connected());
        // A broadcast goes to the registered clients, so both have to be in the registry first.
        QTRY_COMPARE(m_server->clientRegistry().clients.size(), 2);
        // The text is passed on as it is: the slash arrives unescaped, unlike in lines that the
        // encoder writes.
        m_server->clientRegistry().broadcast(R"({"event":"x/y"})");
        QCOMPARE(first.next(), std::optional<QByteArray>(R"({"event":"x/y"})"));
        QCOMPARE(second.next(), std::optional<QByteArray>(R"({"event":"x/y"})"));

        // A closed client hears nothing more and stays registered until its connection ends.
        m_server->clientRegistry().clients.begin().value()->markClosed();
        m_server->clientRegistry().broadcast(R"({"event":"again"})");
        // One of these two waits is bound to run out, hence the shorter time.
        const std::optional<QByteArray> heardFirst = first.next(1000);
        const std::optional<QByteArray> heardSecond = second.next(1000);
        // Which client comes first in the registry is not assumed, only that exactly one of the
        // two still hears the event.
        QCOMPARE(int(heardFirst.has_value()) + int(heardSecond.has_value()), 1);
        QCOMPARE(heardFirst.value_or(heardSecond.value_or(QByteArray())), QByteArray(R"({"event":"again"})"));
        // Being marked closed stops the events but does not remove the entry.
        QCOMPARE(m_server->clientRegistry().clients.size(), 2);
    }

    // The blocking client keeps events that arrive while it waits for an answer.
    void theBlockingClientKeepsEventsForLater()
    {
        // Declared before the task that refers to it. If a check below fails and the test returns
        // early, the task's future is destroyed first and waits for the thread, so the thread
        // never uses a dead promise.
        std::promise<void> connected;
        auto ready = connected.get_future();
        // The client blocks while it waits, so it needs its own thread; this one has to keep
        // running the event loop for the server.
        auto asked = std::async(std::launch::async, [this, &connected] {
            BridgeConnection connection(path());
            QStringList seen;
            // On failure the promise stays unset, and the wait for it below runs out and fails the
            // test.
            if (!connection.connectToServer(5000))
                return seen << connection.error();
            connected.set_value();
            // The event is broadcast while this call is waiting. It must return the answer and
            // must not take the event for it.
            const auto answer = connection.request(BridgeConnection::actionRequest(QStringLiteral("wait")), 5000);
            seen << (answer ? answer->value(QStringLiteral("answer")).toString() : connection.error());
            // Hands out the event that came in during the request.
            const auto event = connection.nextEvent(1000);
            seen << (event ? event->value(QStringLiteral("event")).toString() : connection.error());
            return seen;
        });
        // Asks with a wait of zero again and again; a blocking wait would stop the event loop and
        // with it the server.
        QVERIFY(QTest::qWaitFor(
            [&ready] { return ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 5000));
        // Broadcasting only after the action has begun puts the event between the request and its
        // answer.
        QTRY_VERIFY(m_fake->calls.contains(QStringLiteral("execute wait")));
        m_server->clientRegistry().broadcast(R"({"event":"error_added"})");
        QVERIFY(QTest::qWaitFor(
            [&asked] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
        // get() cannot block here, because the check above found the result ready.
        QCOMPARE(asked.get(), (QStringList{QStringLiteral("action"), QStringLiteral("error_added")}));
    }

    // Owner only on both levels: 0600 for the socket and 0700 for the folder around it. The mask
    // 0777 strips the bits that hold the file type.
    void theSocketIsTheOwnersAlone()
    {
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);
        QCOMPARE(::stat(QFile::encodeName(m_folder->path()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0700u);
    }

    // The setUp words are matched in the body, so a new row needs a branch there. A row with an
    // empty problem is one where listening must work.
    void listenRefuses_data()
    {
        QTest::addColumn<QString>("setUp"); // what lies at the path before
        QTest::addColumn<QString>("problem"); // a part of the reason; empty: it listens
        QTest::newRow("a relative path") << "relative"
                                         << "must be absolute";
        QTest::newRow("a folder others may enter") << "open folder"
                                                   << "mode 0700";
        QTest::newRow("a missing folder is made") << "missing folder"
                                                  << "";
        QTest::newRow("a file") << "file"
                                << "is no socket";
        // The other listener is this test's own m_server; the refusal speaks of a program all the
        // same.
        QTest::newRow("a live server") << "live"
                                       << "another program listens";
        QTest::newRow("a stale socket is replaced") << "stale"
                                                    << "";
    }
    void listenRefuses()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, problem);
        // The place used by the rows that do not choose another one.
        QString target = m_folder->path() + QStringLiteral("/other.sock");
        if (setUp == u"relative") {
            target = QStringLiteral("bridge.sock");
        } else if (setUp == u"open folder") {
            const QString open = m_folder->path() + QStringLiteral("/open");
            QVERIFY(QDir().mkpath(open));
            // Set explicitly, since the mode that mkpath gives depends on the process's umask.
            QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
            target = open + QStringLiteral("/bridge.sock");
        } else if (setUp == u"missing folder") {
            // The folder "new" is not created here; listen() has to make it.
            target = m_folder->path() + QStringLiteral("/new/bridge.sock");
        } else if (setUp == u"file") {
            QFile file(target);
            // Opening for writing creates an empty regular file, which is closed at the end of the
            // branch.
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setUp == u"live") {
            target = path();
        } else if (setUp == u"stale") {
            QVERIFY(makeStaleSocket(target));
        }
        // No providers are needed, as only the listening is tested.
        DebugServer other(1, QStringLiteral("other"), {});
        const std::optional<QString> refused = other.listen(target);
        if (problem.isEmpty()) {
            QCOMPARE(refused, std::nullopt);
            QVERIFY(other.listening());
            // For the stale row this shows that a live socket has taken the dead one's place.
            LineClient client(target);
            QVERIFY(client.connected());
            struct stat status {};
            // For the missing folder this checks that it was made with access for its owner alone.
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), &status), 0);
            QCOMPARE(status.st_mode & 0777, 0700u);
            return;
        }
        QVERIFY(refused);
        // Only a part of the reason is compared, so the rest of the wording may change.
        QVERIFY2(refused->contains(problem), qPrintable(*refused));
        QVERIFY(!other.listening());
        // The live server keeps its socket.
        LineClient client(path());
        // Checked after every refusal, but it matters most in the live row, where the refused
        // server was given this very path.
        QVERIFY(client.connected());
    }

private:
    // Valid only between init() and cleanup(), while the folder exists.
    QString path() const { return m_folder->path() + QStringLiteral("/bridge.sock"); }

    std::unique_ptr<QTemporaryDir> m_folder;
    // Shared with the providers inside the server, so the fake lives as long as either side uses
    // it.
    std::shared_ptr<FakeProviders> m_fake;
    std::unique_ptr<DebugServer> m_server;
};

TAVRIN_TEST(DebugServerTest)

#include "DebugServerTest.moc"
