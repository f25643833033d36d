#include "common/IoThreadPool.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace tavrin {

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
    ioThreadPool().clear(); // queued jobs that have not started never will
    if (ioThreadPool().waitForDone(graceMilliseconds))
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace tavrin
