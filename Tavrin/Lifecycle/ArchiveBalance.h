#pragma once

// What an archive run over decided projects did, project names in the order handled.

#include <QString>
#include <QStringList>

namespace tavrin {

struct ArchiveBalance final {
    QStringList moved;
    QStringList remoteArchived;
    // Moved, but the GitHub step failed.
    QStringList remoteFailed;
    // "name (reason)": left open on GitHub because something waits there.
    QStringList keptOnGitHub;
    QStringList failed;
    QStringList skippedWatchFolders;

    bool operator==(const ArchiveBalance&) const = default;

    // "3 moved locally · 1 archived on GitHub · 1 failed on GitHub: alpha · …".
    QString summary() const;
};

} // namespace tavrin
