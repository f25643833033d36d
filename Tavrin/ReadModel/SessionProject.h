#pragma once

// A project as the watches of running work match processes to it: its folder and name, and the
// project that holds a given folder. The agent session watch, the process sweep and the load
// watch share it.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::SessionWatch {

struct Project {
    QString path;
    QString name;
    bool operator==(const Project&) const = default;
};

// The candidate whose path is the given one or a parent of it (followed by "/"); the longest
// wins, the first on equal length. The path is taken as it stands.
std::optional<Project> project(const QString& path, const std::vector<Project>& projects);

} // namespace tavrin::SessionWatch
