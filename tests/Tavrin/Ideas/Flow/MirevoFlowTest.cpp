/*
 * Runs the real program against a local HTTP service and fake command-line tools, steering it
 * through named actions and clicks and following it through its "mirevo." states. RecordingService
 * answers the calls and keeps them for counting, so a test can check both what the user sees and
 * what was sent. A new service is made before each test; prepared() then puts its address into the
 * program's environment and writes the rules for the fake tools, and only afterwards may the test
 * start the program.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HttpStub.h"
#include "tests/support/SecretServiceSession.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The answer of the fake Claude Code. It enters rules.json as a string value, so this JSON is
// nested in the other as escaped text and not as an object.
const char* draft = "{\"title\":\"Atlas Notes\",\"summary\":\"Notes that find their way back to the project they "
                    "belong to.\",\"tags\":[\"notes\",\"Focus\"],\"stage\":\"prototype\",\"image_prompt\":\"A desk "
                    "at dawn\",\"image_alt\":\"A tidy desk at dawn\",\"pitch\":{\"hook\":\"Notes get lost\"}}";

// A portrait picture in one colour, encoded in memory. The buffer writes straight into `bytes` and
// must be open before save() can use it; the fill is needed because a new QImage starts with
// undefined pixels.
QByteArray coverPng()
{
    QImage image(300, 450, QImage::Format_RGB32);
    image.fill(QColor(210, 150, 80));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray serviceJson(const QJsonObject& body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The shape of a tool's reply: the text sits in a list under result.content. Ids and addresses
// therefore reach the program inside a sentence, not as fields of their own.
QByteArray toolText(const QString& text)
{
    return serviceJson(
        QJsonObject{{"result", QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}}}});
}

// The idea service on this machine: device sign-in (pending once), the account, the three
// tools and the cover; "/cli/me" refuses the token once `rejectToken` is set.
class RecordingService {
public:
    RecordingService()
    {
        // The handler holds `this`, so the object must stay at one address; the test class keeps
        // it behind a unique_ptr.
        m_stub.handle([this](const test::StubRequest& request) { return answer(request); });
    }

    // Has no slash at the end, because callers append paths that start with one, such as
    // "/i-1/edit".
    QString address() const { return u"http://127.0.0.1:"_qs + QString::number(m_stub.port()); }
    void rejectToken() { m_reject = true; }
    // Uses the same keys as answer(), so a call to a tool is counted by the tool's name and any
    // other request by its path.
    int count(const QString& key) const
    {
        int seen = 0;
        for (const test::StubRequest& request : m_stub.requests())
            seen += keyOf(request) == key ? 1 : 0;
        return seen;
    }

private:
    // The tools share the path "/cli/mcp", so such a request is known by message.params.name in
    // its body, for example "create_idea". A body that is not JSON or lacks the name gives an
    // empty key, which answer() meets with 404.
    static QString keyOf(const test::StubRequest& request)
    {
        const QString path = QString::fromUtf8(request.path);
        if (path != u"/cli/mcp"_qs)
            return path;
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        return body.value("message").toObject().value("params").toObject().value("name").toString();
    }

    test::StubReply answer(const test::StubRequest& request)
    {
        const QString key = keyOf(request);
        if (key == u"/cli/device"_qs)
            return {200,
                    serviceJson(QJsonObject{{"device_code", "dev-1"},
                                            {"user_code", "WXYZ"},
                                            {"verification_uri_complete", QString(address() + u"/verify?c=WXYZ"_qs)},
                                            {"interval", 1}})};
        // The old value of the counter decides: the first poll sees 0 and gets 428 "pending", the
        // second sees 1 and gets the token. The counter belongs to the service object, so every
        // test starts with a pending poll again.
        if (key == u"/cli/token"_qs)
            return m_polls++ == 0
                ? test::StubReply{428, serviceJson(QJsonObject{{"error", "ERR_CLI_PENDING"}, {"message", "wait"}})}
                : test::StubReply{
                    200, serviceJson(QJsonObject{{"token", "tok-1"}, {"user", QJsonObject{{"name", "Fenno"}}}})};
        // Rejection shows only here; the other calls do not look at the flag. A test that relies
        // on it must make the program check its account.
        if (key == u"/cli/me"_qs)
            return m_reject
                ? test::StubReply{401, serviceJson(QJsonObject{{"error", "ERR_AUTH"}, {"message", "Signed out."}})}
                : test::StubReply{200, serviceJson(QJsonObject{{"name", "Fenno"}})};
        // The full stop directly after the address is part of the text, while the test expects the
        // address without it.
        if (key == u"create_idea"_qs)
            return {200, toolText(u"Draft saved. idea_id: i-1\nEdit it at "_qs + address() + u"/i-1/edit."_qs)};
        if (key == u"update_idea"_qs || key == u"get_idea"_qs)
            return {200, toolText(u"Saved."_qs)};
        if (key == u"/cli/cover"_qs)
            return {200, serviceJson(QJsonObject{{"edit_url", QString(address() + u"/i-1/edit"_qs)}})};
        return {404, serviceJson(QJsonObject{{"error", "ERR_NOT_FOUND"}, {"message", "No such call."}})};
    }

    test::HttpStub m_stub;
    // Both values are atomic so that answer() may run on another thread than the test, which sets
    // m_reject while the program is running.
    std::atomic<int> m_polls = 0;
    std::atomic<bool> m_reject = false;
};

// Reads the record from disk rather than a state of the program, so it proves that the idea was
// really written down. If the record does not parse or the key is absent, the result is an empty
// string.
QString recordedIdea(const QString& project)
{
    const QJsonObject record = QJsonDocument::fromJson(test::readFile(ProjectScanner::recordPath(project))).object();
    return record.value("rorarodor").toObject().value("idea_id").toString();
}

const QMap<QString, QString> toolPage{{u"list"_qs, u"alle"_qs}, {u"select"_qs, u"tool:mirevo"_qs}};

// Matches enabled nodes only, so waiting for a button also waits until it can be used. The label
// is captured by value because the predicate is used after this call has returned.
test::NodeMatch titled(const QString& label)
{
    return [label](const UITopologyNode& node) { return node.label.value_or(QString()) == label && node.enabled; };
}

} // namespace

// A project goes out as a draft idea in the real program: the sender writes the draft with the
// fake Claude Code, Codex paints the picture, the user signs in by device code, "Create Draft"
// notes the idea in the project's record, a second send replaces it, a rejected token is
// forgotten, and a repository someone else owns is refused.
class MirevoFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;
    test::SecretServiceSession m_secrets;
    std::unique_ptr<RecordingService> m_service;
    // One directory for all tests of the class. It holds the rules the fake Codex reads and the
    // log of the addresses the program asked to open.
    QTemporaryDir m_codex;

    // Gets everything ready but does not start the program, so that a test can still change a
    // repository first. It needs the service that init() makes, since its port goes into the
    // environment here.
    RunningApp& prepared(const QStringList& repositories, const QString& token = {})
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = repositories;
        options.environment = {{u"BRUMMHOLT_MIREVO_URL"_qs, m_service->address() + u"/"_qs},
                               {u"FAKE_CODEX_DIR"_qs, m_codex.path()},
                               {u"FAKE_XDG_OPEN_LOG"_qs, m_codex.filePath(u"opened.jsonl"_qs)}};
        // With no token given the variable is left out entirely, not set to an empty value, and
        // the test has to go through the sign-in.
        if (!token.isEmpty()) // the local service's token, in place of the keychain's
            options.environment.insert(u"BRUMMHOLT_MIREVO_TOKEN"_qs, token);
        // Whose a repository is counts only once the user's GitHub name is known.
        options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        RunningApp& app = m_flow->prepare(options);
        // The script directory belongs to the prepared program, so this can only follow prepare().
        // The fake answers with the draft when its input contains the given words.
        test::writeFile(app.claudeScript() + u"/rules.json"_qs,
                        QJsonDocument(QJsonArray{QJsonObject{{"stdinHas", "profile on Mirevo"},
                                                             {"result", QString::fromUtf8(draft)}}})
                            .toJson());
        // JSON cannot carry raw bytes, so the picture goes in as Base64 under the file name it is
        // to be written to.
        test::writeFile(
            m_codex.filePath(u"rules.json"_qs),
            QJsonDocument(QJsonArray{QJsonObject{
                              {"contains", "cover.png"},
                              {"binary", QJsonObject{{"cover.png", QString::fromLatin1(coverPng().toBase64())}}}}})
                .toJson());
        return app;
    }

private Q_SLOTS:
    // Runs once before the first test. If the fixture is not ready, the failed check here keeps Qt
    // Test from running the tests at all.
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
        m_secrets.start();
    }
    // A new service also means a fresh request list, poll counter and reject flag, so counts never
    // carry over from another test. The previous one is destroyed here, after cleanup() has reset
    // the flow that used it.
    void init() { m_service = std::make_unique<RecordingService>(); }
    void cleanup() { m_flow->reset(); }

    // One long run in which each stage builds on the last: the sign-in allows the first send, that
    // send links the project, and the link turns the second send into an update.
    void aProjectGoesOutAsADraftAndComesBackAsAnUpdate()
    {
        RunningApp& app = prepared({u"atlas"_qs});
        QVERIFY2(app.start(), qPrintable(app.error()));
        const QMap<QString, QString> atlas{{u"project"_qs, u"atlas"_qs}};
        QVERIFY(app.action(u"mirevoOpen"_qs, atlas).success);
        QVERIFY(app.navigate(u"main"_qs, toolPage).success);
        // Text and picture are finished separately, so each has its own wait. On failure the last
        // value seen is printed, which tells a slow run from a wrong state.
        QVERIFY2(app.waitForState(u"mirevo.text"_qs, test::valueIs(u"ready"_qs), 60000),
                 qPrintable(app.lastState(u"mirevo.text"_qs)));
        QVERIFY2(app.waitForState(u"mirevo.picture"_qs, test::valueIs(u"ready"_qs), 60000),
                 qPrintable(app.lastState(u"mirevo.picture"_qs)));
        QVERIFY(app.lastState(u"mirevo.pictureBytes"_qs).toInt() > 0);
        QVERIFY(app.waitForState(u"mirevo.account"_qs, test::valueIs(u"signedOut"_qs)));
        // This state names what holds the send back; "-" stands for nothing in the way.
        QCOMPARE(app.lastState(u"mirevo.waiting"_qs), u"Sign in to Mirevo first."_qs);
        // The helper returns an empty string when all went well and otherwise the reason, which
        // becomes the failure message.
        if (const QString failed = m_flow->picturesAtBothSizes(u"mirevo-editor"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // The click has taken effect once the account is anything but signed out. Waiting for
        // "signedIn" here would be too strict, as the first poll is answered with pending; the
        // next check waits for the end.
        QVERIFY(app.clickUntil(titled(u"Sign In to Mirevo"_qs), [&app] {
            return app.waitForState(
                u"mirevo.account"_qs, [](const QString& account) { return account != u"signedOut"_qs; }, 5000);
        }));
        QVERIFY2(app.waitForState(u"mirevo.account"_qs, test::valueIs(u"signedIn"_qs), 20000),
                 qPrintable(app.lastState(u"mirevo.account"_qs)));
        // The opened address carries the user code from the device reply, so the program used the
        // complete address it was given.
        QVERIFY(test::readFile(m_codex.filePath(u"opened.jsonl"_qs)).contains("/verify?c=WXYZ"));
        QCOMPARE(app.lastState(u"mirevo.waiting"_qs), u"-"_qs);

        // An over-long hook holds the send back and says why.
        QVERIFY(app.action(u"mirevoFill"_qs,
                           {{u"section"_qs, u"Looking For"_qs},
                            {u"role"_qs, u"Tester"_qs},
                            {u"task"_qs, u"Try the notes for a week"_qs}})
                    .success);
        QVERIFY(app.waitForState(u"mirevo.hasRequest"_qs, test::valueIs(u"true"_qs)));
        // Thirty characters are reported as 2 too long, so the limit is 28; the text filled in
        // below has 12 and clears the block.
        QVERIFY(app.action(u"mirevoFill"_qs, {{u"askButton"_qs, QString(30, u'x')}}).success);
        QVERIFY(
            app.waitForState(u"mirevo.waiting"_qs, test::valueIs(u"Pitch Ask Button is 2 characters too long."_qs)));
        QVERIFY(app.waitForNode(titled(u"2 too long"_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mirevo-over-limit"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));
        QVERIFY(app.action(u"mirevoFill"_qs, {{u"askButton"_qs, u"I’ll test it"_qs}}).success);
        QVERIFY(app.waitForState(u"mirevo.waiting"_qs, test::valueIs(u"-"_qs)));

        QVERIFY(app.action(u"mirevoSend"_qs).success);
        // A failure prints the error state, not the awaited one, since that is where the reason
        // for a missing send would be.
        QVERIFY2(app.waitForState(u"mirevo.sent"_qs, test::valueHas(u"created"_qs), 20000),
                 qPrintable(app.lastState(u"mirevo.error"_qs)));
        QCOMPARE(app.lastState(u"mirevo.sent"_qs), u"created "_qs + m_service->address() + u"/i-1/edit"_qs);
        // The id stood only in the sentence of the create reply, so this also checks that it was
        // picked out of the text.
        QCOMPARE(recordedIdea(app.projectPath(u"atlas"_qs)), u"i-1"_qs);
        QCOMPARE(m_service->count(u"/cli/cover"_qs), 1);
        QVERIFY(app.waitForNode(titled(u"Draft created."_qs)));
        if (const QString failed = m_flow->picturesAtBothSizes(u"mirevo-done"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // The project is linked now: a new sender finds the idea and replaces it.
        QVERIFY(app.action(u"mirevoClose"_qs).success);
        QVERIFY(app.action(u"mirevoOpen"_qs, atlas).success);
        QVERIFY(app.waitForState(u"mirevo.linked"_qs, test::valueIs(u"i-1"_qs)));
        // There is no sign-in this time: the token from the first sender is still in use,
        // otherwise the send would be held back as before.
        QVERIFY(app.waitForState(u"mirevo.waiting"_qs, test::valueIs(u"-"_qs), 60000));
        QVERIFY(app.action(u"mirevoSend"_qs).success);
        QVERIFY(app.waitForState(u"mirevo.sent"_qs, test::valueHas(u"replaced"_qs), 20000));
        // Still 1 after two sends, so the second did not create another idea.
        QCOMPARE(m_service->count(u"create_idea"_qs), 1);

        // The service no longer knows the token: the next sender forgets it and asks to sign in.
        m_service->rejectToken();
        QVERIFY(app.action(u"mirevoClose"_qs).success);
        QVERIFY(app.action(u"mirevoOpen"_qs, atlas).success);
        QVERIFY(app.waitForState(u"mirevo.account"_qs, test::valueIs(u"signedOut"_qs)));
        // Taken as a baseline, so the comparison below does not depend on how many checks the
        // earlier senders made.
        const int checks = m_service->count(u"/cli/me"_qs);
        QVERIFY(app.action(u"mirevoClose"_qs).success);
        QVERIFY(app.action(u"mirevoOpen"_qs, atlas).success);
        QVERIFY(app.waitForState(u"mirevo.account"_qs, test::valueIs(u"signedOut"_qs)));
        QCOMPARE(m_service->count(u"/cli/me"_qs), checks); // no token left to check
    }

    void someoneElsesRepositoryIsRefusedAtOpenAndAtSend()
    {
        // The token comes with the environment, so a missing sign-in cannot be the reason for the
        // refusal.
        RunningApp& app = prepared({u"borrowed"_qs, u"atlas"_qs}, u"tok-1"_qs);
        // The remote is added before the start, so the owner "someone-else" can already be
        // compared with the configured name "me" when the project is opened.
        test::GitRepo::existing(app.projectPath(u"borrowed"_qs))
            .git({u"remote"_qs, u"add"_qs, u"origin"_qs, u"https://github.com/someone-else/borrowed.git"_qs});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.action(u"mirevoOpen"_qs, {{u"project"_qs, u"borrowed"_qs}}).success);
        QVERIFY(app.navigate(u"main"_qs, toolPage).success);
        QVERIFY(app.waitForState(u"mirevo.foreign"_qs, test::valueIs(u"true"_qs)));
        QVERIFY(app.waitForNode(titled(u"Nothing was read or sent."_qs)));
        QVERIFY(app.lastState(u"mirevo.waiting"_qs).startsWith(u"borrowed is someone else’s repo."_qs));
        // Here the action itself fails, unlike at the end of this test, where the send is accepted
        // and the refusal appears in the state afterwards.
        QVERIFY(!app.action(u"mirevoSend"_qs).success);
        if (const QString failed = m_flow->picturesAtBothSizes(u"mirevo-refused"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        // Back to the project from the refused page itself, which goes with its sender.
        QVERIFY(app.clickUntil(titled(u"Back to the Project"_qs), [&app] {
            // An empty value, not "false": the sender is gone and no longer reports a state.
            return app.waitForState(u"mirevo.foreign"_qs, test::valueIs(QString()), 5000);
        }));
        // The click removes the page that holds the clicked button, so this makes sure the program
        // survived it.
        QVERIFY(app.running());

        // Own when opened, someone else's by the time it is sent.
        QVERIFY(app.action(u"mirevoOpen"_qs, {{u"project"_qs, u"atlas"_qs}}).success);
        QVERIFY(app.waitForState(u"mirevo.text"_qs, test::valueIs(u"ready"_qs), 60000));
        // The send must be free of every other obstacle first, so that the changed owner is all
        // that can stop it.
        QVERIFY2(app.waitForState(u"mirevo.waiting"_qs, test::valueIs(u"-"_qs), 60000),
                 qPrintable(app.lastState(u"mirevo.waiting"_qs) + u" / "_qs + app.lastState(u"mirevo.error"_qs)));
        // Added only after the project was opened and accepted as the user's own, so a result
        // remembered from opening would miss it; the owner has to be looked up again at the send.
        test::GitRepo::existing(app.projectPath(u"atlas"_qs))
            .git({u"remote"_qs, u"add"_qs, u"origin"_qs, u"https://github.com/someone-else/atlas.git"_qs});
        QVERIFY(app.action(u"mirevoSend"_qs).success);
        QVERIFY(app.waitForState(u"mirevo.foreign"_qs, test::valueIs(u"true"_qs)));
        // The refusal came before anything was created at the service, not after.
        QCOMPARE(m_service->count(u"create_idea"_qs), 0);
    }
};

TAVRIN_TEST(MirevoFlowTest)
#include "MirevoFlowTest.moc"
