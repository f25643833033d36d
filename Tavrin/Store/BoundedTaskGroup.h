#pragma once

// Runs coroutine jobs on the GUI thread with at most `limit` of them under way: the first
// ones start at once, and each one that ends starts the next, in the order they were added,
// unless the group has been told to start no more. run() ends when none is under way.
// A job folds its own result into the caller's state when it ends (it runs on the GUI
// thread between its awaits); one that throws is logged and counts as ended.

#include <QCoro/QCoroTask>
#include <QObject>

#include <deque>
#include <functional>

namespace tavrin {

class BoundedTaskGroup final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoundedTaskGroup)

public:
    using Job = std::function<QCoro::Task<>()>;

    explicit BoundedTaskGroup(int limit, QObject* parent = nullptr);

    void add(Job job);
    // `startMore` is asked before each start; false leaves the rest unstarted.
    QCoro::Task<> run(std::function<bool()> startMore = [] { return true; });

Q_SIGNALS:
    void drained();

private:
    void startNext();
    QCoro::Task<> runOne(Job job);

    int m_limit;
    int m_running = 0;
    std::deque<Job> m_waiting;
    std::function<bool()> m_startMore;
};

} // namespace tavrin
