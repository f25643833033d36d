#pragma once

// What the prompt library adds to the automation bridge: the action "promptSave" and the
// snapshot keys "prompts.names" and "prompts.linked". Registered by AnalysesViews.

#include "Tavrin/MainWindow/BridgeAction.h"

#include <QMap>
#include <QString>

#include <map>

namespace tavrin {

class WibbeltStore;

namespace PromptActions {

// Every action by name, each with its class.
std::map<QString, BridgeAction> all(WibbeltStore& store);
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store);

} // namespace PromptActions

} // namespace tavrin
