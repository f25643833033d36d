#include "Tavrin/Ideas/MirevoSender.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/Ideas/MirevoKeychain.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/FakeTool.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

using namespace tavrin;
using test::FakeAIProvider;

namespace {

// The idea service as the sender meets it: answers per path (a tool call by its tool's name),
// the calls it received, the stored token and the projects' noted ideas.
struct FakeService {
    // Taken by the peer lambdas and the methods below, so the sender may call in from a thread
    // other than the test's. It is not recursive: a method holding it must not call another that
    // locks.
    std::mutex mutex;
    std::map<QString, std::vector<MirevoReply>> answers; // each path's replies in order; the last repeats
    // Key and parsed body of each call in order of arrival. A body that is not a JSON object is
    // recorded as an empty object.
    std::vector<std::pair<QString, QJsonObject>> calls;
    std::optional<QString> token;
    std::vector<std::pair<QString, QString>> noted;
    std::vector<QString> opened;
    // The flag marks a foreign repository; the text is the wording that ends up in the refusal, as
    // in "Quiet Hours is a fork".
    OrderOrigin origin{false, u"own"_qs};
    std::vector<OrderOrigin> laterOrigins; // the answers after the first, in order

    void answer(const QString& key, std::vector<MirevoReply> replies)
    {
        std::lock_guard lock(mutex);
        // Replaces the whole queue of this key and leaves other keys alone, so a test can set its
        // answers before ready() adds the one for the account.
        answers[key] = std::move(replies);
    }

    MirevoReply replyTo(const MirevoCall& call)
    {
        std::lock_guard lock(mutex);
        const QJsonObject body = QJsonDocument::fromJson(call.body).object();
        QString key = call.url.path();
        // Tool calls share one path, so the path alone could not tell create_idea from
        // update_idea. The name inside message.params becomes the key instead.
        if (key == u"/cli/mcp"_qs)
            key = body.value(u"message"_qs).toObject().value(u"params"_qs).toObject().value(u"name"_qs).toString();
        // Recorded before the lookup, so a call nobody prepared an answer for still shows up in
        // keys().
        calls.emplace_back(key, body);
        auto found = answers.find(key);
        // An unprepared call gets a 404 with an error body rather than a crash, and the sender
        // handles it like any other refusal.
        if (found == answers.end() || found->second.empty())
            return {"{\"error\":\"ERR_NOT_FOUND\",\"message\":\"No such call.\"}", 404};
        MirevoReply reply = found->second.front();
        // The last reply is kept. With 428 and 200 queued, the first poll gets 428 and the second
        // and later ones get 200.
        if (found->second.size() > 1)
            found->second.erase(found->second.begin());
        return reply;
    }

    // A copy in call order with repeats kept, so tests can compare the exact sequence and the
    // number of calls.
    std::vector<QString> keys()
    {
        std::lock_guard lock(mutex);
        std::vector<QString> seen;
        for (const auto& [key, body] : calls)
            seen.push_back(key);
        return seen;
    }

    // The arguments of the last call of a tool.
    QJsonObject lastArguments(const QString& tool)
    {
        // No lock is taken here because lastBody takes it; locking twice on one thread would hang.
        // A level absent from the body reads as an empty object, so the chain needs no checks.
        return lastBody(tool)
            .value(u"message"_qs)
            .toObject()
            .value(u"params"_qs)
            .toObject()
            .value(u"arguments"_qs)
            .toObject();
    }

    // Searches from the newest call backwards. An empty object also means the key was never
    // called, which lets a test wait for a call by waiting for a body that is not empty.
    QJsonObject lastBody(const QString& key)
    {
        std::lock_guard lock(mutex);
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->first == key)
                return it->second;
        return {};
    }
};

// Wraps the answer as a tool result, with the text at result.content[0].text and status 200.
// Refusals are built with jsonReply, which takes the status.
MirevoReply text(const QString& answer)
{
    const QJsonObject result{{u"content"_qs, QJsonArray{QJsonObject{{u"type"_qs, u"text"_qs}, {u"text"_qs, answer}}}}};
    return {QJsonDocument(QJsonObject{{u"result"_qs, result}}).toJson(QJsonDocument::Compact), 200};
}

MirevoReply jsonReply(int status, const QJsonObject& body)
{
    return {QJsonDocument(body).toJson(QJsonDocument::Compact), status};
}

