/*
 * Runs ChatKnowledge against a store from the fixture and a fake AI, and checks what it gathers,
 * what the AI is told and what comes back as the reply. ChatDesk prepares the store with one saved
 * link; a test then adds what it needs, such as the AI provider, a vault or mail, before it asks.
 * The desk's helpers run the coroutines through fixture.await and hand back plain values. The
 * search and mail hooks record their calls in searched and mailReads, so a test can tell a source
 * that was never asked from one that had nothing to give. Sections are checked by position, so
 * their order is part of what is fixed here.
 */
#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Chat/BrainChat.h"
#include "Tavrin/Chat/ChatBridge.h"
#include "Tavrin/Chat/ChatMail.h"
#include "Tavrin/Chat/ChatNotes.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/HandedCallouts.h"
#include "tests/support/store/MailAnswer.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <stdexcept>

using namespace tavrin;

namespace {

using Operation = test::FakeAIProvider::Operation;

using Waiting = std::optional<std::vector<ChatMailHeader>>;

// Wraps a ready value as the task the mail hook has to return. An empty optional and an empty list
// mean different things: the first that AI is off for every account, the second that no mail
// waits.
QCoro::Task<Waiting> handedOver(Waiting waiting)
{
    co_return waiting;
}

// A store with a saved link about maps and the fake AI, each test's own.
struct ChatDesk {
    // Declared first and so destroyed last: callouts points into its store, and mailAnswer is
    // built on that store as well.
    test::StoreFixture fixture;
    // Not owned; the object is attached to the fixture's store.
    CalloutStore* callouts = nullptr;
    std::shared_ptr<FindStore> database;
    // Not given to the store here. A test that wants answers calls setAIProvider first; without
    // that call the desk shows the case of no provider.
    std::shared_ptr<test::FakeAIProvider> ai = std::make_shared<test::FakeAIProvider>();
    Find link;

    ChatDesk()
    {
        callouts = &fixture.store().attachOnce<CalloutStore>();
        database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        callouts->installCallouts(database, [] { return QDateTime::currentDateTimeUtc(); });
        callouts->para().loadPara(fixture.root() + QStringLiteral("/para.json"));
        link.id = QUuid::createUuid();
        link.capturedAt = QDateTime::fromString(QStringLiteral("2026-05-02T12:00:00Z"), Qt::ISODate);
        link.rawValue = QStringLiteral("https://example.org/maps-guide");
        link.kind = Find::Kind::Url;
        link.title = QStringLiteral("Maps guide");
        // On failure QVERIFY by default returns from the function it stands in. Inside the lambda
        // that ends only the lambda, and the constructor still goes on to the load.
        [&] { QVERIFY(database->insert(link)); }();
        // The link was written straight to the database, so the load has to come after the insert
        // for the callouts to know it.
        fixture.await(callouts->actions().loadFinds());
    }

    // A vault folder set in the configuration, and a search that finds six notes about maps.
    QString makeVault()
    {
        const QString vault = fixture.root() + QStringLiteral("/Merkwarte");
        // Only the path is set and no folder is created, because the hook below answers in place
        // of a real search.
        fixture.store().changeConfig([&](WibbeltConfig& config) { config.vaultPath = vault; });
        fixture.store().attachOnce<ChatNotes>([this](const QString& root, const QString& said) {
            // Recorded before the hits are made, so a search that finds nothing is noted too.
            searched << root + u'|' + said;
            std::vector<ChatSection> found;
            // The word test sits in the loop condition: a question with "maps" gets Map 1 to Map
            // 6, one without it ends the loop at once and gets an empty list. Six is one more than
            // the chat is expected to keep.
            for (int i = 1; said.contains(QStringLiteral("maps")) && i <= 6; ++i)
                found.push_back({QStringLiteral("Map %1").arg(i), QStringLiteral("Layer %1 holds the tides.").arg(i)});
            return found;
        });
        return vault;
    }
    // One entry per search in the order made, as root|question when makeVault installed the hook.
    QStringList searched;
    // Empty until withMail fills it; kept as a member so that it lives as long as the desk.
    std::optional<test::MailAnswer> mailAnswer;

