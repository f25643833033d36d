#pragma once

// A project's entry in the GitHub inventory as the steering rows read it: fork, archived, the
// last push and the open work; and whether it is private, so that its address is never passed on. The feature that
// reads the inventory hands these in.

#include "Tavrin/ReadModel/RepoOpenWork.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct InventoryRepo {
    QString name;
    QString slug; // "owner/name"
    QString url;
    bool isArchived = false;
    bool isFork = false;
    std::optional<QDateTime> pushedAt;
    std::optional<RepoOpenWork> openWork;
    bool isPrivate = false;
    bool operator==(const InventoryRepo&) const = default;
};

} // namespace tavrin
