/*
 * Compares the selection with a project's route as exact text, so an absent selection matches no
 * project.
 */
#include "Tavrin/DesignKit/RowSelection.h"

#include "common/Uuid.h"

namespace tavrin::RowSelection {

QString routeOf(const QUuid& project)
{
    return uuids::toText(project);
}

bool selects(const std::optional<QString>& selection, const QUuid& project)
{
    return selection && *selection == routeOf(project);
}

} // namespace tavrin::RowSelection
