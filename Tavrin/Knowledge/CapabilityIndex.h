#pragma once

// The portfolio's capabilities as the project records list them, and what is counted over
// them: the index entries with their vectors, the total, the tag histogram, the tag vocabulary
// and the capabilities of one tag. The histogram and the tag detail share one normalisation
// (lower case, spaces and tabs trimmed), so a tile never counts capabilities its detail does
// not list. Pure; embed() blocks and runs on a worker.

#include "Tavrin/Knowledge/IndexedCapability.h"
#include "Tavrin/Knowledge/TagStat.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <vector>

namespace tavrin {

struct TagUniverse {
    qint64 tags = 0;
    qint64 capabilities = 0;
    qint64 projects = 0;
    bool operator==(const TagUniverse&) const = default;
};

struct ProjectCapability {
    QString project; // display name
    QString path;
    Capability capability;
};

namespace capabilityIndex {

// Every capability of every row, in cache and list order.
std::vector<ProjectCapability> collect(const std::vector<FolderCache>& rows);
// The text a capability is embedded by: name, detail and tags joined by " · ".
QString textOf(const Capability& capability);
// Entries for the capabilities that embed, in order, each with a new id.
std::vector<IndexedCapability> embed(const std::vector<ProjectCapability>& capabilities);

QString normalisedTag(const QString& tag);
qint64 total(const std::vector<FolderCache>& rows);
// Most used first, equal counts by tag text; at most `top`.
std::vector<TagStat> tagHistogram(const std::vector<FolderCache>& rows, qsizetype top);
TagUniverse tagUniverse(const std::vector<FolderCache>& rows);
// The capabilities with the tag, by project name in the locale's order (stable).
std::vector<ProjectCapability> capabilitiesWithTag(const std::vector<FolderCache>& rows, const QString& tag);

} // namespace capabilityIndex

} // namespace tavrin
