/*
 * Checks the fake AI provider that other tests can lean on. Answers and failures are queued per
 * operation beforehand; each call is recorded and then takes the next entry of its own queue, or
 * throws when that queue is empty or the stop token is set. The slots cover the order of answers,
 * the recorded arguments and the calls that end in an exception.
 */
#include "tests/support/FakeAIProvider.h"
#include "common/Cancelled.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using tavrin::test::FakeAIProvider;

class FakeAIProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersEachOperationFromItsOwnQueueInOrder()
    {
        FakeAIProvider provider;
        provider.answerText(FakeAIProvider::Operation::Complete, "first");
        // Queued between the two Complete answers on purpose: with one shared queue the second
        // complete() call below would not get "second".
        provider.answerText(FakeAIProvider::Operation::Research, "found");
        provider.answerText(FakeAIProvider::Operation::Complete, "second");
        provider.answerCapabilities({Capability{"Sync", "Two-way sync", {"net"}}});

        QCOMPARE(provider.complete("a", "m1", {}), QString("first"));
        QCOMPARE(provider.research("b", "m2", {}), QString("found"));
        QCOMPARE(provider.complete("c", "m1", {}), QString("second"));
        const auto capabilities = provider.capabilities("/p", "m3", {});
        QCOMPARE(capabilities.size(), size_t(1));
        QCOMPARE(capabilities.front().name, QString("Sync"));
    }

    void recordsEveryCallWithItsArguments()
    {
        FakeAIProvider provider;
        ReEntryReport report;
        report.vision = "A calmer inbox";
        provider.answerAnalyze(report);
        provider.answerText(FakeAIProvider::Operation::CompleteIn, "done");

        // The record's project_path is what the call list later shows as the input of an Analyze
        // call, and the third argument of fromRecord comes back as its templateText.
        QCOMPARE(provider
                     .analyze(AnalysisInput::fromRecord("{\"project_path\":\"/p\"}", {}, QString("T")), "deep-model",
                              true, {})
                     .vision,
                 std::optional<QString>("A calmer inbox"));
        QCOMPARE(provider.completeIn("/work/p", "check", "fast", {}), QString("done"));

        const auto calls = provider.calls();
        QCOMPARE(calls.size(), size_t(2));
        QCOMPARE(calls[0].operation, FakeAIProvider::Operation::Analyze);
        QCOMPARE(calls[0].input, QString("/p"));
        QCOMPARE(calls[0].model, QString("deep-model"));
        QCOMPARE(calls[0].templateText, std::optional<QString>("T"));
        QVERIFY(calls[0].deep);
        QCOMPARE(calls[1].operation, FakeAIProvider::Operation::CompleteIn);
        // A call that works in a folder records it apart from the prompt, which stays in input.
        QCOMPARE(calls[1].folder, QString("/work/p"));
        QCOMPARE(calls[1].input, QString("check"));
    }

    void callsThatGetNoAnswerThrow_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("failureQueued");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing recorded") << false << false << "FakeAIProvider has no recorded answer for complete";
        QTest::newRow("failure recorded") << false << true << "The endpoint is down.";
        // A failure is queued here too, so the expected text proves that the stop request is
        // looked at before the queue.
        QTest::newRow("stopped before the answer") << true << true << "The operation was cancelled.";
    }
    void callsThatGetNoAnswerThrow()
    {
        QFETCH(bool, stopped);
        QFETCH(bool, failureQueued);
        QFETCH(QString, expected);
        FakeAIProvider provider;
        if (failureQueued)
            provider.fail(FakeAIProvider::Operation::Complete,
                          std::make_exception_ptr(std::runtime_error("The endpoint is down.")));
        // An answer for another operation must neither satisfy complete() nor be used up by it;
        // the last line of this slot collects it.
        provider.answerText(FakeAIProvider::Operation::Research, "not for complete");
        std::stop_source source;
        if (stopped)
            source.request_stop();
        try {
            // The token of a source without a stop request changes nothing, so the first two rows
            // reach the queue.
            provider.complete("p", "m", source.get_token());
            QFAIL("the call must throw");
        } catch (const std::exception& error) {
            QCOMPARE(QString::fromUtf8(error.what()), expected);
        }
        // The call counts although it threw, since it is recorded before its outcome is decided.
        QCOMPARE(provider.calls().size(), size_t(1));
        // A stopped call leaves its answer for the next one.
        if (stopped)
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, provider.complete("p", "m", {}));
        QCOMPARE(provider.research("q", "m", {}), QString("not for complete"));
    }
};

TAVRIN_TEST(FakeAIProviderTest)
#include "FakeAIProviderTest.moc"
