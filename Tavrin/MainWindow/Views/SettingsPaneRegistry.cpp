/*
 * Holds the settings panes by raw text: sections lists them for display, and make builds one on
 * request.
 */
#include "Tavrin/MainWindow/Views/SettingsPaneRegistry.h"

#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/MainWindow/Views/RegisterOnce.h"

#include <QWidget>

#include <algorithm>

namespace tavrin {

void SettingsPaneRegistry::add(SettingsSection section, std::function<QWidget*()> factory)
{
    // Copied first, because the section is moved into the pane while its raw text is still needed
    // as key and log text.
    const QString raw = section.raw;
    registerOnce(m_panes, raw, Pane{std::move(section), std::move(factory)}, QStringLiteral("Settings pane ") + raw);
}

std::vector<SettingsSection> SettingsPaneRegistry::sections() const
{
    std::vector<SettingsSection> sections;
    for (const auto& [raw, pane] : m_panes)
        sections.push_back(pane.section);
    // Sections of equal order stay sorted by raw text, as the map yields them.
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SettingsSection& a, const SettingsSection& b) { return a.order < b.order; });
    return sections;
}

QWidget* SettingsPaneRegistry::make(const QString& raw) const
{
    const auto found = m_panes.find(raw);
    // An empty factory gives nullptr too, like an unknown raw text.
    QWidget* pane = found == m_panes.end() || !found->second.make ? nullptr : found->second.make();
    if (pane)
        liveReachArea::settings(pane); // no setting is a remote hand's to change
    return pane;
}

} // namespace tavrin
