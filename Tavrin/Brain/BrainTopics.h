#pragma once

// The themes that run through the projects, found by one AI call over all of them and kept in
// brain-topics.json in the support folder, under that plain name whatever the bundle: theme
// name → the paths of its projects. They never expire; a new set comes only when the user
// asks for one.

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct BrainTopics {
    // (display name, path) of a project offered to the AI.
    using Offered = std::vector<std::pair<QString, QString>>;

    QDateTime computedAt;
    QMap<QString, QStringList> topics; // theme → project paths

    // Project path → the themes that list it, in theme order.
    QMap<QString, QStringList> byPath() const;

    static QString defaultPath();
    // Whole and atomically; a failure is ignored, the themes still count in memory.
    void save(const QString& path) const;
    // Absent for a missing or unreadable file.
    static std::optional<BrainTopics> load(const QString& path);

    // The answer's themes with at least two of the offered projects, named exactly as offered
    // (letter case aside); absent when the answer is not the asked-for JSON or keeps no theme.
    static std::optional<BrainTopics> parse(const QString& answer, const Offered& projects, const QDateTime& at);

    QJsonObject toJson() const;
    static BrainTopics fromJson(const QJsonValue& value);
    bool operator==(const BrainTopics&) const = default;
};

} // namespace tavrin
