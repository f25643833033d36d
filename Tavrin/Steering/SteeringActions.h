#pragma once

// What steering adds to the automation bridge: the decisions ("steeringAccept",
// "steeringDecide", "steeringUndo") and the snapshot keys of the steering rows ("steering.*",
// "inProgress.names"). Registered by SteeringViews.

#include "Tavrin/MainWindow/BridgeAction.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <map>

namespace tavrin {

class WibbeltStore;

namespace SteeringActions {

// Every action by name, each with its class.
std::map<QString, BridgeAction> all(WibbeltStore& store);
// The counts, the day's queue, the projects In Progress and one line per steering row.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now);

} // namespace SteeringActions

} // namespace tavrin
