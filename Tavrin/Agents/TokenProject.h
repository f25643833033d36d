#pragma once

// Which watched project a Claude Code working folder belongs to, for the token page's rows:
// the project with the longest path that is the folder or one of its parents. Pure.

#include "Tavrin/Steering/SteeringItem.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct TokenProject {
    QString name; // "Atlas", "Atlas › ios/App", the folder's own name, or "no folder"
    std::optional<QUuid> id;
    bool operator==(const TokenProject&) const = default;

    // The first of equally long project paths wins.
    static TokenProject of(const QString& cwd, const std::vector<SteeringItem>& projects);
};

} // namespace tavrin
