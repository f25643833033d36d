#pragma once

// Where the tray panel finds the help's tip requests: the help's views open it on the help's
// tips when they register; a test opens it on requests of its own. Asked while it is not
// attached or not open, it hands out nothing.

#include "Tavrin/Store/RequestsDoor.h"

namespace tavrin {

class TipRequests;

class TipDoor final : public RequestsDoor<TipDoor, TipRequests> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TipDoor)

public:
    using RequestsDoor::RequestsDoor;
};

} // namespace tavrin
