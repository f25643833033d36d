#pragma once

// Where the features that write callouts (the idea inbox, a Cloudflare finding, a mail, the
// panel's capture button) find the callouts' requests: the application opens it on the callouts'
// slice once both are attached; a test opens it on requests of its own. Asked while it is not
// attached or not open, it hands out nothing.

#include "Tavrin/Store/RequestsDoor.h"

namespace tavrin {

class CalloutRequests;

class CalloutDoor final : public RequestsDoor<CalloutDoor, CalloutRequests> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutDoor)

public:
    using RequestsDoor::RequestsDoor;
};

} // namespace tavrin
