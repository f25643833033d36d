#pragma once

// What the orchestrator adds to the automation bridge: its actions ("orchestratorAsk",
// "sessionSend", "orchestratorPrepare") and its snapshot keys ("orchestrator.turns",
// "orchestrator.failed", "orchestrator.running"). Registered by OrchestratorViews.

#include "Tavrin/MainWindow/BridgeAction.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <map>

namespace tavrin {

class WibbeltStore;

namespace OrchestratorActions {

// Every action by name, each with its class.
std::map<QString, BridgeAction> all(WibbeltStore& store);
// Writes the orchestrator's keys into the snapshot.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store);

} // namespace OrchestratorActions

} // namespace tavrin
