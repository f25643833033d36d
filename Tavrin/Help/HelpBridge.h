#pragma once

// What the help adds to the automation bridge: the action "pelorSearch" and the snapshot keys
// "pelor.features", "pelor.discovered" and "pelor.hint". Registered by HelpViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

class PelorHost;

namespace HelpBridge {

// The search's answer: the found ids joined by ",", "no match", or the unreadable register.
ActionResult search(const PelorHost& host, const QString& question);
void writeKeys(QMap<QString, QString>& snapshot, const PelorHost& host, const WibbeltStore& store);
// The route "main" opens the help on the tab named by "pelor" and with the question "q".
void applyMainRoute(PelorHost& host, const QMap<QString, QString>& parameters);

} // namespace HelpBridge

extern const BridgeFeature helpBridge;

} // namespace tavrin
