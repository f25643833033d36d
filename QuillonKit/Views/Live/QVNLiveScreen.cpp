/*
 * Connects the live link controller to the screen: requests for a snapshot or an action arrive
 * through the functions of() builds, each holding its own copy of the host. install() hands these
 * over and lets follow() start or stop the link as the application's state changes.
 */
#include "QuillonKit/Views/Live/QVNLiveScreen.h"

#include "QuillonKit/KitThread.h"
#include "QuillonKit/Live/LiveStateProvider.h"
#include "QuillonKit/QVNKitContext.h"
#include "QuillonKit/QuillonKit.h"
#include "QuillonKit/Views/Live/QVNLiveActions.h"
#include "QuillonKit/Views/Live/QVNLiveSnapshot.h"
#include "QuillonKit/Views/Live/QVNScreenOCR.h"

#include <QGuiApplication>

namespace tavrin::quillon {

namespace {

QCoro::Task<QJsonObject> snapshotOf(std::shared_ptr<QuillonKit> kit, QVNLiveHost host)
{
    // The reports are read on the kit thread; only the finished context is passed on to the
    // snapshot.
    auto gathering = onKitThread([kit]() -> QCoro::Task<LiveContext> { co_return kit->reports().liveContext(); });
    LiveContext context = co_await gathering;
    auto taking = QVNLiveSnapshot::take(std::move(context), QVNLiveSnapshot::applicationFacts(), liveState::provider(),
                                        true, std::move(host));
    co_return co_await taking;
}

// The link sends a thrown error's text as the refusal, word for word.
QCoro::Task<QJsonObject> actionOn(QJsonObject frame, QVNLiveHost host)
{
    auto performing = QVNLiveActions::perform(std::move(frame), std::move(host));
    QVNLiveActionOutcome outcome = co_await performing;
    // perform() returns a refusal as a value, so it is thrown here to reach the link as an error.
    if (auto* refused = std::get_if<QVNLiveActionError>(&outcome))
        throw *refused;
    co_return std::get<QJsonObject>(std::move(outcome));
}

} // namespace

QVNLiveLinkController::Screen QVNLiveScreen::of(QVNLiveHost host)
{
    QVNLiveLinkController::Screen screen;
    screen.capture = [host](std::shared_ptr<QuillonKit> kit) { return snapshotOf(std::move(kit), host); };
    screen.act = [host](QJsonObject frame) { return actionOn(std::move(frame), host); };
    screen.prewarm = [recognizer = host.recognizer] {
        if (recognizer)
            screenOCR::prewarm(recognizer);
    };
    // An unset function counts as not hidden.
    screen.isAppHidden = [hidden = host.appHidden] { return hidden && hidden(); };
    return screen;
}

void QVNLiveScreen::follow(QVNLiveLinkController& controller, Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        controller.appBecameActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // Stopping leaves the switch as it is: the next activation starts the link again.
        if (QVNLiveLink* link = controller.link())
            link->stop();
        break;
    // Losing focus alone leaves the link running.
    case Qt::ApplicationInactive:
        break;
    }
}

void QVNLiveScreen::install(QVNLiveLinkController& controller, QVNLiveHost host)
{
    // A hint the host brought along is kept.
    if (!host.hint)
        host.hint = &controller.actionHint();
    controller.setScreen(of(std::move(host)));
    // With the controller as context object, Qt drops the connection when it is destroyed, so the
    // captured reference is not used afterwards.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &controller,
                     [&controller](Qt::ApplicationState state) { follow(controller, state); });
}

void QVNLiveScreen::install(QVNKitContext& context)
{
    // Without this a second call would connect the state signal twice.
    if (context.liveLink().hasScreen())
        return;
    install(context.liveLink(), QVNLiveHost::system(context));
}

} // namespace tavrin::quillon
