#include "Tavrin/ReadModel/ProjectReadModel.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

ProjectReadModel::ProjectReadModel(WibbeltStore& /*store*/, QObject* parent) : QObject(parent)
{
    provide<DisplayReading>(&m_display);
    provide<PanelReading>(&m_panel);
}

ProjectReadModel& ProjectReadModel::of(WibbeltStore& store)
{
    return store.attachOnce<ProjectReadModel>();
}

const void* ProjectReadModel::findKeyed(const WibbeltStore& store, const void* key)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    if (!model)
        return nullptr;
    for (const auto& [entryKey, reading] : model->m_readings) {
        if (entryKey == key)
            return reading;
    }
    return nullptr;
}

void ProjectReadModel::provideKeyed(const void* key, const void* reading)
{
    const auto found = std::find_if(m_readings.begin(), m_readings.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == m_readings.end()) {
        if (reading)
            m_readings.emplace_back(key, reading);
    } else if (reading) {
        found->second = reading;
    } else {
        m_readings.erase(found);
    }
}

} // namespace tavrin
