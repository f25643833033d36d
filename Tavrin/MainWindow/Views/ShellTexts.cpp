#include "Tavrin/MainWindow/Views/ShellTexts.h"

#include "Tavrin/MainWindow/ListTexts.h"
#include "Tavrin/MainWindow/MainListInputs.h"
#include "Tavrin/MainWindow/SidebarHint.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <memory>

namespace tavrin {

ShellTexts storeTexts(WibbeltStore& store, std::function<QDateTime()> now)
{
    struct Reading {
        MainListInputs inputs;
        QDateTime at;
    };
    auto reading = std::make_shared<Reading>();
    ShellTexts texts;
    texts.prepare = [&store, now, reading] {
        const SteeringStore* steering = store.findSlice<SteeringStore>();
        reading->inputs = MainListInputs::fromStore(store,
                                                    steering ? steering->steeringItems() : std::vector<SteeringItem>());
        reading->at = now();
    };
    texts.hint = [reading](MainList list) -> std::optional<ShellBadge> {
        const auto hint = SidebarHint::forList(list, reading->inputs, reading->at);
        if (!hint)
            return std::nullopt;
        return ShellBadge{hint->text, hint->alert};
    };
    texts.subtitle = [reading](MainList list) { return listTexts::listSubtitle(list, reading->inputs, reading->at); };
    return texts;
}

} // namespace tavrin
