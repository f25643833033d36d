#pragma once

// When the stored Claude readings have gone stale while Claude Code sessions run, one probe
// run (ClaudeLimitProbe) refreshes the limits file, and the store's claudeLimits are read
// again. At most one probe runs at a time; one was started less than 15 minutes ago, whatever
// came of it, blocks the next. Runs on the GUI thread.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

class UsageStore;

class LimitProbe final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LimitProbe)

public:
    // Runs the probe; blocks, never throws.
    using Runner = std::function<void(std::stop_token)>;
    // Whether Claude Code sessions are running now.
    using SessionsRunning = std::function<bool()>;
    using Clock = std::function<QDateTime()>;

    // How long a probe or a reading keeps the next probe away.
    static constexpr qint64 staleSeconds = 900;

    // `usage` must outlive the probe; `runner` defaults to ClaudeLimitProbe::run.
    explicit LimitProbe(UsageStore& usage, Runner runner = {}, Clock clock = {}, QObject* parent = nullptr);
    ~LimitProbe() override;

    // Without a source no session counts as running, and no probe starts.
    void setSessionsRunning(SessionsRunning running) { m_sessionsRunning = std::move(running); }

    // Probes when allowed (ClaudeLimitProbe::allowed), sessions run, no probe started within
    // 15 minutes and the newest Claude reading is older than 15 minutes; then reads
    // claudeLimits again. While a probe runs, a call waits for it and returns.
    QCoro::Task<> probeClaudeLimitsIfStale(QDateTime now);
    // What a limit refresh does afterwards: starts the probe, not waited for, when none runs
    // and probing is allowed.
    void startAfterRefresh(const QDateTime& now);

    bool running() const { return m_probe.has_value(); }
    std::optional<QDateTime> probedAt() const { return m_probedAt; }

private:
    bool stale(const QDateTime& now) const;

    UsageStore& m_usage;
    Runner m_runner;
    Clock m_clock;
    SessionsRunning m_sessionsRunning;
    std::optional<QFuture<void>> m_probe;
    std::optional<QDateTime> m_probedAt;
    std::stop_source m_stop;
};

} // namespace tavrin
