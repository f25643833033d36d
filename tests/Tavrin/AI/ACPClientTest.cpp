/*
 * Tests the client in two ways: functions of ACPMessages are called directly with tables of JSON
 * and paths, and an ACPClient talks to a scripted agent process. There the "@fake" lines of a
 * prompt tell the agent what to do, and the outcome is read from the answer text, the agent's log
 * of received messages and the files on disk. init clears the agent's variables, so a test must
 * set its own before it calls started(), because a process takes its environment at its start.
 * Prompts that have to overlap run on threads of their own against one client.
 */
#include "Tavrin/AI/ACPClient.h"
#include "Tavrin/AI/ACPMessages.h"
#include "common/Cancelled.h"
#include "common/WibbeltLogger.h"
#include "tests/support/FutureReady.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>
#include <optional>

using namespace tavrin;

namespace {

QString fakeAcpAgent()
{
    return test::fixturePath("bin/acp/fake-acp-agent");
}

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Every message the fake agent received, in order.
QList<QJsonObject> agentLog(const QString& path)
{
    QList<QJsonObject> messages;
    for (const QByteArray& line : test::readFile(path).split('\n'))
        if (!line.isEmpty())
            messages << QJsonDocument::fromJson(line).object();
    return messages;
}

// Runs the call and returns the kind of its ACPError; other exceptions pass through. QFAIL cannot
// be used here, as it returns without a value, so the failure is recorded with qFail and the kind
// returned after it is only a filler.
template <typename Call>
ACPError::Kind acpFailureOf(Call call)
{
    try {
        call();
    } catch (const ACPError& error) {
        return error.kind();
    }
    QTest::qFail("no ACPError thrown", __FILE__, __LINE__);
    return ACPError::Kind::rpc;
}

// How a call ended: its answer's length, "cancelled", or the kind of its ACPError.
template <typename Call>
QString outcomeOf(Call call)
{
    // Each ending becomes a text, so one column of a data table can hold the expected one. An
    // exception of another type passes through to the future.
    try {
        return QStringLiteral("answer of %1").arg(call().size());
    } catch (const Cancelled&) {
        return QStringLiteral("cancelled");
    } catch (const ACPError& error) {
        return QStringLiteral("error %1").arg(static_cast<int>(error.kind()));
    }
}

// A text file of `size` ASCII characters in many lines, and its SHA-256 in hex.
std::pair<QString, QByteArray> bigTextFile(qsizetype size)
{
    QByteArray content;
    content.reserve(size);
    // The numbers make the lines differ, so a lost, doubled or swapped piece changes the digest.
    // Whole lines are added until the size is reached and the surplus is cut: for 100 characters,
    // four lines of 31 give 124, of which 100 remain.
    for (int line = 0; content.size() < size; ++line)
        content += "line " + QByteArray::number(line) + " of a large file to read\n";
    content.truncate(size);
    const QString path = test::homeDir() + QStringLiteral("/big-%1.txt").arg(size);
    test::writeFile(path, content);
    return {path, QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()};
}

// Far more than the usual buffer of a pipe, so whoever writes this much must wait until the other
// side reads. The type matches the columns of the data tables, which Qt Test checks.
constexpr qsizetype fiveMegabytes = 5 * 1024 * 1024;
constexpr qsizetype twoMegabytes = 2 * 1024 * 1024;

} // namespace

class ACPClientTest : public QObject {
    Q_OBJECT

    QString m_log;

    // Starts one agent for the client. The pointer lets a test destroy the client at a chosen
    // moment, while its agent is still busy.
    std::unique_ptr<ACPClient> started()
    {
        auto client = std::make_unique<ACPClient>();
        client->start(fakeAcpAgent(), {});
        return client;
    }

    // Opens a new session without folder or model for each call, so reading a file is refused
    // there; a test that reads needs a session with a folder. The timeout is in seconds.
    QString ask(ACPClient& client, const QString& prompt, int timeout = 20)
    {
        const QString session = client.newSession(std::nullopt, std::nullopt);
        return client.promptIn(session, prompt, timeout);
    }

    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    // The variables outlive a test: FAKE_ACP_AUTH left from signInRequired would make the
    // newSession of later tests fail.
    void init()
    {
        m_log = test::homeDir() + "/agent-log.jsonl";
        QFile::remove(m_log);
        qputenv("FAKE_ACP_LOG", m_log.toUtf8());
        qunsetenv("FAKE_ACP_ANSWER");
        qunsetenv("FAKE_ACP_AUTH");
    }

