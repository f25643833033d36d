#pragma once

// What the endpoint settings pane needs of the central store: its configuration, which the
// pane edits, and the provider set-up, which it triggers. The store implements it.

#include "Tavrin/Config/WibbeltConfig.h"

#include <QCoro/QCoroTask>

namespace tavrin {

class EndpointSettingsHost {
public:
    virtual ~EndpointSettingsHost() = default;

    virtual const WibbeltConfig& config() const = 0;
    // Sets the store's configuration, with the store's own change handling; saving is the caller's.
    virtual void setConfig(const WibbeltConfig& config) = 0;
    // Rebuilds the AI provider when the configuration no longer matches it.
    virtual QCoro::Task<> setupProvider() = 0;
};

} // namespace tavrin
