#include "common/IoThreadPool.h"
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

// A resumed coroutine may start one more job, whose own resumption is then delivered. Every round
// runs: a job started during a delivery may have ended before it is over, leaving no thread busy
// but its resumption queued, so an idle pool is no sign that nothing is left to deliver.
constexpr int maxResumptionRounds = 8;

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
    for (int round = 0; round < maxResumptionRounds; ++round) {
        ioThreadPool().clear(); // queued jobs that have not started never will
        if (!ioThreadPool().waitForDone(int(grace.remainingTime())))
            endAtOnce(status);
        if (QCoreApplication::instance() == nullptr)
            break;
        // A job's end resumes a coroutine that waits on a loop thread of ours (the kit's), which
        // then hops on to the GUI thread: that hop is queued before the GUI thread's delivery.
        if (!EventLoopThread::settleAll(grace))
            endAtOnce(status);
        deliverResumptions();
    }
    return status;
}

} // namespace tavrin
