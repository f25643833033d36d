#pragma once

// The file resonances.json: clusters and verdicts kept across launches, keyed by project
// paths so that they survive new project ids.

#include "Tavrin/Lifecycle/ResonanceCluster.h"
#include "Tavrin/Lifecycle/ResonanceVerdict.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct ResonanceCache final {
    struct Entry {
        QStringList memberPaths;
        // The raw text of the cluster's kind.
        QString kind;
        float maxSimilarity = 0;
        std::optional<ResonanceVerdict> verdict;

        bool operator==(const Entry&) const = default;
        static Entry fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
    };

    struct Restored {
        std::vector<ResonanceCluster> clusters;
        QHash<QUuid, ResonanceVerdict> verdicts;
    };

    std::vector<Entry> entries;

    bool operator==(const ResonanceCache&) const = default;
    // Strict; throws json::DecodeError.
    static ResonanceCache fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // <support folder>/resonances.json, the same for every build.
    static QString defaultPath();
    static ResonanceCache make(const std::vector<ResonanceCluster>& clusters,
                               const QHash<QUuid, ResonanceVerdict>& verdicts, const QHash<QUuid, QString>& paths);
    // Clusters of the entries that keep two or more members among `ids` (by path), with new
    // ids and their verdicts; an unknown kind reads as an overlap.
    Restored restore(const QHash<QString, QUuid>& ids) const;
};

} // namespace tavrin
