/*
 * Attaches the leftovers store to the registry, then adds its automation actions and a factory
 * that makes the project page's section on demand.
 */
#include "Tavrin/Leftovers/Views/LeftoversViews.h"

#include "Tavrin/Leftovers/LeftoversBridge.h"
#include "Tavrin/Leftovers/Views/AttachmentsSection.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"

namespace tavrin {

void registerLeftoversViews(MainRegistry& registry, HygieneStore& hygiene, DevSpaceStore& devSpace)
{
    WibbeltStore& store = registry.store();
    LeftoversStore& leftovers = registry.attachSlice<LeftoversStore>(hygiene, devSpace);
    registry.bridge().add(leftoversBridge);
    // The factory runs after this function has returned. Capturing by reference still works
    // because both locals are themselves references to objects that live outside it.
    registry.sections().add(CompositePage::Project,
                            {250, [&store, &leftovers](const QString& parameter) -> QWidget* {
                                 // Text that is no UUID gives the null id, which yields a section
                                 // only if steering has a row for it.
                                 const QUuid id = QUuid::fromString(parameter);
                                 // Only a portfolio project has a decision to hold leftovers for.
                                 const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
                                 if (!steering || !steering->steeringItem(id))
                                     return nullptr;
                                 return new AttachmentsSection(store, leftovers, id);
                             }});
}

} // namespace tavrin
