#include "HarniskRunApp/HarniskTask.h"

#include "HarniskRunApp/HarniskRunApp.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavrin::runapp::HarniskTask {

void reportFailure(const ReportedError& error, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [error, done = std::move(done)] {
            if (HarniskRunApp* kit = HarniskRunApp::shared())
                kit->catcher().handleError(error, ErrorSource::task, std::nullopt);
            done();
        },
        Qt::QueuedConnection);
}

} // namespace tavrin::runapp::HarniskTask
