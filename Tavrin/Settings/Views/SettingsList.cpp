#include "Tavrin/Settings/Views/SettingsList.h"

#include "Tavrin/DesignKit/PlatformText.h"
#include "Tavrin/MainWindow/SettingsSummary.h"
#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Settings/SettingsTexts.h"
#include "Tavrin/Store/Views/MainSelection.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

SettingsList::SettingsList(WibbeltStore& store, QWidget* parent) : RowListView(parent), m_store(store)
{
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
        if (aspects.testFlag(StoreAspect::Navigation))
            selectGeneralWhenNothingIs();
    });
    refresh();
    mainSelection::follow(*this, store);
    selectGeneralWhenNothingIs();
}

void SettingsList::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    const QString provider = settingsTexts::providerName(config.aiProvider);
    std::vector<ListRow> lines;
    for (SettingsSection section : settingsPanes::all) {
        const QString route = settingsPanes::route(section);
        lines.push_back(ListRow::item(route, settingsPanes::title(section),
                                      PlatformText::shown(settingsSummary::summary(section, config, provider)),
                                      std::nullopt, route));
    }
    rows().setRows(std::move(lines));
}

void SettingsList::selectGeneralWhenNothingIs()
{
    if (m_store.state().mainList == MainList::Einstellungen && !m_store.state().mainSelection)
        m_store.setMainSelection(settingsPanes::route(SettingsSection::Allgemein));
}

} // namespace tavrin
