#pragma once

// Which checks a showing of the main window starts. Each check behind the badges and lists
// is a named step. A step starts at most once per debounce window, so that showing the window
// twice within a few seconds starts it once, and never while an earlier run of it is still
// under way. Pure bookkeeping: the caller gives the time and reports each finished run.

#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tavrin {

class RefreshPlan final {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds defaultDebounce = std::chrono::seconds(5);
    // Only while the configuration's load hints are on.
    static const QString loadSnapshotStep;

    // Every step of a refresh, in the order they start.
    static const QStringList& steps();

    explicit RefreshPlan(std::chrono::milliseconds debounce = defaultDebounce);

    // The steps to start at `now`, each marked as started and running.
    QStringList start(Clock::time_point now, bool loadHintsEnabled);
    // A run of `step` has ended (whatever its outcome).
    void finished(const QString& step);
    bool running(const QString& step) const;

private:
    struct StepState {
        Clock::time_point startedAt;
        bool running = false;
    };

    std::chrono::milliseconds m_debounce;
    QHash<QString, StepState> m_states;
};

} // namespace tavrin
