#pragma once

// One known project as the store keeps it: who it is, its decoded record and whether its
// watch folder is switched on, with the values the lists derive from the record.

#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Records/ScanTier.h"
#include "Tavrin/Records/WibbeltData.h"
#include "Tavrin/Store/Tier.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct WatchFolder;

struct FolderCache {
    QUuid id;
    QString displayName;
    QString path;
    std::optional<WibbeltData> data; // absent: no record, or one that cannot be read
    bool enabled = true;

    // Reads <project>/.wibbelt; a missing, unreadable or undecodable file gives a row
    // without record. Blocking: the store calls it on a worker.
    static FolderCache read(const ProjectScanner::DiscoveredProject& project, const std::vector<WatchFolder>& folders);
    // The row of a record at hand, such as the one just written: what read() gives once the
    // file holds it, without reading and decoding the file again.
    static FolderCache of(const ProjectScanner::DiscoveredProject& project, const std::vector<WatchFolder>& folders,
                          std::optional<WibbeltData> data);
    // The record of a file's bytes, absent when they do not decode.
    static std::optional<WibbeltData> decodeRecord(const QByteArray& bytes);

    // The record's score value of that name, else its report's; absent without record.
    std::optional<qint64> gemScore() const;
    std::optional<qint64> impact() const;
    std::optional<qint64> progress() const;
    std::optional<qint64> effortToComplete() const;
    // The symbol shown for the gem score.
    QString gemIcon() const;
    Tier tier() const;
    // Unrated-poorly and long idle, neither retired nor frozen.
    bool retireSuggested() const;
    // The stage's stamp, only when the stage's result is in the record.
    std::optional<ScanStamp> scanStamp(ScanTier stage) const;

    ProjectScanner::DiscoveredProject discovered() const { return {id, displayName, path}; }
};

} // namespace tavrin
