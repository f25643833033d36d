/*
 * Drives whole conversations through RovivoChat: a message goes in with send, the fixture awaits
 * the turn, and the transcript and the traffic on the provider's side are checked. Three kinds of
 * provider take part: a fake ACP agent run as a program that logs what it receives, an HTTP stub
 * behind the OpenAI-compatible bridge, and an in-process fake that fails. The ACP path keeps a
 * session and sends the system turn once, while the stateless path repeats the system turn and the
 * history in its prompts.
 */
#include "Tavrin/Chat/RovivoChat.h"
#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/OpenAICompatibleBridge.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The id is random on every call, so a test that expects a certain project must read the id back
// from the store.
FolderCache folderNamed(const QString& name)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = u"/work/"_qs + name;
    row.data = WibbeltData{};
    return row;
}

// Flattens the transcript to one string per message, "U:" for the user and "A:" for the assistant,
// so that a single compare covers order, speaker and text.
QStringList texts(const RovivoChat& chat)
{
    QStringList out;
    for (const ChatMessage& message : chat.messages())
        out << (message.isUser ? u"U:"_qs : u"A:"_qs) + message.text;
    return out;
}

// The text of every prompt the fake agent received, in order.
QStringList agentPrompts(const QString& log)
{
    QStringList prompts;
    for (const QByteArray& line : test::readFile(log).split('\n')) {
        // A blank line, or one that is not JSON, gives an empty object here; its method is then an
        // empty string and the line is skipped.
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        if (message.value(u"method").toString() == u"session/prompt")
            prompts << message.value(u"params")
                           .toObject()
                           .value(u"prompt")
                           .toArray()
                           .at(0)
                           .toObject()
                           .value(u"text")
                           .toString();
    }
    return prompts;
}

// Counts raw bytes instead of parsing, so it depends on the method name standing in the log in
// exactly this quoted form.
int sessionsOpened(const QString& log)
{
    return int(test::readFile(log).count("\"session/new\""));
}

// The smallest completion reply these tests need: the text sits at choices[0].message.content.
QByteArray chatBody(const QString& content)
{
    const QJsonObject message{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, content}};
    return QJsonDocument(QJsonObject{{u"choices"_qs, QJsonArray{QJsonObject{{u"message"_qs, message}}}}}).toJson();
}

} // namespace

class RovivoChatTest final : public QObject {
    Q_OBJECT

    QString m_log;

private Q_SLOTS:
    // Qt Test calls this before each test function. The log has to go first, since the tests count
    // its prompts and sessions from zero, and the variables must be set before an agent process
    // starts and inherits them.
    void init()
    {
        m_log = test::homeDir() + u"/acp-chat-log.jsonl"_qs;
        QFile::remove(m_log);
        qputenv("FAKE_ACP_LOG", m_log.toUtf8());
        qunsetenv("FAKE_ACP_ANSWER");
    }

    void blankMessagesAndNoProvider()
    {
        StoreFixture fixture;
        RovivoChat chat(fixture.store());
        // Whitespace alone adds neither a question nor an answer, so the transcript stays empty.
        fixture.await(chat.send(u"  \n\t"_qs));
        QVERIFY(chat.messages().empty());
        fixture.await(chat.send(u" hello "_qs));
        // The question is stored trimmed, and without a provider the fixed notice takes the place
        // of the answer instead of an exception reaching the caller.
        QCOMPARE(texts(chat), (QStringList{u"U:hello"_qs, u"A:"_qs + RovivoChat::noProvider}));
        QVERIFY(!chat.isThinking());
        QCOMPARE(chat.knowledgeLine(), u"0 local · 0 remote"_qs);
        QVERIFY(chat.systemTurn().startsWith(u"You are Zorvan, the assistant inside Tavrin"_qs));
        // With no projects the block still appears, with a count of 0 and a line in words, so the
        // prompt states that the list is empty.
        QVERIFY(chat.systemTurn().contains(u"LOCAL PROJECTS (0) — format: name | stage | gem | impact | effort | idle "
                                           u"| flags | vision:\n(no local projects scanned yet)"_qs));
        QVERIFY(chat.systemTurn().endsWith(u"(no GitHub inventory loaded)"_qs));
    }

