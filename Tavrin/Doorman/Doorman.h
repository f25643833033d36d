#pragma once

// The doorman notices a project started in the last two weeks that looks like one the user
// already has, so that the new one can be merged into the older one. Pure functions over values:
// no files, no processes, no state. The store side gathers the inputs (DoormanStore).

#include "Tavrin/ReadModel/DoormanMatch.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::Doorman {

// One project as the doorman compares it.
struct Doc {
    QUuid id;
    QString name;
    QString path; // also the key under which the user dismisses it
    QString text; // from text()
    bool operator==(const Doc&) const = default;
};

// The two measures the doorman borrows from its neighbours: the stem of a project name (the
// steering's name families) and the word overlap of two texts, 0 to 1 (the resonance).
struct Measures {
    std::function<QString(const QString& name)> nameStem;
    std::function<float(const QString& a, const QString& b)> tokenSimilarity;
};

// 14 days.
inline constexpr qint64 newnessWindowSeconds = 1'209'600;
inline constexpr double leastReportedScore = 0.45;

// New when the first commit (else the folder's creation) lies at most 14 days before now; a
// date in the future counts as new, no date at all does not.
bool isNew(const std::optional<QDateTime>& firstCommit, const std::optional<QDateTime>& folderCreated,
           const QDateTime& now);

// The comparison text: the name, the first six plain lines of the README (headings, images,
// badges and HTML left out) cut to 600 characters, the note and the vision, joined by ". ".
QString text(const QString& name, const std::optional<QString>& readme, const std::optional<QString>& note,
             const std::optional<QString>& vision);

// How much `candidate` resembles the new project, with the reason.
Match score(const Doc& fresh, const Doc& candidate, const Measures& measures);

// Each new project not in `dismissed` paired with its most similar other project of `all` when
// the score reaches 0.45; mirror pairs of two new projects kept once; best first (stable).
std::vector<Match> matches(const std::vector<Doc>& fresh, const std::vector<Doc>& all, const QSet<QString>& dismissed,
                           const Measures& measures);

} // namespace tavrin::Doorman
