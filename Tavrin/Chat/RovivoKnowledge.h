#pragma once

// What the assistant chat knows of the portfolio, written for its system turn: one line per
// local project, the repositories that exist only on GitHub by activity, and which local
// projects an answer names. Pure.

#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/Store/FolderCache.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tavrin::RovivoKnowledge {

inline constexpr qsizetype visionCharacters = 100;
inline constexpr qsizetype remoteCap = 400;
inline constexpr qsizetype maxReferenced = 5;

// "- NAME | STAGE | gem G | impact I | effort E | idle Dd[ | FLAGS] | VISION", favourites and
// then gems first (stable).
QString portfolioTable(const std::vector<FolderCache>& rows);
// "active (N): a, b … +k more", then dormant (pushed over 90 days ago), then archived, at most
// `cap` names in all, and a line for what was left out.
QString remoteBlock(const std::vector<GitHubRepo>& repos, qsizetype cap, const QDateTime& now);
// Up to five rows whose name (three characters or more) stands as a whole word in the text,
// longer names claimed first.
std::vector<FolderCache> referencedProjects(const QString& text, const std::vector<FolderCache>& rows);

} // namespace tavrin::RovivoKnowledge
