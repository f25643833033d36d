#pragma once

// One repository of the GitHub inventory, as the lifecycle loads it and the project table shows it.

#include "Tavrin/ReadModel/RepoOpenWork.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct GitHubRepo final {
    QString name;
    // "owner/name" as GitHub gives it (nameWithOwner).
    QString slug;
    QString url;
    bool isPrivate = false;
    bool isFork = false;
    bool isArchived = false;
    std::optional<QDateTime> pushedAt;
    // The part of slug before the first "/"; empty when there is none.
    QString ownerLogin;
    qint64 stargazerCount = 0;
    // Absent when it could not be read.
    std::optional<RepoOpenWork> openWork;

    bool operator==(const GitHubRepo&) const = default;

    // Whole calendar days since the last push; 0 without a push date or for a date ahead.
    qint64 staleDays(const QDateTime& now) const;
    // Whole 86,400-second periods since the last push (0 for a date ahead); absent without one.
    std::optional<qint64> pushedDays(const QDateTime& now) const;
};

} // namespace tavrin
