#include "Tavrin/Display/Views/DisplayViews.h"

#include "Tavrin/Display/Views/Keypad/KeypadViews.h"

#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsPane.h"
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsSection.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"

namespace tavrin {

void registerDisplayViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    TrmnlService& service = registry.attachSlice<TrmnlService>();
    registry.settingsPanes().add(trmnlSettings::section(),
                                 [&store, &service] { return new TrmnlSettingsPane(store, service); });
    // The push loop starts once the application has launched; a test or development instance
    // starts none (TrmnlPolicy).
    registry.steps().addLaunch([&service](NotificationCenter&) -> std::shared_ptr<void> {
        service.start();
        return nullptr;
    });
    registerKeypadViews(registry, service);
}

} // namespace tavrin
