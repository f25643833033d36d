/*
 * Hands out a reference, so the fallback is one static object that outlives the call and stays
 * empty.
 */
#include "Tavrin/ReadModel/PanelReading.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

const PanelReading& panelReading(const WibbeltStore& store)
{
    static const PanelReading none;
    const PanelReading* parts = ProjectReadModel::find<PanelReading>(store);
    return parts ? *parts : none;
}

} // namespace tavrin
