#pragma once

// The store's side of the main window: each showing of the window starts the checks whose
// results its badges, lists and pages show, and returns at once. The checks are named hook
// points (RefreshPlan::steps()) that the features fill where they register their views; a
// point nobody filled is passed over.
// A check starts at most once within a few seconds and never beside a run of itself still
// under way. Runs on the GUI thread.

#include "Tavrin/MainWindow/RefreshPlan.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace tavrin {

class WibbeltStore;

class MainWindowStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindowStore)

public:
    using Step = std::function<QCoro::Task<>()>;
    using Clock = RefreshPlan::Clock;

    explicit MainWindowStore(WibbeltStore& store, QObject* parent = nullptr,
                             std::chrono::milliseconds debounce = RefreshPlan::defaultDebounce);

    // Fills the named hook point; an unknown name is a programming error, ignored with a warning.
    void setRefreshStep(const QString& name, Step step);
    // Starts the due checks, each in a task of its own that nobody awaits.
    void refreshMainWindow();
    bool refreshing(const QString& step) const { return m_plan.running(step); }

    // The time source of the debounce: the monotonic clock, not the store's, so that a change of
    // the wall clock neither repeats a check at once nor holds it back. Tests give their own.
    void setClock(std::function<Clock::time_point()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    // A check has ended (also after a failure).
    void refreshStepEnded(const QString& step);

private:
    QCoro::Task<> runStep(QString name, Step step);

    WibbeltStore& m_store;
    RefreshPlan m_plan;
    QHash<QString, Step> m_steps;
    std::function<Clock::time_point()> m_clock = [] { return Clock::now(); };
};

} // namespace tavrin
