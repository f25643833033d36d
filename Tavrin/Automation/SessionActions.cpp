// The agent sessions' actions of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"

namespace tavrin {

ActionResult WibbeltActionProvider::sessionsScan(const Parameters&)
{
    UsageStore& usage = m_store.slice<UsageStore>();
    usage.refreshClaudeSessions();
    // Counts the sessions the state holds as soon as refreshClaudeSessions() returns; nothing is
    // awaited here.
    return ActionResult::ok(QString::number(usage.state().claudeSessions.size()) + u" sessions"_qs);
}

} // namespace tavrin
