#pragma once

// What the assistant chat adds to the automation bridge: "chatSend", one turn of the chat
// with its reply and the number of projects the reply names (as "references" and, for
// callers that read it so, "referenced"); "chatTurn", one question to the assistant that
// answers the phone, its reply as the message. Registered by ChatViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature chatBridge;

} // namespace tavrin
