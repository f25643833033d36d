#pragma once

// What mail adds to the automation bridge: filling the test instance with demo mail
// ("mailSeed"), done, trash and their undo on a demo mail ("mailAct"), dismissing a proposal
// and taking it back ("mailProposal"), ticking a sort row ("mailTick") and checking a demo
// mail's claims against the notes ("mailVerify"); and the "mail.*"
// snapshot keys. Registered by MailViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature mailBridge;

} // namespace tavrin
