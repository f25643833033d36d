#pragma once

// What holds one project back from the Trash, and whether the user may take it along anyway.

#include "Tavrin/Lifecycle/LocalWorkReader.h"
#include "Tavrin/Lifecycle/TrashItem.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct TrashCheck final {
    TrashItem item;
    // Why the project should not go now; absent when nothing holds it.
    std::optional<QString> blocker;
    // The blocker is only local work or GitHub open work, which a tick may override.
    bool canTick = false;

    bool operator==(const TrashCheck&) const = default;

    // The first that applies: a watch folder, an open agent session, unknown local work (in the
    // launcher's words where git could not run); else the GitHub hold reason and the local work,
    // joined with ", " (none when both are empty).
    static std::optional<QString> blockerReason(const LocalWorkReading& reading, bool watchFolder,
                                                const QStringList& sessions, const std::optional<QString>& github);
    static TrashCheck of(const TrashItem& item, const LocalWorkReading& reading, bool watchFolder,
                         const QStringList& sessions, const std::optional<QString>& github);
};

} // namespace tavrin
