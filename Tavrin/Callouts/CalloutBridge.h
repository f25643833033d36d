#pragma once

// What the callouts add to the automation bridge: their actions ("captureCallout",
// "zurufCapture", "zurufAssign", "zurufVoiceMemo", "vaultSync", "vocabBuild", "areaAdd") and
// their snapshot keys ("callouts", "para.*", "zuruf.*"). Registered by CalloutViews.

#include "Tavrin/MainWindow/BridgeAction.h"

#include <QMap>
#include <QString>

#include <map>

namespace tavrin {

class WibbeltStore;

namespace CalloutBridge {

// Every action by name, each with its class.
std::map<QString, BridgeAction> all(WibbeltStore& store);
// Writes the callouts' keys into the snapshot.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store);

} // namespace CalloutBridge

} // namespace tavrin
