#pragma once

// Where the features that write callouts (the idea inbox, a Cloudflare finding, a mail, the
// panel's capture button) find the callouts' requests: the application opens it on the callouts'
// slice once both are attached; a test opens it on requests of its own. Asked while it is not
// attached or not open, it hands out nothing.

#include <QObject>

namespace tavrin {

class CalloutRequests;
class WibbeltStore;

class CalloutDoor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutDoor)

public:
    explicit CalloutDoor(WibbeltStore& store);

    // The requests the door is open on; nullptr while it is not.
    static CalloutRequests* requests(const WibbeltStore& store);
    // Opens the door on `requests`, which must outlive it or close it (nullptr) first.
    void open(CalloutRequests* requests) { m_requests = requests; }
    // Closes the store's door when it is open on `requests`, which are going.
    static void closeOn(const WibbeltStore& store, const CalloutRequests* requests);

private:
    CalloutRequests* m_requests = nullptr;
};

} // namespace tavrin
