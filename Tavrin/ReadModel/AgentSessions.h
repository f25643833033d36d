#pragma once

// The coding agents at work in the user's projects, and a project as the watches of running work
// match processes to it: its folder and name, and the project that holds a given folder. The
// doorman's session watch finds the sessions (ReadModel/AgentsAtWork.h); the process sweep and the
// load watch match their processes the same way.

#include <QString>
#include <QStringList>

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

// One agent working in one project.
struct Session {
    QString tool; // "Claude" or "Codex"
    QString projectPath;
    QString projectName;
    bool operator==(const Session&) const = default;
};

struct ProjectGroup {
    QString path;
    QString name;
    QStringList tools; // distinct, ascending
    bool operator==(const ProjectGroup&) const = default;
};

// One group per project, sorted by name (locale order, case ignored).
std::vector<ProjectGroup> byProject(const std::vector<Session>& sessions);
// The projects where Claude Code and Codex both run, in the order of byProject().
std::vector<Project> overlaps(const std::vector<Session>& sessions);

} // namespace tavrin::SessionWatch
