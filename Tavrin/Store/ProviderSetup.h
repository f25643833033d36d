#pragma once

// Turns the configuration's AI provider choice into the store's back end: finds the tool or
// endpoint, builds the matching bridge, starts its checks and leaves a one-line result on the
// status line. Called before every AI operation, so it first tests whether the back end in
// place still matches the configuration and rebuilds only when it does not.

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

// The kinds of back end a choice builds; every unknown choice means jcode.
enum class Kind { claude, codex, openai, jcodeAcp, jcode };
Kind kindOf(const QString& choice);

// Whether `current` still serves `config` (the keep test). `apiKey`: the endpoint key as cached.
bool keeps(const AIProvider* current, const WibbeltConfig& config, const std::optional<QString>& apiKey);

// "Claude" or "Codex": the choice value with a capital first letter.
QString choiceName(SubscriptionProvider::Choice choice);

// What the status line says of the back end: ready, still being set up (`settled` false), or
// missing, with where the user sets one up.
QString readiness(bool ready, bool settled, const QString& choice);

// The store's set-up; never throws. Installed on the application's store by installOn().
QCoro::Task<> setupProvider(QPointer<WibbeltStore> store);
void installOn(WibbeltStore& store);

// Starts the agent and pings it; the outcome goes to the status line and the log.
QCoro::Task<> acpHealthProbe(QPointer<WibbeltStore> store, std::shared_ptr<ACPBridge> bridge, QString label);

} // namespace providerSetup

} // namespace tavrin
