#include "HarniskRunApp/Bridge/TopologyProvider.h"
#include "common/CallTarget.h"
#include "tests/support/TestRegistry.h"

#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// A provider that supplies none of the operations.
class BareProvider final : public TopologyProvider {};

// What the three defaults answered, and where their caller went on after each.
struct Answers {
    std::atomic<int> absent = 0;
    std::atomic<int> onGuiThread = 0;
    std::atomic<bool> done = false;
};

// Asks for each operation and awaits its answer `awaitAfter` later, still before going back to
// the thread's event loop.
QCoro::Task<> askAll(std::shared_ptr<TopologyProvider> provider, std::shared_ptr<Answers> answers, QThread* gui,
                     std::chrono::milliseconds awaitAfter)
{
    auto note = [&](bool absent) {
        answers->absent += absent ? 1 : 0;
        answers->onGuiThread += QThread::currentThread() == gui ? 1 : 0;
    };
    QCoro::Task<std::optional<UITopologySnapshot>> snapshot = provider->snapshot();
    std::this_thread::sleep_for(awaitAfter);
    note(!(co_await snapshot));
    QCoro::Task<std::optional<UITopologyExploreStepResult>> step = provider->exploreStep(
        UITopologyExploreRequest{3, {QStringLiteral("click")}, {}, {QStringLiteral("main")}});
    std::this_thread::sleep_for(awaitAfter);
    note(!(co_await step));
    QCoro::Task<std::optional<UITopologyCoverage>> coverage = provider->coverage();
    std::this_thread::sleep_for(awaitAfter);
    note(!(co_await coverage));
    answers->done = true;
}

} // namespace

// A topology provider that supplies nothing answers every operation with no result, and it does
// so on the GUI thread whichever thread asks, however long the caller takes to await the answer.
class TopologyProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDefaultsAnswerNothingOnTheGuiThread_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<int>("awaitAfterMs");
        QTest::newRow("asked on the GUI thread") << false << 0;
        QTest::newRow("asked on the GUI thread, awaited late") << false << 100;
        QTest::newRow("asked on a worker thread") << true << 0;
        // The GUI thread is idle meanwhile: a hop made at once would end the operation first.
        QTest::newRow("asked on a worker thread, awaited late") << true << 100;
    }
    void theDefaultsAnswerNothingOnTheGuiThread()
    {
        QFETCH(bool, fromWorker);
        QFETCH(int, awaitAfterMs);
        auto provider = std::make_shared<BareProvider>();
        auto answers = std::make_shared<Answers>();
        QThread* gui = QThread::currentThread();
        QObject here;
        QThread worker;
        const auto stopWorker = qScopeGuard([&worker] {
            worker.quit();
            worker.wait();
        });
        // The call goes to the asking thread through a CallTarget, a hand-over ThreadSanitizer sees.
        auto* asker = new CallTarget(&here);
        if (fromWorker) {
            asker->setParent(nullptr);
            asker->moveToThread(&worker);
            connect(&worker, &QThread::finished, asker, &QObject::deleteLater);
            worker.start();
        }
        const std::chrono::milliseconds awaitAfter(awaitAfterMs);
        asker->post([provider, answers, gui, awaitAfter] { askAll(provider, answers, gui, awaitAfter); });
        QTRY_VERIFY_WITH_TIMEOUT(answers->done, 5000);
        QCOMPARE(answers->absent.load(), 3);
        QCOMPARE(answers->onGuiThread.load(), 3);
    }
};

TAVRIN_TEST(TopologyProviderTest)

#include "TopologyProviderTest.moc"
