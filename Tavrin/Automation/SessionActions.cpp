// The agent sessions' actions of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

ActionResult WibbeltActionProvider::sessionsScan(const Parameters&)
{
    m_store.refreshClaudeSessions();
    return ActionResult::ok(QString::number(m_store.state().claudeSessions.size()) + u" sessions"_qs);
}

} // namespace tavrin
