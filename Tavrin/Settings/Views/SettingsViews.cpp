#include "Tavrin/Settings/Views/SettingsViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/ToolCheckActions.h"
#include "Tavrin/Settings/Views/FoldersPane.h"
#include "Tavrin/Settings/Views/GeneralPane.h"
#include "Tavrin/Settings/Views/GitHubPane.h"
#include "Tavrin/Settings/Views/NotYetPane.h"
#include "Tavrin/Settings/Views/NotificationsPane.h"
#include "Tavrin/Settings/Views/ProviderPane.h"
#include "Tavrin/Settings/Views/RovivoPane.h"
#include "Tavrin/Settings/Views/ScanProgressPage.h"
#include "Tavrin/Settings/Views/SettingsList.h"
#include "Tavrin/Settings/Views/ToolsPane.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The vault controls reach the callouts slice, which keeps the vault; without it they only save
// the choice.
FoldersPane::Services vaultServices(WibbeltStore& store)
{
    CalloutStore* callouts = store.findSlice<CalloutStore>();
    if (!callouts)
        return {};
    FoldersPane::Services services;
    VaultSync* vault = &callouts->vault();
    services.refreshAndSyncVault = [vault] { vault->refreshAndSyncVault(); };
    services.vaultSummary = [vault] { return vault->vaultSyncSummary(); };
    services.watchVault = [vault](QObject* receiver, std::function<void()> changed) {
        QObject::connect(vault, &VaultSync::vaultChanged, receiver, std::move(changed));
    };
    return services;
}

// The panes of the settings that belong to no one feature; a feature registers its own pane
// beside its other parts.
void registerGenericPanes(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.addSettingsPane(SettingsSection::Allgemein, [&store] { return new GeneralPane(store); });
    registry.addSettingsPane(SettingsSection::Folder,
                             [&store] { return new FoldersPane(store, vaultServices(store)); });
    registry.addSettingsPane(SettingsSection::Provider, [&store] { return new ProviderPane(store); });
    registry.addSettingsPane(SettingsSection::Github, [&store] { return new GitHubPane(store); });
    registry.addSettingsPane(SettingsSection::Benachrichtigungen, [&store] { return new NotificationsPane(store); });
    registry.addSettingsPane(SettingsSection::RovivoDienst, [&store] { return new RovivoPane(store); });
    registry.addSettingsPane(SettingsSection::Werkzeuge, [] { return new ToolsPane; });
}

} // namespace

void registerSettingsViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registerGenericPanes(registry);
    registry.addBridge(toolCheckActions);
    MainListEntry list;
    list.widget = [&store]() -> QWidget* { return new SettingsList(store); };
    list.rowCount = [](const QDateTime&) { return qsizetype(settingsPanes::all.size()); };
    registry.addList(MainList::Einstellungen, std::move(list));
    // The route's text must name a section exactly; anything else shows no settings page.
    // A section whose feature is still to come shows that it is not there yet.
    registry.addPage(RouteKind::Settings, [&registry](const QString& parameter) -> QWidget* {
        const std::optional<SettingsSection> section = settingsPanes::fromRawValue(parameter);
        if (!section)
            return nullptr;
        if (QWidget* pane = registry.makeSettingsPane(*section))
            return pane;
        return new NotYetPane(*section);
    });
    // Reached from the status bar's link while a scan runs; no menu entry of its own.
    registry.addTool(MainTool::Scan,
                     {.symbol = QStringLiteral("arrow.triangle.2.circlepath"),
                      .page = [&store]() -> QWidget* { return new ScanProgressPage(store); }});
}

} // namespace tavrin
