#pragma once

// A store with the analyses attached, real repositories "p00", "p01", … in a watch folder and
// the fake AI back end installed, with helpers to wait for the analyses and read what they left.

#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Analyses/AnalysisStore.h"
#include "tests/support/FakeAIProvider.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tavrin::test {

// A report with a score, a vision, a roadmap and the six maturity dimensions rated: a finished
// deep analysis.
ReEntryReport deepReport(qint64 score);
// A report with a score only: a rating without deep fields.
ReEntryReport scoreOnlyReport(qint64 score);

// What the application log gained since this object was made.
class LogSince final {
public:
    LogSince();
    QString text() const;
    // The first whole line that holds `part` (level and time included); empty when none.
    QString lineWith(const QString& part) const;

private:
    qint64 m_start;
};

// Holds the fake provider's calls until released, so a test can act while an analysis runs.
class CallGate final {
public:
    explicit CallGate(FakeAIProvider& fake);
    // Lets every held call go and holds no more.
    ~CallGate();
    Q_DISABLE_COPY_MOVE(CallGate)
    // Waits (on the GUI thread, processing events) until `count` calls are held.
    bool waitHeld(int count, int timeoutMs = 10000);
    void release();

private:
    // Shared with the held calls, which may still be leaving when the gate goes.
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        int held = 0;
        bool open = false;
    };
    FakeAIProvider& m_fake;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class AnalysisFixture final {
public:
    explicit AnalysisFixture(int projects = 1);

    WibbeltStore& store() { return m_base.store(); }
    AnalysisStore& analyses() { return *m_analyses; }
    FakeAIProvider& fake() { return *m_fake; }
    const std::shared_ptr<FakeAIProvider>& fakePointer() const { return m_fake; }
    StoreFixture& base() { return m_base; }

    ProjectScanner::DiscoveredProject project(int index);
    std::optional<WibbeltData> record(int index);
    // Until every analysis task has ended (fails the test after 20 s).
    void waitIdle();
    void await(QCoro::Task<> task) { m_base.await(std::move(task)); }
    bool awaitBool(QCoro::Task<bool> task);

private:
    StoreFixture m_base;
    AnalysisStore* m_analyses = nullptr;
    std::shared_ptr<FakeAIProvider> m_fake = std::make_shared<FakeAIProvider>();
};

} // namespace tavrin::test
