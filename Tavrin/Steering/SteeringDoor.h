#pragma once

// Where the features that ask the steering (the project table's row menu, Today, the work list,
// the neighbour peers, the application for the lifecycle) find its requests: the steering's slice
// opens it on itself when it starts and closes it when it goes; a test opens it on requests of
// its own. Asked while it is not attached or not open, it hands out nothing.

#include <QObject>

namespace tavrin {

class SteeringRequests;
class WibbeltStore;

class SteeringDoor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringDoor)

public:
    explicit SteeringDoor(WibbeltStore& store);

    // The requests the door is open on; nullptr while it is not.
    static SteeringRequests* requests(const WibbeltStore& store);
    // Opens the door on `requests`, which must outlive it or close it (nullptr) first.
    void open(SteeringRequests* requests) { m_requests = requests; }
    // Closes the store's door when it is open on `requests`, which are going.
    static void closeOn(const WibbeltStore& store, const SteeringRequests* requests);

private:
    SteeringRequests* m_requests = nullptr;
};

} // namespace tavrin
