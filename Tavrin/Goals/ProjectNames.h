#pragma once

// How goals and to-dos name the project folder they belong to.

#include "Tavrin/Store/FolderCache.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin::ProjectNames {

// The first cached project with that exact path, or none.
const FolderCache* watched(const std::vector<FolderCache>& folders, const QString& path);

// The cached project's name for that exact path, else the path's last component.
QString of(const std::vector<FolderCache>& folders, const QString& path);

// A detail page's line for a project folder: "Project: " and the watched project's name, with
// that project to open; for a folder no longer watched its last component and " (no longer in a
// watched folder)", with nothing to open.
struct Line {
    QString text;
    std::optional<QUuid> opens;

    bool operator==(const Line&) const = default;
};
Line line(const std::vector<FolderCache>& folders, const QString& path);

inline constexpr qsizetype pickLimit = 40;

// The projects a picker offers for a search: every one whose name holds the text (all for an
// empty text), by name without regard to case, at most forty.
std::vector<FolderCache> matching(const std::vector<FolderCache>& folders, const QString& search);

} // namespace tavrin::ProjectNames
