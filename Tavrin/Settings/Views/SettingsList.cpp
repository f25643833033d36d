/*
 * Turns the registered sections into list rows and keeps their subtitles in step with the
 * configuration. The sections are fixed at construction; a Config change rebuilds the rows, and a
 * Navigation change only checks whether a selection is needed.
 */
#include "Tavrin/Settings/Views/SettingsList.h"

#include "Tavrin/Settings/SettingsPanes.h"
#include "Tavrin/Store/Views/MainSelection.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

namespace tavrin {

SettingsList::SettingsList(WibbeltStore& store, std::vector<SettingsSection> sections, QWidget* parent)
    : RowListView(parent), m_store(store), m_sections(std::move(sections))
{
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
        if (aspects.testFlag(StoreAspect::Navigation))
            selectGeneralWhenNothingIs();
    });
    // The rows come first, so that the selection followed and set next has a row to land on.
    refresh();
    mainSelection::follow(*this, store);
    selectGeneralWhenNothingIs();
}

void SettingsList::refresh()
{
    const WibbeltConfig& config = m_store.state().config;
    std::vector<ListRow> lines;
    for (const SettingsSection& section : m_sections) {
        const QString route = settingsPanes::route(section);
        // A section without a summary function gets an empty subtitle.
        const QString summary = section.summary ? section.summary(config) : QString();
        lines.push_back(ListRow::item(route, section.title, PlatformText::shown(summary), std::nullopt, route));
    }
    rows().setRows(std::move(lines));
}

void SettingsList::selectGeneralWhenNothingIs()
{
    // Acts only while this page is showing and leaves an existing selection alone.
    if (m_store.state().mainList == MainList::Einstellungen && !m_store.state().mainSelection)
        m_store.setMainSelection(settingsPanes::route(settingsPanes::general()));
}

} // namespace tavrin
