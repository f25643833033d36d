#include "Tavrin/Help/Views/HelpViews.h"

#include "Tavrin/Help/HelpBridge.h"
#include "Tavrin/Help/HelpTips.h"
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/Views/PelorHelpPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"

#include <algorithm>

namespace tavrin {

namespace {

bool isSection(const QString& raw)
{
    const std::vector<SettingsSection> sections = MainWindow::registry().settingsPanes().sections();
    return std::any_of(sections.begin(), sections.end(), [&raw](const SettingsSection& s) { return s.raw == raw; });
}

} // namespace

void registerHelpViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    PelorHost& host = PelorHost::shared();
    host.setPlaces({.show = [](std::optional<MainList> list,
                               std::optional<QString> select) { MainWindow::show(list, std::move(select)); },
                    .isSection = isSection});
    host.follow(store);
    host.tellPanel(store);
    // The panel's tip row opens the tip's feature and hides the tip through the help's door.
    registry.attachSlice<HelpTips>(host);
    // The toolbar's Help button opens it; no sidebar row or menu entry of its own.
    registry.tools().add(MainTool::Hilfe,
                         {.symbol = QStringLiteral("questionmark.circle"),
                          .tip = QStringLiteral("What Tavrin can do: search, discover, what’s new"),
                          .page = [&host, &store]() -> QWidget* { return new PelorHelpPage(host, store); }});
    registry.bridge().addMainRouteStep(
        [&host](const QMap<QString, QString>& parameters) { HelpBridge::applyMainRoute(host, parameters); });
    registry.bridge().add(helpBridge);
}

} // namespace tavrin
