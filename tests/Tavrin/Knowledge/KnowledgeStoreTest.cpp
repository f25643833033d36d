/*
 * Runs the knowledge store against a fixture store: rebuilding the capability index, searching it,
 * and asking the AI provider about the portfolio. Rows are put into the store first, then a
 * rebuild is awaited, and only then is the index read or a question asked. The fake provider
 * returns prepared answers and records its calls, so the tests can check the prompt as well as the
 * reply.
 */
#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::capability;
using test::projectRow;
using test::StoreFixture;

namespace {

// The order and scores matter to the tests below: ledger comes first with 80, pixel last with 60,
// and only ledger has anything to do with logging.
std::vector<FolderCache> portfolio()
{
    return {projectRow(u"ledger"_qs,
                       {capability(u"Structured logging"_qs, u"JSON log lines with request ids"_qs, {u"logging"_qs})},
                       80),
            projectRow(u"pixel"_qs, {capability(u"Image thumbnails"_qs, u"cached thumbnails"_qs, {u"images"_qs})}, 60)};
}

QString awaitAnswer(StoreFixture& fixture, KnowledgeStore& knowledge, const QString& question)
{
    QString answer;
    // The temporary lambda holds the captured references and lives until the end of this
    // statement, so the coroutine has to finish inside await. Moving the task out into a variable
    // would leave it with a dead closure.
    fixture.await([&]() -> QCoro::Task<> { answer = co_await knowledge.askPortfolio(question); }());
    return answer;
}

} // namespace

class KnowledgeStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLaterRebuildWinsOverAnEarlierOne()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        // A large portfolio takes the first rebuild longer than the second.
        std::vector<Capability> many;
        for (int i = 0; i < 3000; ++i)
            many.push_back(capability(u"Capability %1"_qs.arg(i), u"detail of capability %1"_qs.arg(i), {u"tag"_qs}));
        store.setCachedFolders({projectRow(u"large"_qs, many)});
        // QCoro tasks start when they are called, so this rebuild is already under way with the
        // 3000 capabilities when the rows are replaced.
        QCoro::Task<> older = knowledge.rebuild();
        // The portfolio shrinks before the first rebuild has published.
        store.setCachedFolders({portfolio().back()});
        fixture.await(knowledge.rebuild());
        // The older task is awaited last, which gives it every chance to publish its result over
        // the newer one.
        fixture.await(std::move(older));
        // One entry from pixel means that the late result was dropped; had it won, the index would
        // hold 3000 entries of "large".
        QCOMPARE(knowledge.capabilityIndex().size(), size_t(1));
        QCOMPARE(knowledge.capabilityIndex().front().projectName, u"pixel"_qs);
    }

    void anEmptyPortfolioEmptiesTheIndexAtOnce()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        store.setCachedFolders(portfolio());
        fixture.await(knowledge.rebuild());
        QCOMPARE(knowledge.capabilityIndex().size(), size_t(2));
        store.setCachedFolders({});
        // The spy starts after the first rebuild, so it counts only the signal of the emptying.
        QSignalSpy changed(&knowledge, &KnowledgeStore::indexChanged);
        // Nothing is awaited after this call: the index must be empty and the signal sent by the
        // time it returns.
        knowledge.rebuildCapabilityIndex();
        QVERIFY(knowledge.capabilityIndex().empty());
        QCOMPARE(changed.count(), 1);
    }

    void searchOnAWorkerFindsTheSame()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        KnowledgeStore knowledge(store);
        store.setCachedFolders(portfolio());
        fixture.await(knowledge.rebuild());
        std::vector<CapabilityHit> hits;
        fixture.await([&]() -> QCoro::Task<> {
            // The question is a local of the coroutine, so it stays alive while the search is
            // awaited.
            const QString question = u"best logging"_qs;
            hits = co_await knowledge.searchInBackground(question);
        }());
        // This guards the call to front below, which is undefined on an empty vector.
        QVERIFY(!hits.empty());
        QCOMPARE(hits.front().project, u"ledger"_qs);
        QCOMPARE(hits.size(), knowledge.searchPortfolio(u"best logging"_qs).size());
    }

    // A missing provider is reported as the answer text, so the caller has no exception to handle.
    void askWithoutProvider()
    {
        StoreFixture fixture;
        KnowledgeStore knowledge(fixture.store());
        QCOMPARE(awaitAnswer(fixture, knowledge, u"anything?"_qs), u"⚠️ No AI provider."_qs);
    }

    void askSendsMatchesOrTheBrief()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto ai = std::make_shared<test::FakeAIProvider>();
        store.setAIProvider(ai);
        KnowledgeStore knowledge(store);
        store.setCachedFolders(portfolio());
        fixture.await(knowledge.rebuild());

        ai->answerText(test::FakeAIProvider::Operation::Complete, u"ledger does it"_qs);
        QCOMPARE(awaitAnswer(fixture, knowledge, u"Which project has the best logging?"_qs), u"ledger does it"_qs);
        // The blank line right after the ledger entry shows that the list ends there: pixel does
        // not match the question and is not sent.
        QVERIFY(ai->calls().back().input.contains(
            u"capability — detail):\n- ledger: Structured logging — JSON log lines with request ids\n\n"_qs));

        ai->answerText(test::FakeAIProvider::Operation::Complete, u"nothing fits"_qs);
        QCOMPARE(awaitAnswer(fixture, knowledge, u"quantum chemistry"_qs), u"nothing fits"_qs);
        // With no matching capability the prompt lists every project with its impact score
        // instead, here 80 and 60. The gap between the two dashes is a text these rows do not
        // have.
        QVERIFY(ai->calls().back().input.contains(
            u"capability — detail):\n- ledger —  — impact 80\n- pixel —  — impact 60\n\n"_qs));

        // The provider throws here, and the exception must end up as an answer text rather than
        // leave the coroutine.
        ai->fail(test::FakeAIProvider::Operation::Complete, std::make_exception_ptr(std::runtime_error("down")));
        QCOMPARE(awaitAnswer(fixture, knowledge, u"logging"_qs), u"⚠️ The request failed."_qs);
    }
};

TAVRIN_TEST(KnowledgeStoreTest)
#include "KnowledgeStoreTest.moc"
