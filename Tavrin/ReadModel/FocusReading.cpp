/*
 * Registers a watch with the read model, which passes `link` as the context that bounds each
 * focus's own subscription.
 */
#include "Tavrin/ReadModel/FocusReading.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

void watchFocusList(WibbeltStore& store, QObject* context, const std::function<void()>& changed)
{
    ProjectReadModel::of(store).watch<FocusReading>(
        context, [changed](const FocusReading& focus, QObject* link) { focus.watchFocus(link, changed); });
}

} // namespace tavrin
