#pragma once

// The store as the endpoint settings block sees it: the store's configuration, its own change
// handling, and its provider set-up.

#include "Tavrin/AI/EndpointSettingsHost.h"

#include <QtGlobal>

namespace tavrin {

class WibbeltStore;

class StoreEndpointHost final : public EndpointSettingsHost {
    Q_DISABLE_COPY_MOVE(StoreEndpointHost)
public:
    explicit StoreEndpointHost(WibbeltStore& store) : m_store(store) {}

    const WibbeltConfig& config() const override;
    void setConfig(const WibbeltConfig& config) override;
    QCoro::Task<> setupProvider() override;

private:
    WibbeltStore& m_store;
};

} // namespace tavrin
