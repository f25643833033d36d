#pragma once

// The store's hourly background pass. It does no work of its own: it wakes the watches,
// refreshes and reminders of the features in a fixed order, each of which decides for itself
// whether anything is due. A first pass runs shortly after launch, then one pass after every
// wait, counted from the end of the previous pass.
//
// The steps are named hook points that features fill in with setStep(); a step nobody filled
// is passed over. Awaited steps run one after the other, so a slow one delays those behind it
// and the next wait. The waits count time the machine spends suspended (SuspendAwareWait). Runs on
// the GUI thread. Between passes it waits on a timer of its own, not in a sleeping coroutine: a
// wait under way when the program ends then leaves nothing suspended behind.

#include "Tavrin/Store/MinuteTick.h"
#include "Tavrin/Store/SuspendAwareWait.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tavrin {

class DailyCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyCheck)

public:
    using Step = std::function<QCoro::Task<>()>;
    using Hook = std::function<void()>;

    static constexpr std::chrono::milliseconds defaultFirstDelay = std::chrono::seconds(20);
    static constexpr std::chrono::milliseconds defaultPeriod = std::chrono::seconds(3600);

    // The steps of the first pass and of every hourly pass, in the order they run.
    static const QStringList& firstPassSteps();
    static const QStringList& hourlyPassSteps();

    explicit DailyCheck(std::chrono::milliseconds firstDelay = defaultFirstDelay,
                        std::chrono::milliseconds period = defaultPeriod, QObject* parent = nullptr);

    // Fills the named hook point; an unknown name is a programming error and ignored with a warning.
    void setStep(const QString& name, Step step);
    // Run at the start of every schedule(), before the loop starts.
    void setLoginItemSync(Hook sync) { m_loginItemSync = std::move(sync); }

    // The minute tick: the load watch's loop, which the first pass starts ("startLoadWatch");
    // features add its steps.
    MinuteTick& minuteTick() { return m_minuteTick; }

    // Syncs the login item, ends the running loop at its next check and starts a new one.
    // A pass already under way finishes all its steps first.
    void schedule();
    bool scheduled() const { return m_generation > 0; }

Q_SIGNALS:
    // After each pass, with the pass's number in this loop (the first pass is 1).
    void passEnded(int pass);

private:
    QCoro::Task<> runPass(quint64 generation, int pass);
    bool cancelled(quint64 generation) const { return generation != m_generation; }

    std::chrono::milliseconds m_firstDelay;
    std::chrono::milliseconds m_period;
    QHash<QString, Step> m_steps;
    Hook m_loginItemSync;
    quint64 m_generation = 0;
    int m_passes = 0; // passes started in this loop
    SuspendAwareWait m_wait;
    MinuteTick m_minuteTick;
};

} // namespace tavrin
