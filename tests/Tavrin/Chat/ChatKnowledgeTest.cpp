#include "Tavrin/Chat/ChatKnowledge.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

#include <stdexcept>

using namespace tavrin;

namespace {

using Operation = test::FakeAIProvider::Operation;

// A store with a saved link about maps and the fake AI, each test's own.
struct ChatDesk {
    test::StoreFixture fixture;
    CalloutStore* callouts = nullptr;
    std::shared_ptr<FindStore> database;
    std::shared_ptr<test::FakeAIProvider> ai = std::make_shared<test::FakeAIProvider>();
    Find link;

    ChatDesk()
    {
        callouts = &fixture.store().attachOnce<CalloutStore>();
        database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        callouts->installCallouts(database, [] { return QDateTime::currentDateTimeUtc(); });
        callouts->loadPara(fixture.root() + QStringLiteral("/para.json"));
        link.id = QUuid::createUuid();
        link.capturedAt = QDateTime::fromString(QStringLiteral("2026-05-02T12:00:00Z"), Qt::ISODate);
        link.rawValue = QStringLiteral("https://example.org/maps-guide");
        link.kind = Find::Kind::Url;
        link.title = QStringLiteral("Maps guide");
        [&] { QVERIFY(database->insert(link)); }();
        fixture.await(callouts->actions().loadFinds());
    }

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
        QCOMPARE(desk.reply(QStringLiteral("anything?")),
                 QStringLiteral("No AI provider is set up on your Mac. Tavrin › Settings › AI Provider."));
        desk.fixture.store().setAIProvider(desk.ai);
        desk.ai->fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("the model is asleep")));
        QCOMPARE(desk.reply(QStringLiteral("anything?")),
                 QStringLiteral("The AI on your Mac did not answer: the model is asleep"));
        desk.ai->answerText(Operation::Complete, QStringLiteral(" \n "));
        QCOMPARE(desk.reply(QStringLiteral("anything?")), QStringLiteral("The AI gave no answer. Please try again."));
    }

    // The fitting link is in what the AI is told, and added to the answer that left it out.
    void anAnswerKnowsTheSavedLinks()
    {
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        desk.ai->answerText(Operation::Complete, QStringLiteral("You saved one guide."));
        QCOMPARE(desk.reply(QStringLiteral("Which links did I save about maps?")),
                 QStringLiteral("You saved one guide.\n\nLinks:\n- [Maps guide](https://example.org/maps-guide)"));
        const QString prompt = desk.ai->calls().back().input;
        QVERIFY(prompt.contains(QStringLiteral("## Callouts and saved links that fit the question (1, 1 in all)\n"
                                               "- 2026-05-02 · Maps guide · https://example.org/maps-guide")));
        QVERIFY(!prompt.contains(QStringLiteral("## Your projects")));
    }

    // A callout's question without a project is answered from the same knowledge.
    void aCalloutQuestionWithoutAProjectUsesTheChatsKnowledge()
    {
        ChatDesk desk;
        desk.fixture.store().setAIProvider(desk.ai);
        desk.callouts->setKnowledge(ChatKnowledge::forCallouts(desk.fixture.store()));
        Find question;
        question.id = QUuid::createUuid();
        question.capturedAt = QDateTime::currentDateTimeUtc();
        question.rawValue = QStringLiteral("Which links did I save about maps?");
        question.type = ZurufType::Frage;
        QVERIFY(desk.database->insert(question));
        desk.fixture.await(desk.callouts->actions().loadFinds());
        desk.ai->answerText(Operation::Complete, QStringLiteral("One guide."));
        desk.fixture.await(desk.callouts->answerZuruf(question.id, true));
        // The question itself is a callout that fits it.
        const QString prompt = desk.ai->calls().back().input;
        QVERIFY(prompt.contains(QStringLiteral("Project state (portfolio):")));
        QVERIFY(prompt.contains(QStringLiteral("Callouts and saved links that fit the question (2, 2 in all):\n- ")));
        QVERIFY(prompt.contains(QStringLiteral("- 2026-05-02 · Maps guide · https://example.org/maps-guide")));
        QTRY_COMPARE(desk.database->lookup(question.id).find->answer,
                     QStringLiteral("One guide.\n\nLinks:\n- [Maps guide](https://example.org/maps-guide)"));
    }
};

TAVRIN_TEST(ChatKnowledgeTest)
#include "ChatKnowledgeTest.moc"
