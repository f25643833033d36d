#pragma once

// Turns the configuration's AI provider choice into the store's back end: finds the tool or
// endpoint, builds the matching bridge, starts its checks and leaves a one-line result on the
// status line. Called before every AI operation, so it first tests whether the back end in
// place still matches the configuration and rebuilds only when it does not.

#include "Tavrin/AI/ProviderChoice.h"
#include "Tavrin/AI/SubscriptionProvider.h"
#include "Tavrin/Config/WibbeltConfig.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

class ACPBridge;
class AIProvider;
class WibbeltStore;

namespace providerSetup {

using providerChoice::Kind;
using providerChoice::kindOf;

// Whether `current` still serves `config` (the keep test). `apiKey`: the endpoint key as cached.
bool keeps(const AIProvider* current, const WibbeltConfig& config, const std::optional<QString>& apiKey);

// "Claude" or "Codex": the choice value with a capital first letter.
QString choiceName(SubscriptionProvider::Choice choice);

// The store's set-up; never throws. The settings' registration installs it on the
// application's store through installOn().
QCoro::Task<> setupProvider(QPointer<WibbeltStore> store);
void installOn(WibbeltStore& store);

// Starts the agent and pings it; the outcome goes to the status line and the log.
QCoro::Task<> acpHealthProbe(QPointer<WibbeltStore> store, std::shared_ptr<ACPBridge> bridge, QString label);

} // namespace providerSetup

} // namespace tavrin
