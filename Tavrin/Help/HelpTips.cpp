/*
 * Answers tip requests by handing them to the host, which does the navigating and keeps the
 * progress. The object can be reached through the store's TipDoor from its constructor to its
 * destructor, which still uses the store.
 */
#include "Tavrin/Help/HelpTips.h"

#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/TipDoor.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

HelpTips::HelpTips(WibbeltStore& store, PelorHost& host) : m_store(store), m_host(host)
{
    store.attachOnce<TipDoor>().open(this);
}

HelpTips::~HelpTips()
{
    TipDoor::closeOn(m_store, this);
}

void HelpTips::openTip(const QString& feature)
{
    if (!m_host.library())
        return;
    const std::vector<PelorHost::Feature>& features = m_host.library()->features();
    const auto found = std::find_if(features.begin(), features.end(),
                                    [&feature](const PelorHost::Feature& f) { return f.id == feature; });
    if (found != features.end())
        m_host.navigate(*found, m_store);
}

void HelpTips::hideTip(const QString& feature)
{
    // The id is not checked against the register, so hiding works without a library too.
    m_host.progress().dismissHint(feature);
}

} // namespace tavrin
