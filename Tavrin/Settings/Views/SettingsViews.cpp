#include "Tavrin/Settings/Views/SettingsViews.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/SettingsPanes.h"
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

// The pane of a section.
QWidget* pane(WibbeltStore& store, SettingsSection section)
{
    switch (section) {
    case SettingsSection::Allgemein:
        return new GeneralPane(store);
    case SettingsSection::Folder:
        return new FoldersPane(store, vaultServices(store));
    case SettingsSection::Provider:
        return new ProviderPane(store);
    case SettingsSection::Github:
        return new GitHubPane(store);
    case SettingsSection::Benachrichtigungen:
        return new NotificationsPane(store);
    case SettingsSection::RovivoDienst:
        return new RovivoPane(store);
    case SettingsSection::Mail:
    case SettingsSection::Trmnl:
    case SettingsSection::N3:
        return new NotYetPane(section);
    case SettingsSection::Werkzeuge:
        return new ToolsPane;
    }
    return nullptr; // a value outside the enumeration
}

} // namespace

void registerSettingsViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    MainListEntry list;
    list.widget = [&store]() -> QWidget* { return new SettingsList(store); };
    list.rowCount = [](const QDateTime&) { return qsizetype(settingsPanes::all.size()); };
    registry.addList(MainList::Einstellungen, std::move(list));
    // The route's text must name a section exactly; anything else shows no settings page.
    registry.addPage(RouteKind::Settings, [&store](const QString& parameter) -> QWidget* {
        const std::optional<SettingsSection> section = settingsPanes::fromRawValue(parameter);
        return section ? pane(store, *section) : nullptr;
    });
    // Reached from the status bar's link while a scan runs; no menu entry of its own.
    registry.addTool(MainTool::Scan,
                     {.symbol = QStringLiteral("arrow.triangle.2.circlepath"),
                      .page = [&store]() -> QWidget* { return new ScanProgressPage(store); }});
}

} // namespace tavrin
