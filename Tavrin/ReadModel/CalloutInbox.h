#pragma once

// The callouts as the other features read them, in four narrow parts: the lists, the PARA
// places, the routing of words to projects and what is known of each project beside its
// callouts. Reads only: what others hand in or change goes to the callouts feature's own
// requests (Callouts/CalloutRequests.h). The callouts feature keeps
// them and fills this part; a reader never reaches its slice.

#include "Tavrin/ReadModel/CalloutReading.h"
#include "Tavrin/ReadModel/ParaReading.h"
#include "Tavrin/ReadModel/ProjectFactsReading.h"
#include "Tavrin/ReadModel/RoutingReading.h"

namespace tavrin {

class CalloutInbox {
public:
    virtual const CalloutReading& list() const = 0;
    virtual const ParaReading& para() const = 0;
    virtual const RoutingReading& routing() const = 0;
    virtual const ProjectFactsReading& facts() const = 0;

protected:
    CalloutInbox() = default;
    ~CalloutInbox() = default;
    CalloutInbox(const CalloutInbox&) = default;
    CalloutInbox& operator=(const CalloutInbox&) = default;
};

} // namespace tavrin
