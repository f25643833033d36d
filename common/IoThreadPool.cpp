#include "common/IoThreadPool.h"
#include "common/CallTarget.h"
#include "common/EventLoopThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include <cstdio>
#include <cstdlib>

namespace tavrin {

namespace {

// A coroutine awaiting a pool job resumes through the event queue (common/IoPoolCall.h). Once
// the event loop has ended nothing delivers that resumption: the coroutine would stay
// suspended, holding its frame and every frame awaiting it, and the queued call would be
// dropped with the application. Delivered here, it finds its object gone and ends.
void deliverResumptions()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the calls' anchors
}

// A resumed coroutine may start one more job, or hop to a loop thread and back, whose own
// resumption is then delivered. These rounds always run: a job started during a delivery may
// have ended before it is over, leaving no thread busy but its resumption queued, so an idle pool
// is no sign that nothing is left to deliver. Later rounds run while the last one still posted
// calls (a chain of hops between the kit's thread and the GUI thread takes a round per hop).
constexpr int leastResumptionRounds = 8;

// What outlasts the grace would run on while the program's static objects are destroyed under
// it: the process ends at once, its output flushed.
[[noreturn]] void endAtOnce(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

QThreadPool& ioThreadPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("io"));
        made->setMaxThreadCount(ioPoolMaxThreads);
        made->setStackSize(ioPoolStackSize);
        qAddPostRoutine([] { ioThreadPool().clear(); });
        return made;
    }();
    return *pool;
}

int endAfterIoPool(int status, int graceMilliseconds)
{
    const QDeadlineTimer grace(graceMilliseconds);
    for (int round = 0;; ++round) {
        ioThreadPool().clear(); // queued jobs that have not started never will
        if (!ioThreadPool().waitForDone(int(grace.remainingTime())))
            endAtOnce(status);
        if (QCoreApplication::instance() == nullptr)
            break;
        const quint64 postsBefore = CallTarget::postsMade();
        // A job's end resumes a coroutine that waits on a loop thread of ours (the kit's), which
        // then hops on to the GUI thread: that hop is queued before the GUI thread's delivery.
        const std::optional<std::size_t> marks = EventLoopThread::settleAll(grace);
        if (!marks)
            endAtOnce(status);
        deliverResumptions();
        // The pool first: a job posts its resumption before it counts as done.
        const bool poolIdle = ioThreadPool().activeThreadCount() == 0;
        const bool posted = CallTarget::postsMade() - postsBefore > *marks;
        if ((round + 1 >= leastResumptionRounds && poolIdle && !posted) || grace.hasExpired())
            break;
    }
    return status;
}

} // namespace tavrin
