#pragma once

// What the knowledge page says while it has nothing to map: that no scan has asked yet, or that
// the last one asked and found nothing, with when (the newest capability stamp of any record)
// and how to ask again. Pure.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct FolderCache;

struct KnowledgePlaceholder final {
    QString title;
    QString description;
    // When the last knowledge scan answered; absent when none has.
    std::optional<QDateTime> lastScan;

    static KnowledgePlaceholder of(const std::vector<FolderCache>& rows, const QDateTime& now);
};

} // namespace tavrin
