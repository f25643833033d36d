#pragma once

// The quarterly question whether the idea behind the most promising projects still holds:
// which projects to ask about, the prompt, and how to read the answer. Pure.
//
// An answer's status word outside "current", "aging" and "obsolete" gives no result: a word
// the AI made up is no verdict, and storing it as aging would count a finding nobody gave.

#include "Tavrin/Records/RelevanceVerdict.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::ideaRelevance {

inline constexpr qsizetype maxCandidates = 5;
inline constexpr qint64 recheckSeconds = 7'776'000;

struct Result {
    QString name; // trimmed, never empty
    RelevanceVerdict::Status status = RelevanceVerdict::Status::Aging;
    QString reason; // trimmed; empty when none was given
    bool operator==(const Result&) const = default;
};

// Rated, not retired projects without a verdict, or with an AI verdict 90 days old or
// unreadable; a user's verdict is never asked about again. The five of highest weight, equal
// weights in row order.
std::vector<FolderCache> candidates(const std::vector<FolderCache>& rows, const QDateTime& now);
double weight(const FolderCache& row);
QString prompt(const std::vector<FolderCache>& candidates, const QDateTime& today);
// Every balanced object of the answer with a name and a known status word, in answer order.
std::vector<Result> parse(const QString& answer);
// Trimmed and lower-cased "current", "aging" or "obsolete"; anything else is none.
std::optional<RelevanceVerdict::Status> mapStatus(const QString& word);
// "⏳ Idea relevance: 2 aging, 1 obsolete"; none when both counts are 0.
std::optional<QString> findingLine(qint64 aging, qint64 obsolete);

} // namespace tavrin::ideaRelevance
