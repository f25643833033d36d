#pragma once

// The user's own yardstick: answers to "which of two projects matters more", turned into Elo
// ratings and into the anchors paragraph that the evaluation prompts append. Stored in
// taste.json in the support folder, named by the bundle rule of every support file, so that a
// development or test build never overwrites the user's calibration.

#include "common/Result.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

struct TasteCalibration {
    struct Comparison {
        QString a;
        QString b;
        QString winner; // equal to a or b
        QDateTime at; // ISO 8601 in the file

        static Comparison fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Comparison&) const = default;
    };

    struct Disagreement {
        QString userPick;
        QString aiPick;
        bool operator==(const Disagreement&) const = default;
    };

    struct Agreement {
        int agreed = 0;
        int compared = 0;
        std::vector<Disagreement> disagreements;
        // agreed ÷ compared in whole percent, halves away from zero; absent with nothing compared.
        std::optional<int> percent() const;
    };

    // How a project is described in the anchors paragraph.
    struct About {
        QString name;
        QString line;
    };

    std::vector<Comparison> comparisons; // oldest first, never pruned
    std::optional<QString> anchors;

    // <support folder>/taste.json ("taste-ID.json" for any other bundle than the release one);
    // creates the folder when missing (a failure shows at the write).
    static QString defaultPath();

    // Absent when the file is missing, unreadable or does not decode.
    static std::optional<TasteCalibration> load(const QString& path);
    // The anchors the evaluation prompts append, as stored in the file at `path`: absent when
    // the file holds none, or is missing or undecodable.
    static std::optional<QString> storedAnchors(const QString& path);
    // Writes pretty, sorted JSON atomically. A present file that does not decode is copied
    // aside first, so earlier answers are never lost; nothing is written when no copy can be
    // kept. A failure (logged) carries its text.
    Result<void> save(const QString& path) const;

    static TasteCalibration fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // True when `member` is one of the ratings' own: a file with any other member holds none.
    static bool ownsMember(const QString& member);

    // Elo rating of every key that occurs in a comparison (start 1500, scale 400, step 32).
    QMap<QString, double> ratings() const;
    // How often the AI's favourite (by score) equals the user's pick, over pairs whose score gap
    // is at least minGap.
    Agreement agreement(const QHash<QString, int>& aiScore, int minGap) const;

    // The top three and bottom three described projects; absent with fewer than minComparisons
    // answers or fewer than six rated, described projects.
    static std::optional<QString> renderAnchors(const QMap<QString, double>& ratings,
                                                const QHash<QString, About>& about, int minComparisons,
                                                int comparisons);

    // Pairs to ask about next, favouring projects shown least; deterministic for a seed and
    // the answers so far.
    static std::vector<std::pair<QString, QString>>
    nextPairs(const QStringList& candidates, const std::vector<Comparison>& done, int count, quint64 seed);

    bool operator==(const TasteCalibration&) const = default;
};

} // namespace tavrin
