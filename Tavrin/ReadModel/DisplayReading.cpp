/*
 * Hands out the attached parts, or one shared empty instance, so the returned reference is valid
 * without an owner.
 */
#include "Tavrin/ReadModel/DisplayReading.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

namespace tavrin {

const DisplayReading& displayReading(const WibbeltStore& store)
{
    static const DisplayReading none;
    const DisplayReading* parts = ProjectReadModel::find<DisplayReading>(store);
    return parts ? *parts : none;
}

} // namespace tavrin
