#include "HarniskRunApp/HarniskTask.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "common/CallTarget.h"

#include <QCoreApplication>

namespace tavrin::runapp::HarniskTask {

void reportFailure(const ReportedError& error, std::function<void()> done)
{
    // Posted through a CallTarget moved to the GUI thread, not a queued invokeMethod, so that the
    // hand-over of the error is one ThreadSanitizer can follow.
    auto* target = new CallTarget;
    target->moveToThread(QCoreApplication::instance()->thread());
    target->post([target, error, done = std::move(done)] {
        target->deleteLater();
        if (HarniskRunApp* kit = HarniskRunApp::shared())
            kit->catcher().handleError(error, ErrorSource::task, std::nullopt);
        done();
    });
}

} // namespace tavrin::runapp::HarniskTask
