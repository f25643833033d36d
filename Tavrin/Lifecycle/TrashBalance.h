#pragma once

// What a Trash run did, project names in the order they were handled.

#include <QString>
#include <QStringList>

namespace tavrin {

struct TrashBalance final {
    QStringList trashed;
    QStringList remoteArchived;
    // In the Trash, but the GitHub step failed.
    QStringList remoteFailed;
    // The folder could not be moved.
    QStringList failed;
    // Held by its fresh check.
    QStringList skipped;

    bool operator==(const TrashBalance&) const = default;

    // "3 in the Trash · 1 archived on GitHub · 1 failed on GitHub: a · …" (no singular forms).
    QString summary() const;
};

} // namespace tavrin