    void progressLines_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line"); // "-" = none
        // 200 letters and "bcd" make 203 characters. The expected line is 77 letters and "bcd",
        // which is the last 80, so the newest text stays visible.
        const QString longText(200, QLatin1Char('a'));
        QTest::newRow("chunk")
            << R"({"method":"session/update","params":{"update":{"sessionUpdate":"agent_message_chunk","content":{"text":"  hello \n"}}}})"
            << "hello";
        QTest::newRow("long chunk keeps the tail")
            << QStringLiteral(
                   R"({"method":"session/update","params":{"update":{"sessionUpdate":"agent_message_chunk","content":{"text":"%1bcd"}}}})")
                   .arg(longText)
            << QString(77, QLatin1Char('a')) + "bcd";
        QTest::newRow("spaces only")
            << R"({"method":"session/update","params":{"update":{"sessionUpdate":"agent_message_chunk","content":{"text":"   "}}}})"
            << "-";
        QTest::newRow("tool with title")
            << R"({"method":"session/update","params":{"update":{"sessionUpdate":"tool_call","title":"Read main.cpp"}}})"
            << "Werkzeug: Read main.cpp";
        QTest::newRow("tool update without title")
            << R"({"method":"session/update","params":{"update":{"sessionUpdate":"tool_call_update"}}})"
            << "Werkzeug: tool_call_update";
        QTest::newRow("plan") << R"({"method":"session/update","params":{"update":{"sessionUpdate":"plan"}}})"
                              << "Plant…";
        QTest::newRow("other update")
            << R"({"method":"session/update","params":{"update":{"sessionUpdate":"available_commands_update"}}})"
            << "-";
        // A plan update counts only under session/update, so the method has to be checked as well
        // as the update's type.
        QTest::newRow("other method") << R"({"method":"session/other","params":{"update":{"sessionUpdate":"plan"}}})"
                                      << "-";
    }

    void progressLines()
    {
        QFETCH(QString, message);
        QFETCH(QString, line);
        const auto got = ACPMessages::progressLine(QJsonDocument::fromJson(message.toUtf8()).object());
        QCOMPARE(got.value_or("-"), line);
    }

    void pathsUnderRoot_data()
    {
        QTest::addColumn<QString>("path"); // "$" stands for a temporary folder holding a/b and a/bc
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("under");
        QTest::newRow("inside") << "$/a/b/x"
                                << "$/a/b" << true;
        QTest::newRow("the root itself") << "$/a/b/"
                                         << "$/a/b" << true;
        // As text, the path begins with the root. Only a comparison by whole folder names tells bc
        // from b.
        QTest::newRow("sibling with common prefix") << "$/a/bc/x"
                                                    << "$/a/b" << false;
        // Resolved by the kernel, a ".." above the root leaves it, wherever it leads after.
        QTest::newRow("dot-dot above the root and back") << "$/a/b/../b/x"
                                                         << "$/a/b" << false;
        // docs links to $/a/bc, so docs/.. is $/a and the path means $/a/x. Shortening the text
        // first would give $/a/b/x and wrongly pass.
        QTest::newRow("dot-dot after a link that leads out") << "$/a/b/docs/../x"
                                                             << "$/a/b" << false;
        QTest::newRow("dot-dot outside") << "$/a/b/../c/x"
                                         << "$/a/b" << false;
        QTest::newRow("root with slash") << "$/a/b/x"
                                         << "$/a/b/" << true;
        QTest::newRow("a committed link that leads out") << "$/a/b/docs/x"
                                                         << "$/a/b" << false;
        // The leading tilde must be expanded to the home folder before the comparison, as the root
        // is given in full.
        QTest::newRow("tilde") << "~/p/x" << test::homeDir() + "/p" << true;
    }

    void pathsUnderRoot()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(bool, under);
        const QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/a/b") && QDir().mkpath(dir.path() + "/a/bc"));
        // The link's target is relative to the folder that holds the link, so ../bc from a/b is
        // a/bc. The file x is not created anywhere: a path whose last part does not exist must be
        // judged too.
        QVERIFY(QFile::link("../bc", dir.path() + "/a/b/docs"));
        QVERIFY(QDir().mkpath(test::homeDir() + "/p"));
        QCOMPARE(ACPMessages::isUnder(QString(path).replace("$", dir.path()), QString(root).replace("$", dir.path())),
                 under);
    }

    void permissionChoice_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("root"); // empty = no write root
        QTest::addColumn<QString>("outcome");
        // The two lists hold the same options in opposite order, so picking simply the first would
        // fail one of the read rows. The capitals in REJECT_once show that the kind is compared
        // without regard to case.
        const QString allowFirst =
            R"([{"optionId":"a","name":"Allow","kind":"allow_once"},{"optionId":"r","name":"No","kind":"reject_once"}])";
        const QString rejectFirst =
            R"([{"optionId":"r","name":"No","kind":"REJECT_once"},{"optionId":"a","name":"Allow","kind":"allow_once"}])";
        // Builds the parameters of one permission request. Without a location the key is left out
        // altogether. The three texts go in with one arg call, so a percent sign inside one of
        // them is not taken for a place to fill.
        auto call = [](const QString& kind, const QString& options, const QString& location = {}) {
            const QString locations = location.isEmpty()
                ? QString()
                : QStringLiteral(R"(,"locations":[{"path":"%1"}])").arg(location);
            return QStringLiteral(R"({"toolCall":{"kind":"%1"%2},"options":%3})").arg(kind, locations, options);
        };
        QTest::newRow("read, allowing option first") << call("read", allowFirst) << ""
                                                     << "selected:a";
        QTest::newRow("read, rejecting option first") << call("read", rejectFirst) << ""
                                                      << "selected:a";
        QTest::newRow("search") << call("search", allowFirst) << ""
                                << "selected:a";
        // These options have no kind, so the name decides, in capitals or not. If each option
        // refuses, the answer is a rejection without an option.
        QTest::newRow("all options deny")
            << call("read", R"([{"optionId":"x","name":"Deny now"},{"optionId":"y","name":"deny always"}])") << ""
            << "rejected";
        QTest::newRow("German refusal") << call("read", R"([{"optionId":"x","name":"Ablehnen"}])") << ""
                                        << "rejected";
        // The first allowing option decides: without an id it cannot be selected, and the next one
        // is not tried in its place.
        QTest::newRow("first allowing option without id")
            << call("read", R"([{"name":"Allow"},{"optionId":"b","name":"Allow too"}])") << ""
            << "rejected";
        QTest::newRow("no options") << call("read", "[]") << ""
                                    << "rejected";
        // Edit, execute and delete need a write root. The location does not matter here, as there
        // is no root to compare it with.
        QTest::newRow("edit without write root") << call("edit", allowFirst, "/w/x") << ""
                                                 << "rejected";
        QTest::newRow("execute without write root") << call("execute", allowFirst) << ""
                                                    << "rejected";
        QTest::newRow("delete without write root") << call("delete", allowFirst, "/w/x") << ""
                                                   << "rejected";
        // A tool call that does not say its kind is refused, even though the only option would
        // allow it.
        QTest::newRow("missing kind") << R"({"options":[{"optionId":"a","name":"Allow"}]})"
                                      << ""
                                      << "rejected";
        QTest::newRow("fetch") << call("fetch", allowFirst) << "$/w"
                               << "rejected";
        QTest::newRow("edit inside write root") << call("edit", allowFirst, "$/w/x") << "$/w"
                                                << "selected:a";
        QTest::newRow("edit outside write root") << call("edit", allowFirst, "$/other/x") << "$/w"
                                                 << "rejected";
        QTest::newRow("edit through a committed link that leads out") << call("edit", allowFirst, "$/w/docs/x") << "$/w"
                                                                      << "rejected";
        QTest::newRow("a move out through a committed link") << call("move", allowFirst, "$/w/docs/moved") << "$/w"
                                                             << "rejected";
        QTest::newRow("delete inside write root") << call("delete", allowFirst, "$/w/x") << "$/w"
                                                  << "selected:a";
        // Reads are judged by the session's folder and not by the write root, which is empty in
        // these rows.
        QTest::newRow("read inside the session's folder") << call("read", allowFirst, "$/w/x") << ""
                                                          << "selected:a";
        QTest::newRow("read outside the session's folder") << call("read", allowFirst, "$/other/x") << ""
                                                           << "rejected";
        QTest::newRow("read through a committed link that leads out") << call("read", allowFirst, "$/w/docs/x") << ""
                                                                      << "rejected";
        // An edit that names no place cannot be checked against the root and is refused. Execute,
        // in the next row, is granted without a place once a root is set.
        QTest::newRow("edit without locations") << call("edit", allowFirst) << "$/w"
                                                << "rejected";
        QTest::newRow("execute with write root") << call("execute", allowFirst) << "$/w"
                                                 << "selected:a";
    }

    void permissionChoice()
    {
        QFETCH(QString, params);
        QFETCH(QString, root);
        QFETCH(QString, outcome);
        // "$" stands for a folder holding the session's folder w, with a link w/docs to a folder
        // beside it, and that folder.
        const QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/w") && QDir().mkpath(dir.path() + "/other"));
        QVERIFY(QFile::link("../other", dir.path() + "/w/docs"));
        const auto writeRoot = root.isEmpty() ? std::nullopt
                                              : std::optional<QString>(QString(root).replace("$", dir.path()));
        const QJsonObject answer =
            ACPMessages::permissionAnswer(
                QJsonDocument::fromJson(QString(params).replace("$", dir.path()).toUtf8()).object(), writeRoot,
                dir.path() + "/w")
                .value("outcome")
                .toObject();
        // Joins the outcome and the option's id, as in "selected:a". A rejection that still
        // carried an id would read "rejected:r" and fail the comparison.
        const QString got = answer.value("outcome").toString()
            + (answer.contains("optionId") ? ":" + answer.value("optionId").toString() : QString());
        QCOMPARE(got, outcome);
    }

    void handshakeSessionAndStreamedAnswer()
    {
        auto client = started();
        QStringList progress;
        std::mutex progressMutex;
        client->setProgressHandler([&](const QString& line) {
            std::lock_guard lock(progressMutex);
            progress << line;
        });
        const QString session = client->newSession(QStringLiteral("/tmp"), QStringLiteral("big-model"));
        const QString answer = client->promptIn(
            session, "@fake split\n@fake foreign\n@fake answer The quick brown fox jumps", 20);
        QCOMPARE(answer, QStringLiteral("The quick brown fox jumps")); // foreign session's chunks left out

        const auto log = agentLog(m_log);
        // Four messages are expected: initialize, the new session, the model and the prompt. Each
        // is a request and takes the next id from 1, so the prompt has id 4.
        QCOMPARE(log.size(), 4);
        QCOMPARE(log[0].value("method").toString(), QStringLiteral("initialize"));
        QCOMPARE(log[0].value("id").toInt(), 1);
        // The whole object is compared, so a capability added or lost fails the test. Reading
        // files is offered to the agent, writing is not.
        QCOMPARE(
            log[0].value("params").toObject(),
            parse(
                R"({"protocolVersion":1,"clientCapabilities":{"fs":{"readTextFile":true,"writeTextFile":false}},"clientInfo":{"name":"Wibbelt","version":"1.0"}})"));
        QCOMPARE(log[1].value("params").toObject(), parse(R"({"cwd":"/tmp","mcpServers":[]})"));
        QCOMPARE(log[2].value("method").toString(), QStringLiteral("session/set_config_option"));
        QCOMPARE(log[2].value("params").toObject().value("value").toString(), QStringLiteral("big-model"));
        QCOMPARE(log[3].value("id").toInt(), 4);
        QCOMPARE(log[3].value("params").toObject().value("prompt").toArray().at(0).toObject().value("type").toString(),
                 QStringLiteral("text"));

        std::lock_guard lock(progressMutex);
        QVERIFY(progress.contains(QStringLiteral("Plant…")));
        QVERIFY(progress.contains(QStringLiteral("Werkzeug: Reading files")));
    }

    void defaultFolderAndUnknownModel()
    {
        auto client = started();
        // A model the agent does not accept must not cost the session: newSession still returns an
        // id and the reason goes to the log.
        const QString session = client->newSession(std::nullopt, QStringLiteral("unknown-model"));
        QVERIFY(!session.isEmpty()); // the model failure is only logged
        // Entry 1 is session/new, after initialize. Without a folder the client sends the home
        // folder as cwd, although it grants no file reads there.
        QCOMPARE(agentLog(m_log)[1].value("params").toObject().value("cwd").toString(), test::homeDir());
        WibbeltLogger::flush();
        QVERIFY(test::readFile(WibbeltLogger::logFilePath()).contains("ACP: model 'unknown-model' could not be set"));
    }

    void agentRequestsAreAnswered()
    {
        const QString project = test::homeDir() + "/project";
        const QString readable = project + "/notes.txt";
        test::writeFile(readable, "hello file");
        const QString binary = project + "/binary.dat";
        // The literal is split because the hex escape would otherwise swallow b, a and d, which
        // are hex digits too. The length 6 is given because the zero byte would end the string.
        // The byte 0xff does not occur in UTF-8, so the file cannot pass as text.
        test::writeFile(binary,
                        QByteArray("\xff\xfe\x00"
                                   "bad",
                                   6));
        const QString root = test::homeDir() + "/mission";
        QDir().mkpath(root);

        auto client = started();
        const QString session = client->newSession(project, std::nullopt);
        const auto askIn = [&](const QString& prompt) { return client->promptIn(session, prompt, 20); };
        QCOMPARE(askIn("@fake read " + readable), QStringLiteral("read:hello file"));
        QCOMPARE(askIn("@fake read " + binary),
                 "read-error:-32602:read denied by Tavrin: " + binary + " is not read: it is not UTF-8 text");
        QCOMPARE(ask(*client, "@fake write " + root + "/a.txt"), QStringLiteral("write:-32601")); // no write root
        QCOMPARE(ask(*client, "@fake terminal"), QStringLiteral("terminal:-32601"));
        QCOMPARE(ask(*client, "@fake permission read"),
                 QStringLiteral(R"(permission:{"outcome": {"optionId": "allow", "outcome": "selected"}})"));
        QCOMPARE(ask(*client, "@fake permission execute"),
                 QStringLiteral(R"(permission:{"outcome": {"outcome": "rejected"}})"));

        // The root takes effect on the running client: a write is now carried out, and the folder
        // sub, which the test does not create, is made for it.
        client->setWriteRoot(root);
        QCOMPARE(ask(*client, "@fake write " + root + "/sub/a.txt"), QStringLiteral("write:{}"));
        QCOMPARE(test::readFile(root + "/sub/a.txt"), QByteArray("written"));
        // This path is "missionx/a.txt" beside the root. It shares the root's text as a beginning
        // but is another folder.
        QCOMPARE(ask(*client, "@fake write " + root + "x/a.txt"), QStringLiteral("write:-32601"));
        QCOMPARE(ask(*client, "@fake permission edit " + root + "/b.txt"),
                 QStringLiteral(R"(permission:{"outcome": {"optionId": "allow", "outcome": "selected"}})"));
    }

    // The agent reads inside the folder its session was started for, as the kernel resolves the
    // path there, and nothing else of the user's; each refusal names the path.
    void readsStayInsideTheSessionsFolder_data()
    {
        QTest::addColumn<QString>("asked"); // below the home folder
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QString>("answer"); // "$" stands for the path asked
        QTest::newRow("a file of the project") << "project/notes.txt" << true << "read:notes";
        // By its text this path is in the project, but keys links to ../.ssh, so the file lies
        // outside. The answer names the path asked in place of $ and the project in place of $P.
        QTest::newRow("a link inside that leads out")
            << "project/keys/id_ed25519" << true << "read-error:-32602:read denied by Tavrin: $ lies outside $P";
        QTest::newRow("dot-dot out") << "project/../.ssh/id_ed25519" << true
                                     << "read-error:-32602:read denied by Tavrin: $ lies outside $P";
        QTest::newRow("an absolute path outside")
            << ".ssh/id_ed25519" << true << "read-error:-32602:read denied by Tavrin: $ lies outside $P";
        // The same file as in the first row, refused only because the session has no folder.
        QTest::newRow("a session of no folder")
            << "project/notes.txt" << false << "read-error:-32601:read denied by Tavrin (a session of no folder): $";
        // An agent reads no more than 32 MiB of a file into the program's memory.
        QTest::newRow("a file past 32 MiB")
            << "project/huge.log" << true
            << "read-error:-32602:read denied by Tavrin: $ is not read: not a readable file";
    }

    void readsStayInsideTheSessionsFolder()
    {
        QFETCH(QString, asked);
        QFETCH(bool, withFolder);
        QFETCH(QString, answer);
        const QString project = test::homeDir() + "/project";
        test::writeFile(project + "/notes.txt", "notes");
        test::writeFile(test::homeDir() + "/.ssh/id_ed25519", "PRIVATE KEY");
        QFile huge(project + "/huge.log");
        // 32 << 20 is 33554432 bytes, and one more is the smallest size that must be refused.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize((qint64(32) << 20) + 1)); // a hole: no disk taken
        huge.close();
        // The rows share the home folder, and QFile::link fails if the name exists, so the link of
        // the row before goes first.
        QFile::remove(project + "/keys");
        QVERIFY(QFile::link("../.ssh", project + "/keys"));
        auto client = started();
        const QString session = client->newSession(withFolder ? std::optional(project) : std::nullopt, std::nullopt);
        const QString path = test::homeDir() + "/" + asked;
        const QString got = client->promptIn(session, "@fake read " + path, 20);
        // $P is filled in first; the other way round, its $ would be replaced by the path asked
        // and a stray P would remain.
        QCOMPARE(got, QString(answer).replace("$P", project).replace("$", path));
        QVERIFY(!got.contains("PRIVATE KEY"));
    }

    // A write lands below the write root as the kernel resolves it: a link committed in the
    // repository that leads out of it takes nothing out, nor does a "..".
    void writesStayBelowTheWriteRoot_data()
    {
        QTest::addColumn<QString>("asked"); // below the mission root
        QTest::addColumn<bool>("written");
        QTest::newRow("a new file in a new folder") << "new/a.txt" << true;
        QTest::newRow("through a committed link that leads out") << "docs/a.txt" << false;
        QTest::newRow("into a new folder through the link") << "docs/new/a.txt" << false;
        // sub/../.. is the parent of the root, so the path ends in the folder outside.
        QTest::newRow("dot-dot out") << "sub/../../outside/a.txt" << false;
    }

    void writesStayBelowTheWriteRoot()
    {
        QFETCH(QString, asked);
        QFETCH(bool, written);
        const QString root = test::homeDir() + "/mission";
        const QString outside = test::homeDir() + "/outside";
        // The folder outside exists, so a write there is refused for its place and not for a
        // missing folder.
        QVERIFY(QDir().mkpath(root + "/sub") && QDir().mkpath(outside));
        QFile::remove(root + "/docs");
        QVERIFY(QFile::link("../outside", root + "/docs"));
        auto client = started();
        client->setWriteRoot(root);
        const QString path = root + "/" + asked;
        const QString got = ask(*client, "@fake write " + path);
        QCOMPARE(got, written ? QStringLiteral("write:{}") : QStringLiteral("write:-32601"));
        // The refusal alone proves little: nothing may have appeared outside, not even an empty
        // folder.
        QCOMPARE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        if (written)
            QCOMPARE(test::readFile(path), QByteArray("written"));
    }

    void failedAndEmptyPrompts()
    {
        auto client = started();
        const QString session = client->newSession(std::nullopt, std::nullopt);
        // A prompt that ends without chunks is an empty answer and not an error; the agent's
        // response goes to the log.
        QCOMPARE(client->promptIn(session, "@fake nochunks", 20), QString());
        WibbeltLogger::flush();
        QVERIFY(test::readFile(WibbeltLogger::logFilePath())
                    .contains("ACP: empty answer (session/prompt response: {\"stopReason\":\"end_turn\"})"));

        try {
            client->promptIn(session, "@fake error", 20);
            QFAIL("an error answer must fail");
        } catch (const ACPError& error) {
            QCOMPARE(error.kind(), ACPError::Kind::rpc);
            QVERIFY(QString::fromUtf8(error.what()).startsWith("ACP error: "));
            QVERIFY(QString::fromUtf8(error.what()).contains("prompt refused"));
        }
        // The session is usable again, and the failed prompt was cancelled on the agent first.
        QCOMPARE(client->promptIn(session, "@fake answer again", 20), QStringLiteral("again"));
        const auto log = agentLog(m_log);
        // The last entry is the prompt just answered, so the one before it must be the cancel for
        // the failed prompt. It carries no id, as a notification expects no answer.
        const QJsonObject cancel = log.at(log.size() - 2);
        QCOMPARE(cancel.value("method").toString(), QStringLiteral("session/cancel"));
        QCOMPARE(cancel.value("params").toObject().value("sessionId").toString(), session);
        QVERIFY(!cancel.contains("id"));

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(acpFailureOf([&] { client->promptIn(session, "@fake hang", 1); }), ACPError::Kind::timeout);
        QVERIFY(timer.elapsed() < 5000);
    }

    void signInRequired()
    {
        // Set before the agent starts, or it would not see it. Starting still works; only
        // newSession meets the refusal.
        qputenv("FAKE_ACP_AUTH", "1");
        auto client = started();
        try {
            client->newSession(std::nullopt, std::nullopt);
            QFAIL("sign-in must be asked for");
        } catch (const ACPError& error) {
            QCOMPARE(error.kind(), ACPError::Kind::authRequired);
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("ACP agent needs sign-in — run `jcode serve` once in Terminal"));
        }
    }

    void launchFailure()
    {
        ACPClient client;
        try {
            client.start(test::homeDir() + "/no-such-agent", {});
            QFAIL("a missing agent must not start");
        } catch (const ACPError& error) {
            QCOMPARE(error.kind(), ACPError::Kind::launchFailed);
            QVERIFY(QString::fromUtf8(error.what()).startsWith("ACP agent could not start: "));
        }
    }

    void concurrentPromptsKeepTheirAnswers_data()
    {
        QTest::addColumn<bool>("sameSession");
        QTest::newRow("two sessions") << false;
        QTest::newRow("one session") << true;
    }

    void concurrentPromptsKeepTheirAnswers()
    {
        QFETCH(bool, sameSession);
        auto client = started();
        const QString first = client->newSession(std::nullopt, std::nullopt);
        // In one session the chunks of both prompts belong to the same session id, so the client
        // cannot sort them by session. 120 equal letters per answer make a mixed-up chunk visible.
        const QString second = sameSession ? first : client->newSession(std::nullopt, std::nullopt);
        const QString answerA = "@fake answer " + QString(120, QLatin1Char('A'));
        const QString answerB = "@fake answer " + QString(120, QLatin1Char('B'));
        auto a = std::async(std::launch::async, [&] { return client->promptIn(first, answerA, 20); });
        auto b = std::async(std::launch::async, [&] { return client->promptIn(second, answerB, 20); });
        QCOMPARE(a.get(), QString(120, QLatin1Char('A')));
        QCOMPARE(b.get(), QString(120, QLatin1Char('B')));
    }

    // The agent asks for a file while it streams, reading no input until it has streamed all:
    // the client must keep reading while it writes the file back.
    void fileAskedWhileChunksStream_data()
    {
        QTest::addColumn<qsizetype>("fileSize");
        QTest::addColumn<qsizetype>("streamed");
        QTest::newRow("5 MB file, 2 MB of chunks") << fiveMegabytes << twoMegabytes;
        QTest::newRow("5 MB file, no chunks") << fiveMegabytes << qsizetype(0);
        QTest::newRow("small file, 2 MB of chunks") << qsizetype(100) << twoMegabytes;
    }

    void fileAskedWhileChunksStream()
    {
        QFETCH(qsizetype, fileSize);
        QFETCH(qsizetype, streamed);
        const auto [path, digest] = bigTextFile(fileSize);
        auto client = started();
        // The file lies in the home folder, so the session needs that folder to be allowed to read
        // it.
        const QString session = client->newSession(test::homeDir(), std::nullopt);
        QElapsedTimer timer;
        timer.start();
        const QString answer = client->promptIn(session, QStringLiteral("@fake flood %1 %2").arg(path).arg(streamed),
                                                15);
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        // The answer is the streamed letters, then "flood:", the size and the digest of what the
        // agent received. For the small file that part starts with "flood:100:"; an equal digest
        // means that the file arrived whole and in order. With nothing streamed the first
        // comparison is of two empty strings.
        QCOMPARE(answer.left(streamed), QString(streamed, QLatin1Char('c')));
        QCOMPARE(answer.mid(streamed), QStringLiteral("flood:%1:").arg(fileSize) + QString::fromLatin1(digest));
    }

    // The agent stops reading while the client still writes a large file to it: a stop or the
    // time limit must still end the prompt at once, and the client must be disposable.
    void discardedWhileAnsweringADeafAgent_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("stopped") << true << "cancelled";
        QTest::newRow("time limit") << false << QStringLiteral("error %1").arg(int(ACPError::Kind::timeout));
    }

    void discardedWhileAnsweringADeafAgent()
    {
        QFETCH(bool, byStop);
        QFETCH(QString, outcome);
        const QString path = bigTextFile(fiveMegabytes).first;
        auto client = started();
        const QString session = client->newSession(test::homeDir(), std::nullopt);
        std::stop_source stop;
        // 600 seconds keep the time limit out of the stopped row; in the other row it must strike
        // after 3.
        const int limitSeconds = byStop ? 600 : 3;
        QElapsedTimer timer;
        timer.start();
        auto prompt = std::async(std::launch::async, [&] {
            return outcomeOf([&] {
                return client->promptIn(session, "@fake flood " + path + " 100000 deaf", limitSeconds,
                                        stop.get_token());
            });
        });
        // The agent has streamed, no longer reads, and the client has begun to write the file.
        QTRY_VERIFY_WITH_TIMEOUT(test::readFile(m_log).contains("input pending"), 10000);
        if (byStop) {
            // The prompt must still be waiting, so that its end can only come from the stop. The
            // clock restarts to measure from the stop on.
            QVERIFY(!test::isReady(prompt));
            timer.restart();
            stop.request_stop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(test::isReady(prompt), limitSeconds * 1000 + 2000);
        QVERIFY2(timer.elapsed() < (byStop ? 2000 : limitSeconds * 1000 + 2000),
                 qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(prompt.get(), outcome);

        timer.restart();
        // Destroying the client may not wait for the rest of the file to be written, as the agent
        // will not read it. The prompt's thread has ended before, since it uses the client.
        client.reset();
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    // One agent serves both sessions, so its death must fail both prompts. The first would sleep
    // 30 seconds and the limits are 600, so an end within 10 seconds can come only from the death
    // being noticed.
    void agentDyingFailsWaitingRequestsAtOnce()
    {
        auto client = started();
        const QString session = client->newSession(std::nullopt, std::nullopt);
        const QString other = client->newSession(std::nullopt, std::nullopt);
        auto slow = std::async(std::launch::async,
                               [&] { return acpFailureOf([&] { client->promptIn(other, "@fake sleep 30", 600); }); });
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(acpFailureOf([&] { client->promptIn(session, "@fake sleep 0.3\n@fake die", 600); }),
                 ACPError::Kind::agentDied);
        QCOMPARE(slow.get(), ACPError::Kind::agentDied);
        QVERIFY(timer.elapsed() < 10000);
        // The client does not start another agent by itself: a request made after the death fails
        // with the same kind.
        QCOMPARE(acpFailureOf([&] { client->newSession(std::nullopt, std::nullopt); }), ACPError::Kind::agentDied);
    }
};

TAVRIN_TEST(ACPClientTest)
#include "ACPClientTest.moc"
