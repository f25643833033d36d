/*
 * Readies the live screen, sets a start of the kit going and registers the application's state.
 */
#include "Tavrin/Beta/Views/BetaLiveLink.h"

#include "QuillonKit/Views/Live/QVNLiveScreen.h"
#include "Tavrin/Beta/QuillonKitService.h"

#include <QCoro/QCoroTask>

namespace tavrin {

void startLiveLink(QuillonKitService& service, std::function<QJsonValue()> state)
{
    quillon::QVNLiveScreen::install(service.context());
    // Not awaited: the caller goes on while the kit starts, so the service must outlive it.
    [](QuillonKitService& kit) -> QCoro::Task<> {
        auto starting = kit.start();
        co_await starting;
    }(service);
    service.setLiveState(std::move(state));
}

} // namespace tavrin
