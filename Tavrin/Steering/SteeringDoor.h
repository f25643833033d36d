#pragma once

// Where the features that ask the steering (the project table's row menu, Today, the work list,
// the neighbour peers, the application for the lifecycle) find its requests: the steering's slice
// opens it on itself when it starts and closes it when it goes; a test opens it on requests of
// its own. Asked while it is not attached or not open, it hands out nothing.

#include "Tavrin/Store/RequestsDoor.h"

namespace tavrin {

class SteeringRequests;

class SteeringDoor final : public RequestsDoor<SteeringDoor, SteeringRequests> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringDoor)

public:
    using RequestsDoor::RequestsDoor;
};

} // namespace tavrin
