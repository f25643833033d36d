#pragma once

// Ideas dropped as GitHub issues labelled "brummholt-idee" in the user's repositories become
// idea callouts; an issue's web address is its identity, so it is imported once. Only issues
// written by the user or by people with a standing in the repository (its owner, members,
// collaborators) are taken: anyone may open an issue on a public repository. Pure functions;
// the gh runs block.

#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tavrin::IdeaInbox {

struct Issue {
    qint64 number = 0;
    QString title; // trimmed; may be empty
    QString body;
    QString url; // never empty
    QString repoSlug; // owner/name; may be empty
    QString authorLogin;
    QString authorAssociation; // OWNER, MEMBER, COLLABORATOR, CONTRIBUTOR, NONE …
    bool operator==(const Issue&) const = default;
};

// A local project: its display name and GitHub address.
using LocalProject = std::pair<QString, std::optional<QString>>;

inline constexpr auto label = "brummholt-idee";
inline constexpr auto commentBody = "🧌 Added to Tavrin.";

// The arguments of the search for one owner.
QStringList searchArguments(const QString& owner);
// The issues of one search answer (a JSON array); anything else gives none.
std::vector<Issue> parseIdeaSearch(const QString& json);
// Written by the user (login compared ignoring case) or by the repository's owner, a member of
// its organisation or a collaborator.
bool trustedAuthor(const Issue& issue, const QString& username);
// The issues whose address (trimmed) is no callout's raw value (trimmed), in input order.
std::vector<Issue> newIdeaIssues(const std::vector<Issue>& issues, const std::vector<Find>& existing);
// The callout of an issue, attached by name to the first local project of its repository;
// type, project and assignment are set by the sync.
Find ideaFind(const Issue& issue, const std::vector<LocalProject>& locals, const QDateTime& now);

} // namespace tavrin::IdeaInbox
