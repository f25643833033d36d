#include "tests/support/QueuedCalls.h"

#include <QTest>

#include <memory>

namespace tavrin::test {

bool handleQueuedCalls(QObject* context, int timeoutMs)
{
    // Shared with the call, which may still come after a timeout.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        context, [handled] { *handled = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&handled] { return *handled; }, timeoutMs);
}

} // namespace tavrin::test
