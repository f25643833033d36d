/*
 * Passes each call straight on to the store and keeps no copy, so config() reads the store's state
 * when called.
 */
#include "Tavrin/Settings/StoreEndpointHost.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

const WibbeltConfig& StoreEndpointHost::config() const
{
    return m_store.state().config;
}

void StoreEndpointHost::setConfig(const WibbeltConfig& config)
{
    m_store.setConfig(config);
}

QCoro::Task<> StoreEndpointHost::setupProvider()
{
    return m_store.setupProvider();
}

} // namespace tavrin
