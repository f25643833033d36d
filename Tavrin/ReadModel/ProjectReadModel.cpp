/*
 * Keeps a list of readings by key, attached to the store, and the watches on them. Owners provide,
 * replace or withdraw a reading; each change reconnects the watches of its key, so a watch kept
 * before its reading exists takes effect once it is provided. Keys are compared as pointers, and
 * the readings are not owned here.
 */
#include "Tavrin/ReadModel/ProjectReadModel.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <QThread>

#include <algorithm>

namespace tavrin {

ProjectReadModel::ProjectReadModel(WibbeltStore& /*store*/, QObject* parent) : QObject(parent)
{
    provide<PanelReading>(&m_panel);
}

const ProjectReadModel& ProjectReadModel::of(WibbeltStore& store)
{
    return forOwners(store);
}

ProjectReadModel& ProjectReadModel::forOwners(WibbeltStore& store)
{
    return store.attachOnce<ProjectReadModel>();
}

const void* ProjectReadModel::findKeyed(const WibbeltStore& store, const void* key)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->readingOf(key) : nullptr;
}

const void* ProjectReadModel::readingOf(const void* key) const
{
    for (const auto& [entryKey, reading] : m_readings) {
        if (entryKey == key)
            return reading;
    }
    return nullptr;
}

void ProjectReadModel::provideKeyed(const void* key, const void* reading)
{
    // The same pointer again changes nothing, and neither does withdrawing an unknown key; past
    // this point a key not found has a reading to store.
    if (readingOf(key) == reading)
        return;
    const auto found = std::find_if(m_readings.begin(), m_readings.end(),
                                    [key](const auto& entry) { return entry.first == key; });
    if (found == m_readings.end())
        m_readings.emplace_back(key, reading);
    else if (reading)
        found->second = reading;
    else
        m_readings.erase(found);
    std::erase_if(m_watches, [](const KeptWatch& watch) { return !watch.context; });
    // A connection may watch another reading, which adds to the list: walk it by index.
    for (std::size_t i = 0; i < m_watches.size(); ++i) {
        // The list already holds the new state here, so a connection that looks the reading up
        // finds it.
        if (m_watches[i].key == key)
            connectTo(m_watches[i], reading);
    }
}

void ProjectReadModel::watchKeyed(const void* key, QObject* context, Connect connect) const
{
    if (!context)
        return;
    Q_ASSERT_X(context->thread() == QThread::currentThread(), "ProjectReadModel::watch",
               "a watch kept from another thread");
    std::erase_if(m_watches, [](const KeptWatch& watch) { return !watch.context; });
    m_watches.push_back({key, context, std::move(connect), {}});
    if (const void* reading = readingOf(key))
        connectTo(m_watches.back(), reading);
}

void ProjectReadModel::connectTo(KeptWatch& watch, const void* reading)
{
    // Deleting the old link ends the connections that use it as their context, before another
    // reading is connected.
    delete watch.link.data();
    watch.link = nullptr;
    if (!reading || !watch.context)
        return;
    // As a child of the context the link dies with it, which ends the connection too.
    auto* link = new QObject(watch.context);
    watch.link = link;
    // The connection may keep a watch of its own, which can move the list this entry is in.
    const Connect connect = watch.connect;
    connect(reading, link);
}

} // namespace tavrin