// The unusual 64 by 96 size lets a test recognise this picture after it has passed through the
// painting step.
QByteArray png()
{
    QImage image(64, 96, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The prose before the brace makes the sender find the JSON inside a longer answer, and the
// capital in "Calm" shows that tags are lowered. There is no request and no pitch ask, so those
// two fields can only come from the user.
const char* draftAnswer = "Sure:\n{\"title\":\"Quiet Hours\",\"summary\":\"A calendar that keeps your evenings free.\","
                          "\"tags\":[\"Calm\",\"calendar\"],\"stage\":\"pilot\",\"image_prompt\":\"A quiet kitchen\","
                          "\"image_alt\":\"A kitchen at dusk\",\"pitch\":{\"hook\":\"Evenings vanish\"}}";

// A keychain that keeps what it has but, once told, takes no new value.
class RefusingKeychain final : public test::MemoryKeychain {
public:
    // Only writing is overridden. Reading still reaches the stored value, so a test can check that
    // a refused write left the earlier one in place.
    KeychainResult write(const KeychainItem& item, const QByteArray& value) override
    {
        if (m_refuse)
            return KeychainResult::failure(u"The keychain is locked."_qs);
        return MemoryKeychain::write(item, value);
    }
    void refuse() { m_refuse = true; }

private:
    // Atomic because the test sets it while a write may run on another thread.
    std::atomic<bool> m_refuse = false;
};

// A device sign-in offer whose lifetime in seconds the caller picks: 600 leaves ample time, 1 runs
// out during polling, 0 is over at once.
MirevoReply deviceAnswer(int expiresIn)
{
    return jsonReply(200,
                     {{u"device_code"_qs, u"dev"_qs},
                      {u"user_code"_qs, u"ABCD"_qs},
                      {u"verification_uri_complete"_qs, u"https://mirevo.example/d?c=ABCD"_qs},
                      {u"interval"_qs, 1},
                      {u"expires_in"_qs, expiresIn}});
}

// Builds the full set of peers over one service. The lambdas hold the shared pointer by value, so
// the service lives as long as any of them. Tests that need another behaviour overwrite single
// peers before handing the set to senderWith.
MirevoPeers peersOf(const std::shared_ptr<FakeService>& service, bool withCodex)
{
    MirevoPeers peers;
    // Nothing connects to this address: the transport below answers from replyTo. It only gives
    // the calls a base URL, whose path then serves as the key.
    peers.endpoint = u"http://127.0.0.1:9"_qs;
    peers.transport = [service](const MirevoCall& call) { return service->replyTo(call); };
    peers.readToken = [service] {
        std::lock_guard lock(service->mutex);
        return service->token;
    };
    peers.writeToken = [service](const QString& token) {
        std::lock_guard lock(service->mutex);
        service->token = token;
        return true;
    };
    peers.forgetToken = [service] {
        std::lock_guard lock(service->mutex);
        service->token.reset();
    };
    // Returns the current origin and moves the next one into its place. With one later origin, the
    // first question gets the initial answer and the second and later ones get the other.
    peers.origin = [service](const QString&, bool) {
        std::lock_guard lock(service->mutex);
        if (service->laterOrigins.empty())
            return service->origin;
        const OrderOrigin now = service->origin;
        service->origin = service->laterOrigins.front();
        service->laterOrigins.erase(service->laterOrigins.begin());
        return now;
    };
    // Without a path the sender reports Codex as not found and goes on with no picture.
    peers.codexPath = [withCodex]() -> std::optional<QString> {
        return withCodex ? std::optional(u"/opt/fake/codex"_qs) : std::nullopt;
    };
    peers.codexSignedIn = [](const QString&) { return true; };
    // Paints at once without starting a process; the test of the time limit puts the real runner
    // here.
    peers.paint = [](const QString&, const QString&, int) { return png(); };
    // Drafts in these tests come from the fake AI provider, so this peer throws instead of
    // returning something that could pass for a draft.
    peers.codexAnswer = [](const QString&, const QString&, int) -> QString { throw std::runtime_error("unused"); };
    peers.openAddress = [service](const QString& address) {
        std::lock_guard lock(service->mutex);
        service->opened.push_back(address);
        return true;
    };
    peers.noteIdea = [service](const QString& path, const QString& id) {
        std::lock_guard lock(service->mutex);
        service->noted.emplace_back(path, id);
    };
    // Appears in the label sent with a device sign-in, "Tavrin on desk".
    peers.hostName = [] { return u"desk"_qs; };
    // Ignores the interval the service asks for, so a poll waits 10 ms rather than a full second.
    peers.pollMilliseconds = [](int) { return 10; };
    return peers;
}

} // namespace

// QtTest calls the private slots one by one, and runs a test once per row when a slot of the same
// name ending in _data exists. The helpers above the slots build senders; init gives each run its
// own store, AI provider and service.
class MirevoSenderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StoreFixture> m_fixture;
    // Kept beside the store so a test can ask which calls reached the writer.
    std::shared_ptr<FakeAIProvider> m_ai;
    std::shared_ptr<FakeService> m_service;
    // Made once for the whole class and not renewed by init, so files written by one test remain
    // for the next ones. It is removed with the object.
    QTemporaryDir m_project;

    // The sender comes back unstarted, so a test can edit the draft or connect to signals before
    // start().
    std::unique_ptr<MirevoSender> sender(bool withCodex = false, std::optional<QString> ideaId = std::nullopt)
    {
        return senderWith(peersOf(m_service, withCodex), std::move(ideaId));
    }

    std::unique_ptr<MirevoSender> senderWith(MirevoPeers peers, std::optional<QString> ideaId = std::nullopt)
    {
        // Each sender gets a new project id but the same name and folder. The name appears in
        // refusals and the folder is what noteIdea receives. An idea id makes the sender begin
        // already linked, so its send updates instead of creating.
        MirevoSender::Project project{QUuid::createUuid(), u"Quiet Hours"_qs, m_project.path(), false,
                                      std::nullopt,        std::move(ideaId)};
        return std::make_unique<MirevoSender>(m_fixture->store(), project, std::move(peers));
    }

    // A started sender whose draft is written and whose account is signed in.
    std::unique_ptr<MirevoSender> ready(bool withCodex = false, std::optional<QString> ideaId = std::nullopt)
    {
        // Token and account answer have to be there before start(), which checks the account;
        // without a token the sender would end signed out and never become ready.
        m_service->token = u"t0k"_qs;
        m_service->answer(u"/cli/me"_qs, {jsonReply(200, {{u"name"_qs, u"Fenno"_qs}})});
        auto started = sender(withCodex, std::move(ideaId));
        started->start();
        // On a timeout QTRY_VERIFY runs a bare return, which does not compile in a function that
        // returns a value. The lambda gives it a void function to leave; after a failure ready()
        // itself still goes on and returns the sender.
        [&] { QTRY_VERIFY(!started->waitingFor()); }();
        return started;
    }

private Q_SLOTS:
    // Runs before each test and each data row, so no answer, recorded call or token carries over.
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        m_ai = std::make_shared<FakeAIProvider>();
        m_ai->answerText(FakeAIProvider::Operation::Complete, QString::fromUtf8(draftAnswer));
        m_fixture->store().setAIProvider(m_ai);
        m_service = std::make_shared<FakeService>();
    }
    void cleanup()
    {
        m_fixture.reset();
        // Undoes the install made by the keychain test. QtTest runs cleanup after a failed test
        // too, so the replacement cannot reach the next one.
        Keychain::install(nullptr);
    }

    // No connection, a server error: the token stays, but nobody is named as signed in.
    void anAccountThatCannotBeCheckedIsNotNamed()
    {
        m_service->token = u"t0k"_qs;
        m_service->answer(u"/cli/me"_qs, {jsonReply(503, {})});
        auto started = sender();
        started->start();
        // Waits only until the check is over and then compares once, so a wrong outcome fails at
        // once with both values shown.
        QTRY_VERIFY(started->account().kind != MirevoAccount::Kind::checking);
        QCOMPARE(started->account(), MirevoAccount::unchecked());
        QCOMPARE(m_service->token, std::optional(u"t0k"_qs));
        // An unchecked account does not hold up sending: once the draft is written, nothing is
        // left to wait for.
        QTRY_VERIFY(!started->waitingFor());
    }

    void aRejectedTokenIsForgotten()
    {
        m_service->token = u"t0k"_qs;
        // Unlike the 503 above, a 401 is a clear answer about the token, so it is removed from
        // storage.
        m_service->answer(u"/cli/me"_qs, {jsonReply(401, {{u"error"_qs, u"ERR_AUTH"_qs}})});
        auto started = sender();
        started->start();
        QTRY_COMPARE(started->account(), MirevoAccount::signedOut());
        QVERIFY(!m_service->token);
        // Needs a wait because the draft may still be in progress, and its reason can stand before
        // the missing sign-in.
        QTRY_COMPARE(started->waitingFor(), std::optional(u"Sign in to Mirevo first."_qs));
    }

    void theWritingKeepsWhatTheUserAskedFor()
    {
        auto started = sender();
        // Edited before start(), so the writing finds fields already filled. It must add the title
        // and tags without clearing the role or the ask.
        started->editDraft([](MirevoDraft& draft) {
            draft.request.role = u"Tester"_qs;
            draft.pitch.ask = u"Try it for a week"_qs;
        });
        started->start();
        QTRY_COMPARE(started->text(), MirevoStep::ready());
        QCOMPARE(started->draft().title, u"Quiet Hours"_qs);
        QCOMPARE(started->draft().request.role, u"Tester"_qs);
        QCOMPARE(started->draft().pitch.ask, u"Try it for a week"_qs);
        QCOMPARE(started->tagsText(), u"calm, calendar"_qs);
        // A missing Codex gives the kind none with a hint, not a failure.
        QCOMPARE(started->picture(), MirevoStep::none(u"No picture: Codex not found. You can choose a file."_qs));
    }

    // A writer that answers no draft twice is named for what it is: here the configured Claude.
    void aWriterWithoutADraftIsNamed()
    {
        // A new provider, because the one from init already holds a good draft that would be used
        // first.
        m_ai = std::make_shared<FakeAIProvider>();
        for (int attempt = 0; attempt < 2; ++attempt) // the writing and its one retry
            m_ai->answerText(FakeAIProvider::Operation::Complete, u"no JSON here"_qs);
        m_fixture->store().setAIProvider(m_ai);
        auto started = sender();
        started->start();
        QTRY_COMPARE(started->text().described(),
                     MirevoStep::failed(u"Claude finished without an answer. Try again."_qs).described());
    }

    void aFirstSendCreatesAndASecondUpdates()
    {
        // The id is read from the text after "idea_id:". The edit address here ends in a full stop
        // and the cover reply gives it without one; the result must show it without.
        m_service->answer(u"create_idea"_qs,
                          {text(u"Created. idea_id: i-42\nEdit: https://mirevo.example/i-42/edit."_qs)});
        m_service->answer(u"update_idea"_qs, {text(u"Saved."_qs)});
        m_service->answer(u"/cli/cover"_qs,
                          {jsonReply(200, {{u"edit_url"_qs, u"https://mirevo.example/i-42/edit"_qs}})});
        auto open = ready(true);
        // ready() returns only when nothing is pending, so the picture is already there and the
        // send includes a cover.
        QVERIFY(open->pictureData());
        open->send();
        QTRY_VERIFY(open->sent());
        QCOMPARE(*open->sent(), (MirevoSent{false, u"https://mirevo.example/i-42/edit"_qs, std::nullopt}));
        QCOMPARE(open->linkedId(), std::optional(u"i-42"_qs));
        QCOMPARE(m_service->noted, (std::vector<std::pair<QString, QString>>{{m_project.path(), u"i-42"_qs}}));
        // A first send creates the idea, then updates it, then uploads the cover. The account
        // check comes from start().
        const std::vector<QString> first{u"/cli/me"_qs, u"create_idea"_qs, u"update_idea"_qs, u"/cli/cover"_qs};
        QCOMPARE(m_service->keys(), first);
        QCOMPARE(m_service->lastBody(u"create_idea"_qs)
                     .value(u"message"_qs)
                     .toObject()
                     .value(u"params"_qs)
                     .toObject()
                     .value(u"arguments"_qs)
                     .toObject()
                     .value(u"tags"_qs)
                     .toArray()
                     .size(),
                 2);
        QVERIFY(!m_service->lastBody(u"/cli/cover"_qs).value(u"image_base64"_qs).toString().isEmpty());

        open->send();
        // sent() is still filled from the first send and cannot signal the end of the second, so
        // the test counts calls: the four above plus one update and one cover make six.
        QTRY_COMPARE(m_service->keys().size(), size_t(6));
        QTRY_VERIFY(!open->sending());
        // Index 4 is the first call of the second send. It is an update, because the sender kept
        // the id from the create.
        QCOMPARE(m_service->keys()[4], u"update_idea"_qs);
        const QJsonObject update = m_service->lastArguments(u"update_idea"_qs);
        QCOMPARE(update.value(u"idea_id"_qs).toString(), u"i-42"_qs);
        QCOMPARE(open->sent()->replaced, true);
    }

    // An update removes the "looking for" request only when the idea is known to carry one and
    // the user emptied it; a request the sender never learnt (its idea could not be read) stays
    // as it is on the service. The link goes out trimmed.
    void anUpdateRemovesOnlyARequestItKnows_data()
    {
        QTest::addColumn<bool>("read"); // the idea's text came, with its request
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QJsonValue>("request"); // undefined: not sent
        QTest::newRow("idea not read, nothing asked") << false << false << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("idea not read, request left empty") << false << true << QJsonValue(QJsonValue::Undefined);
        // Null tells the service to drop the request, while undefined means the key is absent from
        // the arguments and the service's own value stays.
        QTest::newRow("idea read, request emptied") << true << true << QJsonValue(QJsonValue::Null);
        QTest::newRow("idea read, request unchanged") << true << false << QJsonValue(QJsonValue::Undefined);
    }
    void anUpdateRemovesOnlyARequestItKnows()
    {
        QFETCH(bool, read);
        QFETCH(bool, emptied);
        QFETCH(QJsonValue, request);
        // The role is the part between the label and the next colon, "Tester". The 503 plays an
        // idea that could not be fetched.
        m_service->answer(u"get_idea"_qs,
                          {read ? text(u"**Gesuch:** Tester: Try it for a week"_qs) : jsonReply(503, {})});
        m_service->answer(u"update_idea"_qs, {text(u"Saved."_qs)});
        auto open = ready(false, u"i-9"_qs);
        // The idea is fetched separately from what ready() waits for, so the test waits for the
        // call and then for the role. Emptying the request earlier could be overwritten when the
        // text arrives.
        QTRY_VERIFY(std::ranges::count(m_service->keys(), u"get_idea"_qs) == 1);
        QTRY_COMPARE(open->draft().request.role, read ? u"Tester"_qs : QString());
        if (emptied)
            open->editDraft([](MirevoDraft& draft) { draft.request = MirevoRequest{}; });
        open->setLink(u"  https://quiet.example/hours \n"_qs);
        open->send();
        // Waiting for the body first makes sure the update was really made; sending() alone could
        // also be false after a send that stopped early.
        QTRY_VERIFY(!m_service->lastBody(u"update_idea"_qs).isEmpty());
        QTRY_VERIFY(!open->sending());
        const QJsonObject update = m_service->lastArguments(u"update_idea"_qs);
        QCOMPARE(update.value(u"idea_id"_qs).toString(), u"i-9"_qs);
        // A key that is missing reads as undefined, so one comparison covers both "not sent" and
        // "sent as null".
        QCOMPARE(update.value(u"request"_qs), request);
        QCOMPARE(update.value(u"url"_qs).toString(), u"https://quiet.example/hours"_qs);
    }

    void aTokenRejectedAtSendIsForgotten()
    {
        // The token passes the check in ready() and is refused only by the create call. The
        // service's message reaches the user unchanged.
        m_service->answer(u"create_idea"_qs, {jsonReply(401, {{u"message"_qs, u"Signed out."_qs}})});
        auto open = ready();
        open->send();
        QTRY_VERIFY(!open->sending());
        QCOMPARE(open->sendError(), std::optional(u"Signed out."_qs));
        QCOMPARE(open->account(), MirevoAccount::signedOut());
        QVERIFY(!m_service->token);
        QVERIFY(!open->sent());
    }

    // A cover upload answered with a redirect did not land: the send is not done.
    void aRedirectedCoverIsNotSent()
    {
        m_service->answer(u"create_idea"_qs, {text(u"idea_id: i-7"_qs)});
        m_service->answer(u"update_idea"_qs, {text(u"Saved."_qs)});
        // One reply with an empty body and status 302. Only the upload fails, after both text
        // calls went through.
        m_service->answer(u"/cli/cover"_qs, {{{}, 302}});
        auto open = ready(true);
        open->send();
        QTRY_VERIFY(!open->sending());
        QVERIFY(!open->sent());
        QCOMPARE(open->sendError(),
                 std::optional(u"The texts are saved, the picture is not: Mirevo answered unexpectedly. Try again. "
                               "Press the button again to retry."_qs));
        // The link is kept although the send failed, so pressing the button again updates i-7
        // instead of creating a second idea.
        QCOMPARE(open->linkedId(), std::optional(u"i-7"_qs));
    }

    void aForkIsRefusedAtStart()
    {
        m_service->origin = {true, u"a fork"_qs};
        auto started = sender();
        started->start();
        QTRY_VERIFY(started->foreignReason());
        QCOMPARE(*started->waitingFor(), u"Quiet Hours is a fork. Only your own repos can be sent to Mirevo."_qs);
        QCOMPARE(started->text(), MirevoStep::none(u"Nothing was written."_qs));
        // The refusal is immediate, so sending() is checked without waiting. No service call, not
        // even the account check, and no call to the writer may have happened for a foreign
        // project.
        started->send();
        QVERIFY(!started->sending());
        QVERIFY(m_service->keys().empty());
        QVERIFY(m_ai->calls().empty());
    }

    void aRepositoryThatBecameForeignIsRefusedAtSend()
    {
        // start() sees the own repository from the default origin, and the check at send sees this
        // one.
        m_service->laterOrigins = {OrderOrigin{true, u"someone else’s repo"_qs}};
        m_service->answer(u"create_idea"_qs, {text(u"idea_id: i-9"_qs)});
        auto open = ready();
        open->send();
        QTRY_VERIFY(open->foreignReason());
        QTRY_VERIFY(!open->sending());
        // Only the account check from the start is on record: the origin is asked again before
        // anything is sent.
        QCOMPARE(m_service->keys(), std::vector<QString>{u"/cli/me"_qs});
        QVERIFY(!open->sent());
    }

    void aDeviceSignIn()
    {
        // This offer has no expires_in, unlike deviceAnswer, so the sender has to poll without
        // being told a lifetime.
        m_service->answer(u"/cli/device"_qs,
                          {jsonReply(200,
                                     {{u"device_code"_qs, u"dev"_qs},
                                      {u"user_code"_qs, u"ABCD"_qs},
                                      {u"verification_uri_complete"_qs, u"https://mirevo.example/d?c=ABCD"_qs},
                                      {u"interval"_qs, 1}})});
        // The first poll finds the user not yet confirmed, the second gets the token. A 428 with
        // this error must keep the polling going.
        m_service->answer(
            u"/cli/token"_qs,
            {jsonReply(428, {{u"error"_qs, u"ERR_CLI_PENDING"_qs}}),
             jsonReply(200, {{u"token"_qs, u"fresh"_qs}, {u"user"_qs, QJsonObject{{u"name"_qs, u"Fenno"_qs}}}})});
        auto started = sender();
        started->start();
        QTRY_COMPARE(started->account(), MirevoAccount::signedOut());
        started->signIn();
        // No account answer is prepared, so the name can only come from the user in the token
        // reply.
        QTRY_COMPARE(started->account(), MirevoAccount::signedIn(u"Fenno"_qs));
        QCOMPARE(m_service->token, std::optional(u"fresh"_qs));
        QCOMPARE(m_service->opened, std::vector<QString>{u"https://mirevo.example/d?c=ABCD"_qs});
        QCOMPARE(m_service->lastBody(u"/cli/device"_qs).value(u"label"_qs).toString(), u"Tavrin on desk"_qs);
    }

    // The real Codex runner with a painting that outlasts the sender's limit: the picture step
    // fails with the runner's text, the draft may go without it, and the next painting works.
    void aPaintingPastItsLimitFailsAndTheNextOnePaints()
    {
        test::FakeTool codex(u"codex"_qs);
        // The fake codex sleeps 60 seconds, far past the 8 second limit set below, so the runner
        // has to end the wait itself.
        codex.setRules({QJsonObject{{u"sleep"_qs, 60}}});
        MirevoPeers peers = peersOf(m_service, true);
        peers.codexPath = [path = codex.executable()] { return std::optional(path); };
        peers.paint = [](const QString& scene, const QString& path, int seconds) {
            return CodexCLI::picture(scene, path, seconds);
        };
        // Long enough for the quick painting after it even when the suite runs two tests a core.
        peers.codexSeconds = 8;
        // ready() builds its own peers, so the signed-in account is set up by hand here.
        m_service->token = u"t0k"_qs;
        m_service->answer(u"/cli/me"_qs, {jsonReply(200, {{u"name"_qs, u"Fenno"_qs}})});
        auto started = senderWith(peers);
        started->start();
        // The default wait of the QTRY macros is 5 seconds, shorter than the 8 second limit, hence
        // the longer one.
        QTRY_COMPARE_WITH_TIMEOUT(
            started->picture(),
            MirevoStep::failed(u"Codex: it did not finish in time. The draft can go without a picture."_qs), 30000);
        QVERIFY(!started->pictureData());
        QTRY_COMPARE(started->waitingFor(), std::nullopt);

        // From now on the fake codex writes the small picture as cover.png, which the runner reads
        // back.
        codex.setRules(
            {QJsonObject{{u"binary"_qs, QJsonObject{{u"cover.png"_qs, QString::fromLatin1(png().toBase64())}}}}});
        started->makePicture();
        // makePicture() switches to working before it returns, so the old failure is gone at once
        // and the wait below sees only the new result.
        QCOMPARE(started->picture().kind, MirevoStep::Kind::working);
        QTRY_COMPARE_WITH_TIMEOUT(started->picture(), MirevoStep::ready(), 30000);
        QVERIFY(started->pictureData());
        QCOMPARE(started->pictureImage().size(), QSize(64, 96));
    }

    // However the device code runs out, the account ends signed out with the reason and nothing
    // is stored: the deadline passing while the user has not confirmed, no time at all (never
    // polled, so even a token waiting there is not taken), or the service saying it expired.
    void anExpiredDeviceSignInEndsSignedOut_data()
    {
        QTest::addColumn<int>("expiresIn");
        QTest::addColumn<int>("pollStatus");
        QTest::addColumn<QJsonObject>("pollBody");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("polled");
        const QJsonObject pending{{u"error"_qs, u"ERR_CLI_PENDING"_qs}, {u"message"_qs, u"Waiting."_qs}};
        const QJsonObject token{{u"token"_qs, u"fresh"_qs}, {u"user"_qs, QJsonObject{{u"name"_qs, u"Fenno"_qs}}}};
        const QJsonObject expired{{u"error"_qs, u"ERR_CLI_EXPIRED"_qs},
                                  {u"message"_qs, u"This code has expired. Start the sign-in again."_qs}};
        // The poll keeps answering "pending", so only the one second lifetime can end the sign-in,
        // after polls 10 ms apart.
        QTest::newRow("deadline passes") << 1 << 428 << pending << u"The sign-in expired. Try again."_qs << true;
        // The token would be handed out on the first poll, so a single poll would show as a
        // signed-in account.
        QTest::newRow("no time at all") << 0 << 200 << token << u"The sign-in expired. Try again."_qs << false;
        // With 600 seconds left the deadline plays no part; the 410 ends it, and the service's own
        // message is shown.
        QTest::newRow("service says expired")
            << 600 << 410 << expired << u"This code has expired. Start the sign-in again."_qs << true;
    }
    void anExpiredDeviceSignInEndsSignedOut()
    {
        QFETCH(int, expiresIn);
        QFETCH(int, pollStatus);
        QFETCH(QJsonObject, pollBody);
        QFETCH(QString, error);
        QFETCH(bool, polled);
        m_service->answer(u"/cli/device"_qs, {deviceAnswer(expiresIn)});
        m_service->answer(u"/cli/token"_qs, {jsonReply(pollStatus, pollBody)});
        auto started = sender();
        started->start();
        QTRY_COMPARE(started->account(), MirevoAccount::signedOut());
        // Waiting is a passing state that may be over before the test looks, so each change notes
        // the kind for the check further down.
        std::vector<MirevoAccount::Kind> seen;
        connect(started.get(), &MirevoSender::changed, this,
                [&seen, &started] { seen.push_back(started->account().kind); });
        started->signIn();
        QTRY_VERIFY_WITH_TIMEOUT(started->sendError(), 15000);
        QCOMPARE(*started->sendError(), error);
        QCOMPARE(started->account(), MirevoAccount::signedOut());
        QVERIFY(std::find(seen.begin(), seen.end(), MirevoAccount::Kind::waiting) != seen.end());
        QVERIFY(!m_service->token);
        const std::vector<QString> keys = m_service->keys();
        // Compared with the row's flag in both directions: the row without time fails on any poll,
        // the others fail if there was none.
        QCOMPARE(std::find(keys.begin(), keys.end(), u"/cli/token"_qs) != keys.end(), polled);
        // The draft may still be on its way on a busy machine; once it is, the sign-in is what is missing.
        QTRY_COMPARE_WITH_TIMEOUT(started->waitingFor(), std::optional(u"Sign in to Mirevo first."_qs), 15000);
    }

    // The sign-in's deadline runs on the monotonic clock: it passes after the code's lifetime has
    // gone by on it, however the wall clock stands (here it hardly moves at all).
    void theSignInDeadlineRunsOnTheMonotonicClock()
    {
        m_service->answer(u"/cli/device"_qs, {deviceAnswer(600)});
        m_service->answer(u"/cli/token"_qs, {jsonReply(428, {{u"error"_qs, u"ERR_CLI_PENDING"_qs}})});
        MirevoPeers peers = peersOf(m_service, false);
        auto monotonic = std::make_shared<std::atomic<std::int64_t>>(0); // seconds
        peers.monotonicNow = [monotonic] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(monotonic->load()));
        };
        // Each wait between two polls takes 250 s on that clock: the third wait ends past 600 s.
        peers.pollMilliseconds = [monotonic](int) {
            // Moves the fake clock while the real wait is 1 ms, so the ten minute lifetime passes
            // almost at once.
            monotonic->fetch_add(250);
            return 1;
        };
        auto started = senderWith(peers);
        started->start();
        QTRY_COMPARE(started->account(), MirevoAccount::signedOut());
        started->signIn();
        QTRY_VERIFY_WITH_TIMEOUT(started->sendError(), 15000);
        QCOMPARE(*started->sendError(), u"The sign-in expired. Try again."_qs);
        const std::vector<QString> keys = m_service->keys();
        // The waits bring the clock to 250, 500 and 750 seconds. With a lifetime of 600 that
        // leaves three polls and no fourth.
        QCOMPARE(std::count(keys.begin(), keys.end(), u"/cli/token"_qs), 3);
    }

    // A new sign-in the keychain does not take tells the user and keeps the token stored
    // before it, through the real keychain calls.
    void aSignInTheKeychainRefusesKeepsTheEarlierToken()
    {
        auto keychain = std::make_shared<RefusingKeychain>();
        Keychain::install(keychain);
        // Has to come before refuse(), which would turn this write away too.
        QVERIFY(MirevoKeychain::write(u"earlier"_qs));
        keychain->refuse();
        // A 503 leaves the earlier token stored; a 401 would have it forgotten and there would be
        // nothing left to keep.
        m_service->answer(u"/cli/me"_qs, {jsonReply(503, {})});
        m_service->answer(u"/cli/device"_qs, {deviceAnswer(600)});
        m_service->answer(u"/cli/token"_qs, {jsonReply(200, {{u"token"_qs, u"fresh"_qs}})});
        MirevoPeers peers = peersOf(m_service, false);
        // The three token peers now go through MirevoKeychain to the installed keychain, so the
        // token field of the fake service stays out of this test.
        peers.readToken = [] { return MirevoKeychain::read(); };
        peers.writeToken = [](const QString& value) { return MirevoKeychain::write(value); };
        peers.forgetToken = [] { MirevoKeychain::forget(); };
        auto started = senderWith(peers);
        started->start();
        QTRY_COMPARE(started->account(), MirevoAccount::unchecked());
        started->signIn();
        QTRY_VERIFY(started->sendError());
        QCOMPARE(*started->sendError(), u"The keyring did not take the sign-in. Try again."_qs);
        // The account shows signed out although the earlier token is still stored, because the new
        // sign-in did not succeed.
        QCOMPARE(started->account(), MirevoAccount::signedOut());
        QCOMPARE(MirevoKeychain::read(), std::optional(u"earlier"_qs));
        QCOMPARE(m_service->lastBody(u"/cli/me"_qs).value(u"token"_qs).toString(), u"earlier"_qs);
    }

    // Only the service's secure pages leave for the browser; plain http only on this machine.
    void servicePagesOpenOnlyWhenSecure_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://mirevo.example/d?c=1"_qs << true;
        QTest::newRow("loopback") << u"http://127.0.0.1:8123/d"_qs << true;
        QTest::newRow("plain http elsewhere") << u"http://mirevo.example/d"_qs << false;
        QTest::newRow("a file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("a script") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("no host") << u"https:///d"_qs << false;
    }
    void servicePagesOpenOnlyWhenSecure()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        auto idle = sender();
        QCOMPARE(idle->openServicePage(address), opened);
        // The return value and what reached the browser peer must agree: a refused address is
        // never handed on.
        QCOMPARE(m_service->opened.size(), size_t(opened ? 1 : 0));
    }

    // A chosen file is shrunk to the cover; one that is no picture leaves the earlier cover in place.
    void aChosenFileBecomesTheCover()
    {
        // Scaled by 0.384, 4000 by 3000 becomes 1536 by 1152, so the 4:3 shape is kept.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString picture = m_project.filePath(u"photo.png"_qs);
        QVERIFY(photo.save(picture, "PNG"));
        // The name ends in .png but the content is text, so the decision has to come from reading
        // the file.
        const QString notAPicture = m_project.filePath(u"notes.png"_qs);
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("just some words");
        text.close();
        auto idle = sender();
        idle->takePictureFile(picture);
        QTRY_COMPARE(idle->picture(), MirevoStep::ready());
        QCOMPARE(QImage::fromData(*idle->pictureData()).size(), QSize(1536, 1152));
        // A copy taken before the second file, to compare byte for byte afterwards.
        const QByteArray cover = *idle->pictureData();
        idle->takePictureFile(notAPicture);
        // The step reports the failure while the picture data stays, so step and data have to be
        // read separately.
        QTRY_COMPARE(idle->picture(), MirevoStep::failed(u"That file is not a picture Tavrin can read."_qs));
        QCOMPARE(idle->pictureData(), std::optional(cover));
        idle->removePicture();
        QVERIFY(!idle->pictureData());
        QVERIFY(idle->pictureImage().isNull());
    }

    void waitingReasons()
    {
        auto started = sender();
        // Before start() the sender already gives a reason, so an unstarted one does not look
        // ready to send.
        QCOMPARE(started->waitingFor(), std::optional(u"Reading the project…"_qs));
        auto open = ready();
        // "Qu" has 2 characters where 5 are needed. The reason is read right after the edit
        // without a wait, so the check must happen at once.
        open->editDraft([](MirevoDraft& draft) { draft.title = u"Qu"_qs; });
        QCOMPARE(open->waitingFor(), std::optional(u"Title needs at least 5 characters."_qs));
    }
};

// Registers the class with the test runner. The moc file is included after it because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same unit.
TAVRIN_TEST(MirevoSenderTest)
#include "MirevoSenderTest.moc"
