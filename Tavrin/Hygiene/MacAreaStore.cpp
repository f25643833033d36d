/*
 * Stores the new area before emitting, so slots read it; equal values emit nothing.
 */
#include "Tavrin/Hygiene/MacAreaStore.h"

namespace tavrin {

MacAreaStore::MacAreaStore(WibbeltStore&)
{
}

void MacAreaStore::setOpenArea(std::optional<MacArea> area)
{
    if (area == m_open)
        return;
    m_open = area;
    Q_EMIT openAreaChanged();
}

} // namespace tavrin
