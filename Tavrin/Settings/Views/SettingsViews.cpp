#include "Tavrin/Settings/Views/SettingsViews.h"

#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/ProviderSetup.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/ToolCheckBridge.h"
#include "Tavrin/Settings/Views/GeneralPane.h"
#include "Tavrin/Settings/Views/NotificationsPane.h"
#include "Tavrin/Settings/Views/ProviderPane.h"
#include "Tavrin/Settings/Views/RovivoPane.h"
#include "Tavrin/Settings/Views/SettingsList.h"
#include "Tavrin/Settings/Views/ToolsPane.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The panes of what the application as a whole does; a feature registers its own pane beside
// its other parts.
void registerOwnPanes(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.settingsPanes().add(settingsPanes::general(), [&store, &registry] {
        return new GeneralPane(store,
                               [&registry] { return registry.sections().make(CompositePage::GeneralSettings, {}); });
    });
    registry.settingsPanes().add(settingsPanes::provider(), [&store] { return new ProviderPane(store); });
    registry.settingsPanes().add(settingsPanes::notifications(), [&store] { return new NotificationsPane(store); });
    registry.settingsPanes().add(settingsPanes::rovivo(), [&store] { return new RovivoPane(store); });
    registry.settingsPanes().add(settingsPanes::tools(), [] { return new ToolsPane; });
}

} // namespace

void registerSettingsViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    // The AI back end the provider pane chooses is built before every AI operation.
    providerSetup::installOn(store);
    registerOwnPanes(registry);
    registry.bridge().add(toolCheckBridge);
    MainListEntry list;
    // The sections are read when the list is made, once every feature has registered its own.
    list.widget = [&store, &registry]() -> QWidget* {
        auto* sections = new SettingsList(store, registry.settingsPanes().sections());
        liveReachArea::settings(sections); // the settings window as a whole, its list too
        return sections;
    };
    list.rowCount = [&registry](const QDateTime&) { return qsizetype(registry.settingsPanes().sections().size()); };
    registry.lists().add(MainList::Einstellungen, std::move(list));
    // The route's text must name a registered section exactly; anything else shows no page.
    registry.pages().add(RouteKind::Settings, [&registry](const QString& parameter) -> QWidget* {
        return registry.settingsPanes().make(parameter);
    });
}

} // namespace tavrin
