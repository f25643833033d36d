#pragma once

// What In Progress and Focus add to the automation bridge: the actions "inProgressSet" and
// "focusSet" and the snapshot key "focus.names". Registered by SteeringViews.

#include "Tavrin/MainWindow/BridgeAction.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <map>

namespace tavrin {

class WibbeltStore;

namespace FocusActions {

// Every action by name, each with its class.
std::map<QString, BridgeAction> all(WibbeltStore& store);
// The names of the projects in Focus, in Focus order, joined with commas.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now);

} // namespace FocusActions

} // namespace tavrin