    // Mail switched on or off, and a mail hook that hands over `waiting` and counts its reads.
    void withMail(bool enabled, Waiting waiting)
    {
        mailAnswer.emplace(fixture.store(), [enabled] { return MailReading{enabled, {}}; });
        fixture.store().attachOnce<ChatMail>(
            [this, waiting] {
                // Counts when the hook is called, whatever it hands over, so an empty optional
                // counts as a read too.
                ++mailReads;
                return handedOver(waiting);
            },
            14);
    }
    int mailReads = 0;

    // Returns the sections alone, without asking the AI; `mail` is the caller's leave to include
    // mail.
    std::vector<ChatSection> sections(const QString& question, bool mail = true)
    {
        std::vector<ChatSection> gathered;
        // The lambda captures nothing and takes what it needs as parameters, because a coroutine
        // copies its parameters into its own frame, while captures stay in the lambda object, here
        // a temporary.
        fixture.await(
            [](WibbeltStore* store, QString said, bool withMail, std::vector<ChatSection>* out) -> QCoro::Task<> {
                *out = co_await ChatKnowledge::gather(*store, said, withMail);
            }(&fixture.store(), question, mail, &gathered));
        return gathered;
    }

    // Looks the action up by name among those chatBridge offers and runs it with the given
    // parameters. at() throws if no action has that name, so a renamed action shows up as an error
    // and not as an empty result.
    ActionResult chatTurn(const BridgeAction::Parameters& parameters)
    {
        const std::map<QString, BridgeAction> actions = chatBridge.actions(fixture.store());
        ActionResult result;
        fixture.await([](BridgeAction::Run run, BridgeAction::Parameters given, ActionResult* out) -> QCoro::Task<> {
            *out = co_await run(given);
        }(actions.at(QStringLiteral("chatTurn")).run, parameters, &result));
        return result;
    }

    // Failures come back through the same string as answers, so tests compare the text in both
    // cases.
    QString reply(const QString& question)
    {
        QString answer;
        fixture.await([](WibbeltStore* store, QString said, QString* out) -> QCoro::Task<> {
            *out = co_await ChatKnowledge::reply(*store, said, {});
        }(&fixture.store(), question, &answer));
        return answer;
    }
};

} // namespace

class ChatKnowledgeTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFailureIsAnAnswerThePhoneShows()
    {
        ChatDesk desk;
        // The desk has a fake AI, but the store has not been given it yet.
        QCOMPARE(desk.reply(QStringLiteral("anything?")),
                 QStringLiteral("No AI provider is set up on your Mac. Tavrin › Settings › AI Provider."));
        desk.fixture.store().setAIProvider(desk.ai);
        // The exception's own words must reach the user, after a fixed opening.
        desk.ai->fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("the model is asleep")));
        QCOMPARE(desk.reply(QStringLiteral("anything?")),
                 QStringLiteral("The AI on your Mac did not answer: the model is asleep"));
        // Takes the place of the failure set above. An answer of nothing but white space counts as
        // none.
        desk.ai->answerText(Operation::Complete, QStringLiteral(" \n "));
        QCOMPARE(desk.reply(QStringLiteral("anything?")), QStringLiteral("The AI gave no answer. Please try again."));
    }

    // The fitting link is in what the AI is told, and added to the answer that left it out.
    void anAnswerKnowsTheSavedLinks()
    {
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        // The answer names no address, and the question asks for links, so the list has to be
        // added to it.
        desk.ai->answerText(Operation::Complete, QStringLiteral("You saved one guide."));
        QCOMPARE(desk.reply(QStringLiteral("Which links did I save about maps?")),
                 QStringLiteral("You saved one guide.\n\nLinks:\n- [Maps guide](https://example.org/maps-guide)"));
        // The input of the latest call is the whole prompt the AI was given.
        const QString prompt = desk.ai->calls().back().input;
        QVERIFY(prompt.contains(QStringLiteral("## Callouts and saved links that fit the question (1, 1 in all)\n"
                                               "- 2026-05-02 · Maps guide · https://example.org/maps-guide")));
        QVERIFY(!prompt.contains(QStringLiteral("## Your projects")));
    }

    // The callouts and the project a question names come from the read model, whoever fills it.
    void theCalloutsAreReadThroughTheReadModel()
    {
        // No ChatDesk here: this test attaches no callout store, so the callouts can only come
        // from the inbox provided below.
        test::StoreFixture fixture;
        test::HandedCallouts handed;
        Find link;
        link.capturedAt = QDateTime(QDate(2026, 5, 2), QTime(12, 0), Qt::UTC);
        link.rawValue = QStringLiteral("https://example.org/harbor-tiles");
        link.kind = Find::Kind::Url;
        link.title = QStringLiteral("Harbor tiles");
        handed.callouts = {link};
        const QString atlas = fixture.root() + QStringLiteral("/atlas");
        QVERIFY(QDir().mkpath(atlas));
        // The project section is read from this file, so the folder and the file have to exist on
        // disk.
        test::writeFile(atlas + QStringLiteral("/STATE.md"), "Next: the harbor layer.");
        handed.targets = {{QStringLiteral("Atlas"), atlas, {}}};
        ProjectReadModel::forOwners(fixture.store()).provide<CalloutInbox>(&handed);
        std::vector<ChatSection> gathered;
        fixture.await([](WibbeltStore* store, std::vector<ChatSection>* out) -> QCoro::Task<> {
            // The task is kept in a variable and awaited in a second statement. By then the
            // temporary question is gone, so gather must not lean on a reference to it once it has
            // been suspended.
            QCoro::Task<std::vector<ChatSection>> gathering = ChatKnowledge::gather(
                *store, QStringLiteral("What about the harbor in Atlas?"), false);
            *out = co_await gathering;
        }(&fixture.store(), &gathered));
        QCOMPARE(gathered.size(), 4U); // callouts, to-dos, the project, portfolio
        QCOMPARE(gathered[0],
                 (ChatSection{QStringLiteral("Callouts and saved links that fit the question (1, 1 in all)"),
                              QStringLiteral("- 2026-05-02 · Harbor tiles · https://example.org/harbor-tiles")}));
        QCOMPARE(gathered[2].title, QStringLiteral("Project Atlas"));
        // Only the start is compared, so more about the project may follow the state file.
        QVERIFY2(gathered[2].text.startsWith(QStringLiteral("STATE.md:\nNext: the harbor layer.")),
                 qPrintable(gathered[2].text));
        // The read model was given a plain pointer to handed, which is destroyed before the
        // fixture, so it has to be taken back first.
        ProjectReadModel::forOwners(fixture.store()).provide<CalloutInbox>(nullptr);
    }

    // Without a vault no notes are searched and the prompt has no section for them.
    void withoutAVaultNoNotesAreSearched()
    {
        ChatDesk desk;
        // A hook that would give a note for any question. Nothing else is missing, so the vault
        // path alone decides whether it is asked.
        desk.fixture.store().attachOnce<ChatNotes>([&desk](const QString&, const QString& said) {
            desk.searched << said;
            return std::vector<ChatSection>{{QStringLiteral("Stray"), QStringLiteral("no vault")}};
        });
        for (const ChatSection& section : desk.sections(QStringLiteral("Where are the harbor maps?")))
            QVERIFY2(!section.title.startsWith(QStringLiteral("Notes")), qPrintable(section.title));
        // Together with the titles above this shows that the search is not made at all, rather
        // than made and thrown away.
        QCOMPARE(desk.searched, QStringList());
    }

    // The notes found stand under their titles after the callouts, the first five; a search
    // without hits still gives the section, empty.
    void theNotesFoundAreKnownUnderTheirTitles()
    {
        ChatDesk desk;
        const QString notesTitle = QStringLiteral("Notes in the Merkwarte that fit");
        const QString vault = desk.makeVault();
        const std::vector<ChatSection> fitting = desk.sections(QStringLiteral("Where are the harbor maps?"));
        // One search per question, with the vault's path as root and the question passed on word
        // for word.
        QCOMPARE(desk.searched, QStringList{vault + QStringLiteral("|Where are the harbor maps?")});
        QCOMPARE(fitting.size(), 4U); // callouts, notes, to-dos, portfolio
        QCOMPARE(fitting[1].title, notesTitle);
        QStringList expected;
        // Runs to maxNotes while the hook offers six, so "Map 6" must not appear. Each note is its
        // title line followed by its text.
        for (int i = 1; i <= ChatKnowledge::maxNotes; ++i)
            expected << QStringLiteral("Note \"Map %1\":\nLayer %1 holds the tides.").arg(i);
        QCOMPARE(fitting[1].text, expected.join(QStringLiteral("\n\n")));
        // No hits, yet still four sections: the notes keep their place with an empty text, so
        // later positions do not shift.
        const std::vector<ChatSection> none = desk.sections(QStringLiteral("Anything about violins?"));
        QCOMPARE(none.size(), 4U);
        QCOMPARE(none[1], (ChatSection{notesTitle, QString()}));
    }

    // Mail that waits for a reply is known after the notes, only for a question about mail,
    // with mail on and where the caller allows it; the hook is not even asked otherwise.
    void theMailThatWaitsIsKnownForAMailQuestion_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("waiting"); // headers handed over; -1: AI off for every account
        QTest::addColumn<QString>("title"); // empty: no mail section
        QTest::addColumn<QString>("text");
        const QString asked = QStringLiteral("Which mails wait for my reply?");
        QTest::newRow("two waiting") << true << asked << true << 2
                                     << QStringLiteral("Mail that waits for a reply, headers only (2)")
                                     << QStringLiteral("- 2026-05-01 · Lena Marquardt · Invoice 1 · owner@example.org\n"
                                                       "- 2026-05-01 · Lena Marquardt · Invoice 2 · owner@example.org");
        // An empty list still gives a section that says so, which lets the AI answer that nothing
        // waits.
        QTest::newRow("none waiting") << true << asked << true << 0
                                      << QStringLiteral("Mail that waits for a reply, headers only (0)")
                                      << QStringLiteral("None in the last 14 days.");
        QTest::newRow("AI off for every account")
            << true << asked << true << -1 << QStringLiteral("Mail")
            << QStringLiteral("AI is off for every mail account, so no mail is known here.");
        // This row and the next two each take away one condition, the question, the setting or the
        // caller's leave, and keep the other two. Any one missing is enough to leave the section
        // out.
        QTest::newRow("not about mail") << true << QStringLiteral("Where are the harbor maps?") << true << 2
                                        << QString() << QString();
        QTest::newRow("mail off") << false << asked << true << 2 << QString() << QString();
        QTest::newRow("the caller keeps mail out") << true << asked << false << 2 << QString() << QString();
    }
    void theMailThatWaitsIsKnownForAMailQuestion()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, question);
        QFETCH(bool, allowed);
        QFETCH(int, waiting);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ChatDesk desk;
        // The vault makes sure there is a notes section, so the mail's place after it can be
        // checked.
        desk.makeVault();
        Waiting handed;
        if (waiting >= 0) {
            // Makes the list present even when no header follows: 0 ends as an empty list, while
            // -1 skips this and leaves the optional empty.
            handed.emplace();
            for (int i = 1; i <= waiting; ++i)
                handed->push_back({QStringLiteral("lena@client.example.com"), QStringLiteral("Lena Marquardt"),
                                   QStringLiteral("Invoice %1").arg(i),
                                   QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC),
                                   QStringLiteral("owner@example.org")});
        }
        desk.withMail(enabled, handed);
        const std::vector<ChatSection> gathered = desk.sections(question, allowed);
        // No section expected means no read at all. With AI off for every account there is still
        // one read, because the hook is what reports it.
        QCOMPARE(desk.mailReads, title.isEmpty() ? 0 : 1);
        QCOMPARE(gathered.size(), title.isEmpty() ? 4U : 5U); // callouts, notes, (mail,) to-dos, portfolio
        QCOMPARE(gathered[1].title, QStringLiteral("Notes in the Merkwarte that fit"));
        if (!title.isEmpty())
            QCOMPARE(gathered[2], (ChatSection{title, text}));
        // Counted from the end, so the check holds with and without the mail section.
        QCOMPARE(gathered[gathered.size() - 2].title, QStringLiteral("Open to-dos"));
    }

    // Twenty waiting headers are counted in full and shown as the first fifteen; a callout's
    // answer never reads mail.
    void manyWaitingMailsAreCountedAndCalloutsNeverReadMail()
    {
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        std::vector<ChatMailHeader> many;
        // No sender name is given, so the lines must fall back to the domain b.example.
        for (int i = 0; i < 20; ++i)
            many.push_back({QStringLiteral("a@b.example"), QString(), QStringLiteral("Subject %1").arg(i),
                            QDateTime::currentDateTimeUtc(), std::nullopt});
        desk.withMail(true, many);
        desk.ai->answerText(Operation::Complete, QStringLiteral("Twenty."));
        QCOMPARE(desk.reply(QStringLiteral("How many mails wait?")), QStringLiteral("Twenty."));
        const QString prompt = desk.ai->calls().back().input;
        const qsizetype start = prompt.indexOf(QStringLiteral("## Mail that waits for a reply, headers only (20)\n"));
        QVERIFY(start >= 0);
        // Sections are parted by a blank line, so cutting at the first one keeps the bullets of
        // later sections out of the count.
        const QString section = prompt.mid(start).section(QStringLiteral("\n\n"), 0, 0);
        QCOMPARE(section.count(QStringLiteral("\n- ")), BrainChat::maxMailLines);
        // Subjects count from 0, so the fifteenth and last one shown is 14, and 15 is the first
        // left out.
        QVERIFY(section.contains(QStringLiteral(" · b.example · Subject 14")));
        QVERIFY(!section.contains(QStringLiteral("Subject 15")));
        QCOMPARE(desk.mailReads, 1);

        QString context;
        // What callouts are given to answer from. The question below has a mail word and mail is
        // switched on, so only this route can be what keeps the mail out.
        const CalloutKnowledge knowledge = ChatKnowledge::forCallouts(desk.fixture.store());
        desk.fixture.await([](CalloutKnowledge lent, QString* out) -> QCoro::Task<> {
            const QString question = QStringLiteral("Which mails about maps wait?");
            *out = co_await lent.portfolio(question);
        }(knowledge, &context));
        // Shows that knowledge was gathered, so the missing mail section below is not just an
        // empty context.
        QVERIFY(context.contains(QStringLiteral("Maps guide")));
        QVERIFY(!context.contains(QStringLiteral("Mail that waits")));
        // Still the one read made by the reply above.
        QCOMPARE(desk.mailReads, 1);
    }

    void chatTurnAsksTheAssistantOnlyWithVaultAndText_data()
    {
        QTest::addColumn<bool>("vault");
        QTest::addColumn<BridgeAction::Parameters>("parameters");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        const QString refusal = QStringLiteral("chatTurn needs the rovivotest bundle, --vault and text");
        const QString answer = QStringLiteral("The tide tables are in Harbor maps.");
        const BridgeAction::Parameters asked{{QStringLiteral("text"), QStringLiteral("Where are the harbor maps?")}};
        QTest::newRow("no vault") << false << asked << false << refusal;
        // The question stands under another name, so the action finds no "text" and refuses.
        QTest::newRow("no text") << true << BridgeAction::Parameters{{QStringLiteral("q"), QStringLiteral("maps")}}
                                 << false << refusal;
        // What counts is that the parameter is there: an empty text passes the guard and goes to
        // the AI.
        QTest::newRow("empty text") << true << BridgeAction::Parameters{{QStringLiteral("text"), QString()}} << true
                                    << answer;
        QTest::newRow("a question") << true << asked << true << answer;
    }
    void chatTurnAsksTheAssistantOnlyWithVaultAndText()
    {
        QFETCH(bool, vault);
        QFETCH(BridgeAction::Parameters, parameters);
        QFETCH(bool, success);
        QFETCH(QString, message);
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        // The padding must be gone from the message, since the rows expect the bare sentence.
        desk.ai->answerText(Operation::Complete, QStringLiteral("  The tide tables are in Harbor maps.\n"));
        if (vault)
            desk.makeVault();
        const ActionResult result = desk.chatTurn(parameters);
        QCOMPARE(result.success, success);
        QCOMPARE(result.message, message);
        // A refused turn must not reach the AI.
        QCOMPARE(desk.ai->calls().size(), success ? 1U : 0U);
        // Puts the text in front of the closing fence, so the question has to be the last thing in
        // its block.
        if (success)
            QVERIFY(desk.ai->calls().back().input.contains(
                QStringLiteral("\nQUESTION>>>").prepend(parameters.value(QStringLiteral("text")))));
    }

    // Past its guard chatTurn never fails: the assistant's own failure texts are its reply.
    void chatTurnRepliesWithTheAssistantsFailureText()
    {
        ChatDesk desk;
        desk.makeVault();
        // No provider was set, yet the turn counts as a success: only the guard on vault and text
        // refuses.
        const ActionResult result = desk.chatTurn({{QStringLiteral("text"), QStringLiteral("maps?")}});
        QVERIFY(result.success);
        QCOMPARE(result.message,
                 QStringLiteral("No AI provider is set up on your Mac. Tavrin › Settings › AI Provider."));
    }

    // A callout's question without a project is answered from the same knowledge.
    void aCalloutQuestionWithoutAProjectUsesTheChatsKnowledge()
    {
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        // Lends the chat's knowledge to the callouts; the portfolio text checked in the prompt
        // below comes from it.
        desk.callouts->setKnowledge(ChatKnowledge::forCallouts(desk.fixture.store()));
        Find question;
        question.id = QUuid::createUuid();
        question.capturedAt = QDateTime::currentDateTimeUtc();
        question.rawValue = QStringLiteral("Which links did I save about maps?");
        question.type = ZurufType::Frage;
        QVERIFY(desk.database->insert(question));
        // As in the desk's constructor, a find written straight to the database has to be loaded
        // before it can be answered.
        desk.fixture.await(desk.callouts->actions().loadFinds());
        desk.ai->answerText(Operation::Complete, QStringLiteral("One guide."));
        desk.fixture.await(desk.callouts->answerZuruf(question.id, true));
        // The question itself is a callout that fits it.
        const QString prompt = desk.ai->calls().back().input;
        // In this prompt a section's title ends in a colon, while the chat's own prompt puts "## "
        // before it.
        QVERIFY(prompt.contains(QStringLiteral("Project state (portfolio):")));
        QVERIFY(prompt.contains(QStringLiteral("Callouts and saved links that fit the question (2, 2 in all):\n- ")));
        QVERIFY(prompt.contains(QStringLiteral("- 2026-05-02 · Maps guide · https://example.org/maps-guide")));
        // Looks the find up again until the answer is stored or the time runs out, so it need not
        // be there the moment answerZuruf returns. The link list is added here as in the chat.
        QTRY_COMPARE(desk.database->lookup(question.id).find->answer,
                     QStringLiteral("One guide.\n\nLinks:\n- [Maps guide](https://example.org/maps-guide)"));
    }
};

TAVRIN_TEST(ChatKnowledgeTest)
#include "ChatKnowledgeTest.moc"
