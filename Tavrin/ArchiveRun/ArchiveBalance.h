#pragma once

// What an archive run of decided projects did, project name by project name, and the lines the
// archive sheet and the status line show for it; also the sheet's scope line before the run.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrin {

struct ArchiveBalance {
    QStringList moved; // folder moved into _Archive
    QStringList remoteArchived; // and its GitHub repository archived
    QStringList remoteFailed; // folder moved, GitHub step failed
    QStringList keptOnGitHub; // "name (hold reason)": left open because something waits there
    QStringList failed; // folder not moved
    QStringList skippedWatchFolders;

    // "3 moved locally · 1 archived on GitHub · 1 failed on GitHub: alpha" (no singular forms).
    QString summary() const;
    // The result lines of the sheet, each with whether it reports success.
    struct Line {
        QString text;
        bool ok = true;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> resultLines() const;
    bool operator==(const ArchiveBalance&) const = default;
};

namespace ArchiveScope {

// "Own repo", "Own organization", "Not yours / forked", "Local, no remote"; "Fork" for a fork.
QString originLabel(const SteeringItem& item);
// "3 of them on GitHub · Owner: a, b · 1 without remote · …".
QString scopeLine(const std::vector<SteeringItem>& items);

// One project of the sheet's list: its name, origin and GitHub repository ("owner/name", or
// "no remote"); the key ("row:<UUID>") names it in the list.
struct Row {
    QString key;
    QString name;
    QString origin;
    QString repo;
    bool operator==(const Row&) const = default;
};
// The projects in the run's order.
std::vector<Row> rows(const std::vector<SteeringItem>& items);

} // namespace ArchiveScope

} // namespace tavrin
