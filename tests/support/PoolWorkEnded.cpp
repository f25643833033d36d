/*
 * Alternates between waiting for an idle pool and running this thread's posted events, until those
 * events leave no job active.
 */
#include "tests/support/PoolWorkEnded.h"

#include "common/IoThreadPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThreadPool>

namespace tavrin::test {

bool waitForPoolWorkEnded(int timeoutMs)
{
    const QThreadPool& pool = ioThreadPool();
    const QDeadlineTimer deadline(timeoutMs);
    do {
        // Each round gets only the time left, so the rounds share one timeout.
        if (!QTest::qWaitFor([&pool] { return pool.activeThreadCount() == 0; }, int(deadline.remainingTime())))
            return false;
        QCoreApplication::sendPostedEvents();
    } while (pool.activeThreadCount() > 0);
    return true;
}

} // namespace tavrin::test
