#pragma once

// Where the features that ask the lifecycle (the project table, page and menus) find its
// requests: the lifecycle's slice opens it on itself when it starts and closes it when it goes;
// a test opens it on requests of its own. Asked while it is not attached or not open, it hands
// out nothing.

#include "Tavrin/Store/RequestsDoor.h"

namespace tavrin {

class LifecycleRequests;

class LifecycleDoor final : public RequestsDoor<LifecycleDoor, LifecycleRequests> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifecycleDoor)

public:
    using RequestsDoor::RequestsDoor;
};

} // namespace tavrin
