#include "HarniskRunApp/Bridge/TopologyProvider.h"
#include "tests/support/TestRegistry.h"

#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace tavrin;

namespace {

// A provider that supplies none of the operations.
class BareProvider final : public TopologyProvider {};

// What the three defaults answered, and where their caller went on after each.
struct Answers {
    std::atomic<int> absent = 0;
    std::atomic<int> onGuiThread = 0;
    std::atomic<bool> done = false;
};

QCoro::Task<> askAll(std::shared_ptr<TopologyProvider> provider, std::shared_ptr<Answers> answers, QThread* gui)
{
    auto note = [&](bool absent) {
        answers->absent += absent ? 1 : 0;
        answers->onGuiThread += QThread::currentThread() == gui ? 1 : 0;
    };
    QCoro::Task<std::optional<UITopologySnapshot>> snapshot = provider->snapshot();
    note(!(co_await snapshot));
    QCoro::Task<std::optional<UITopologyExploreStepResult>> step = provider->exploreStep(
        UITopologyExploreRequest{3, {QStringLiteral("click")}, {}, {QStringLiteral("main")}});
    note(!(co_await step));
    QCoro::Task<std::optional<UITopologyCoverage>> coverage = provider->coverage();
    note(!(co_await coverage));
    answers->done = true;
}

} // namespace

// A topology provider that supplies nothing answers every operation with no result, and it does
// so on the GUI thread whichever thread asks.
class TopologyProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theDefaultsAnswerNothingOnTheGuiThread_data()
    {
        QTest::addColumn<bool>("fromWorker");
        QTest::newRow("asked on the GUI thread") << false;
        QTest::newRow("asked on a worker thread") << true;
    }
    void theDefaultsAnswerNothingOnTheGuiThread()
    {
        QFETCH(bool, fromWorker);
        auto provider = std::make_shared<BareProvider>();
        auto answers = std::make_shared<Answers>();
        QThread* gui = QThread::currentThread();
        QThread worker;
        const auto stopWorker = qScopeGuard([&worker] {
            worker.quit();
            worker.wait();
        });
        QObject here;
        QObject* context = &here;
        if (fromWorker) {
            context = new QObject;
            context->moveToThread(&worker);
            connect(&worker, &QThread::finished, context, &QObject::deleteLater);
            worker.start();
        }
        QMetaObject::invokeMethod(
            context, [provider, answers, gui] { askAll(provider, answers, gui); }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(answers->done, 5000);
        QCOMPARE(answers->absent.load(), 3);
        QCOMPARE(answers->onGuiThread.load(), 3);
    }
};

TAVRIN_TEST(TopologyProviderTest)

#include "TopologyProviderTest.moc"
