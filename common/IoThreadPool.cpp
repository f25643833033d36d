#include "common/IoThreadPool.h"

#include <QCoreApplication>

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

} // namespace tavrin
