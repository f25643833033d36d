#pragma once

// What the exchange sends back to the phone about its callouts, and the project list it
// publishes: the assignment text, the signature that tells whether a callout changed since it
// was last sent, the label of a callout in the log, and the projects most recently committed to.

#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::WriteBackTexts {

// Only callouts captured within this span are written back.
constexpr qint64 windowSeconds = 2592000;
constexpr std::size_t publishedProjects = 150;

// "done" for a closed callout, else the name of its project or area; nothing without either.
std::optional<QString> assignment(const Find& callout, const std::optional<QString>& projectName,
                                  const std::optional<QString>& areaName);
QString signature(const std::optional<QString>& assignment, const Find& callout);
// The title (else the raw text) on one line, at most 48 characters and "…".
QString label(const Find& callout);
// (name, path) of the projects by days since their last commit, fewest first, at most 150.
std::vector<std::pair<QString, QString>> projectList(const std::vector<FolderCache>& projects);

} // namespace tavrin::WriteBackTexts
