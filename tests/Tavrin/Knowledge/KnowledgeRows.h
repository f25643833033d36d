/*
 * Makes capabilities and decoded project rows directly in memory, each row with a fresh id and a
 * path under /work/.
 */
#pragma once

// Cached project rows with capabilities or ratings, for the knowledge tests.

#include "Tavrin/Store/FolderCache.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::test {

inline Capability capability(const QString& name, const QString& detail, QStringList tags)
{
    return {name, detail, std::vector<QString>(tags.begin(), tags.end())};
}

inline FolderCache projectRow(const QString& name, std::vector<Capability> capabilities = {},
                              std::optional<qint64> gem = std::nullopt)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QStringLiteral("/work/") + name;
    WibbeltData data;
    data.scoring.overallGemScore = gem;
    ReEntryReport report;
    // With an empty list the report's capabilities stay untouched.
    if (!capabilities.empty())
        report.capabilities = std::move(capabilities);
    // The report is always set, so tests may write through row.data->report without checking it
    // first.
    data.report = report;
    row.data = data;
    return row;
}

} // namespace tavrin::test