    void aConversationOverTheAcpAgent()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        // The order matters further down: index 0 is Seedling and index 1 is ledger when the ids
        // are compared.
        store.setCachedFolders({folderNamed(u"Seedling"_qs), folderNamed(u"ledger"_qs)});
        // The spaces around the name must not reach the prompt, which is expected to read "You are
        // Mira,".
        store.changeConfig([](WibbeltConfig& config) { config.assistantName = u"  Mira "_qs; });
        store.setAIProvider(
            std::make_shared<ACPBridge>(test::fixturePath(u"bin/acp/fake-acp-agent"_qs), QStringList(), QString()));
        RovivoChat chat(store);
        // The fake agent replies with whatever follows "@fake answer", so the question itself
        // decides which projects the answer names.
        fixture.await(chat.send(u"@fake answer Seedling beats ledger"_qs));
        fixture.await(chat.send(u"@fake answer only ledger"_qs));
        const QStringList prompts = agentPrompts(m_log);
        QCOMPARE(prompts.size(), 2);
        // Bootstrap once: the system turn goes with the first message only, in one session.
        QVERIFY(prompts[0].startsWith(u"You are Mira, the assistant inside Tavrin"_qs));
        QVERIFY(prompts[0].endsWith(u"\n\n---\n\nThe user’s first message:\n@fake answer Seedling beats ledger"_qs));
        QCOMPARE(prompts[1], u"@fake answer only ledger"_qs);
        QCOMPARE(sessionsOpened(m_log), 1);
        // Two questions and two answers, which puts the answers at indices 1 and 3.
        QCOMPARE(chat.messages().size(), size_t(4));
        // The chips: the projects each answer names, longer names first.
        QCOMPARE(chat.messages()[1].text, u"Seedling beats ledger"_qs);
        QCOMPARE(chat.messages()[1].referencedIds.size(), 2);
        QCOMPARE(chat.messages()[1].referencedIds[0], store.state().cachedFolders[0].id);
        QCOMPARE(chat.messages()[3].referencedIds, QList<QUuid>{store.state().cachedFolders[1].id});
        QCOMPARE(chat.knowledgeLine(), u"2 local · 0 remote"_qs);
    }

    void aFailedAcpTurnStartsAFreshConversation()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setAIProvider(
            std::make_shared<ACPBridge>(test::fixturePath(u"bin/acp/fake-acp-agent"_qs), QStringList(), QString()));
        RovivoChat chat(store);
        fixture.await(chat.send(u"@fake error"_qs));
        QCOMPARE(chat.messages().size(), size_t(2));
        QVERIFY(chat.messages()[1].text.startsWith(u"⚠️ That didn’t work: "_qs));
        QVERIFY(chat.messages()[1].text.endsWith(u"\nTry again in a moment — I’m rebuilding the connection."_qs));
        // The failure drops the driver and its session with it. That is why the next send opens a
        // second session and has to carry the system turn again; a kept driver would send the bare
        // question.
        QVERIFY(!chat.hasDriver());
        fixture.await(chat.send(u"@fake answer back"_qs));
        QCOMPARE(chat.messages().back().text, u"back"_qs);
        const QStringList prompts = agentPrompts(m_log);
        // The log holds the failed prompt too, so the retry is prompts[1].
        QCOMPARE(prompts.size(), 2);
        QVERIFY(prompts[1].startsWith(u"You are Zorvan"_qs));
        QCOMPARE(sessionsOpened(m_log), 2);
    }

    void aConversationOverALocalEndpoint()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        store.setCachedFolders({folderNamed(u"ledger"_qs)});
        test::HttpStub stub;
        // The base address given to the bridge ends in /v1 and the bridge appends the rest, so the
        // stub must answer on the full path.
        stub.route("/v1/chat/completions", {200, chatBody(u"Look at ledger."_qs)});
        store.setAIProvider(std::make_shared<OpenAICompatibleBridge>(
            QStringLiteral("http://127.0.0.1:%1/v1").arg(stub.port()), std::nullopt, u"local-model"_qs, 30));
        RovivoChat chat(store);
        fixture.await(chat.send(u"first question"_qs));
        fixture.await(chat.send(u"second question"_qs));
        QCOMPARE(texts(chat),
                 (QStringList{u"U:first question"_qs, u"A:Look at ledger."_qs, u"U:second question"_qs,
                              u"A:Look at ledger."_qs}));
        QCOMPARE(chat.messages()[1].referencedIds, QList<QUuid>{store.state().cachedFolders[0].id});
        const QList<test::StubRequest> requests = stub.requests();
        QCOMPARE(requests.size(), 2);
        // Each prompt carries the system turn and the conversation so far.
        const QString second = QString::fromUtf8(requests[1].body);
        QVERIFY(second.contains(u"You are Zorvan"_qs));
        // The body is compared as raw JSON, where a line break is a backslash followed by n; hence
        // the doubled backslashes. The speaker label stays "Rovivo" although the system turn
        // introduces the assistant as Zorvan.
        QVERIFY(second.contains(u"User: first question\\nRovivo: Look at ledger.\\nUser: second question\\n"_qs));
    }

    void aFailedStatelessTurnShowsTheWarning()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto ai = std::make_shared<test::FakeAIProvider>();
        // The text of this exception must turn up in the transcript, between the fixed opening of
        // the warning and its closing line.
        ai->fail(test::FakeAIProvider::Operation::Complete, std::make_exception_ptr(std::runtime_error("offline")));
        store.setAIProvider(ai);
        RovivoChat chat(store);
        fixture.await(chat.send(u"hello"_qs));
        QCOMPARE(texts(chat),
                 (QStringList{u"U:hello"_qs,
                              u"A:⚠️ That didn’t work: offline\nTry again in a moment — "
                              u"I’m rebuilding the connection."_qs}));
        QVERIFY(!chat.hasDriver());
        // The thinking state has to end on failure as well, because the chat page keeps its input
        // locked while a turn runs.
        QVERIFY(!chat.isThinking());
    }
};

TAVRIN_TEST(RovivoChatTest)
#include "RovivoChatTest.moc"
