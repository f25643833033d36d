/*
 * Each edit restarts a single-shot timer; when it fires, the load starts at once or, if one is
 * running, is noted for loadEnded to start.
 */
#include "Tavrin/Lifecycle/InventoryReload.h"

namespace tavrin {

InventoryReload::InventoryReload(std::function<bool()> loading, std::function<void()> load, int pauseMs,
                                 QObject* parent)
    : QObject(parent), m_loading(std::move(loading)), m_load(std::move(load))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(pauseMs);
    connect(&m_timer, &QTimer::timeout, this, &InventoryReload::pauseEnded);
}

void InventoryReload::edited()
{
    m_timer.start();
}

void InventoryReload::pauseEnded()
{
    if (m_loading()) {
        m_afterLoad = true; // the running load read the fields before this edit
        return;
    }
    m_load();
}

void InventoryReload::loadEnded()
{
    // m_loading must already answer false when loadEnded is called, or the noted load stays
    // waiting.
    if (!m_afterLoad || m_loading())
        return;
    m_afterLoad = false;
    m_load();
}

} // namespace tavrin
