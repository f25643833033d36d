#pragma once

// What the features that write callouts are handed by the application: what they hand in, what
// they change, and the read model's parts they read along. A feature that writes never reaches
// the callouts' slice.

#include "Tavrin/Callouts/CalloutChanges.h"
#include "Tavrin/Callouts/CalloutIntake.h"
#include "Tavrin/ReadModel/CalloutInbox.h"

namespace tavrin {

class CalloutRequests {
public:
    virtual CalloutIntake& capture() = 0;
    virtual CalloutChanges& changes() = 0;
    virtual const CalloutInbox& reading() const = 0;

protected:
    CalloutRequests() = default;
    ~CalloutRequests() = default;
    CalloutRequests(const CalloutRequests&) = default;
    CalloutRequests& operator=(const CalloutRequests&) = default;
};

} // namespace tavrin
