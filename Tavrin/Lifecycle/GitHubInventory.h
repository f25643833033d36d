#pragma once

// The user's repositories on GitHub (own account and organisations), each with its open work,
// read through gh's GraphQL interface; and which of them belong to local projects. fetch and
// openWork(slug) block (run them on a worker) and never throw; the rest is pure.

#include "Tavrin/Config/GitHubInventory.h"
#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace tavrin::GitHubInventory {

// A local project as the matching sees it: its display name and GitHub address.
using LocalProject = std::pair<QString, std::optional<QString>>;

// The fields asked of each repository, the same in the listing and in the single query.
QString nodeFields();
// The paginated listing query of one owner (takes $owner and $endCursor).
QString listingQuery();
// gh's arguments for listing one owner's repositories, every page, one node per line.
QStringList listingArguments(const QString& owner);

// The repositories of the user and of each organisation, one paginated gh run per owner,
// owners in order; an owner whose listing fails is logged and contributes nothing. Empty
// without gh or without owners. A stop request ends gh and throws Cancelled.
std::vector<GitHubRepo> fetch(const QString& username, const QStringList& orgs, std::stop_token stop = {});
// One repository per line of gh's output (compact JSON objects); unreadable lines are skipped.
std::vector<GitHubRepo> parse(const QString& output, const QString& me);
// Without later repositories whose slug equals an earlier one ignoring case.
std::vector<GitHubRepo> unique(std::vector<GitHubRepo> repos);

// The repository of a local project: by the slug of its GitHub address (ignoring case), else
// by its display name (ignoring case); absent when neither matches.
std::optional<GitHubRepo> match(const QString& localName, const std::optional<QString>& localGithubUrl,
                                const std::vector<GitHubRepo>& inventory);
// The repositories no local project matches, sorted by name (localized, case-insensitive,
// stable).
std::vector<GitHubRepo> remoteOnly(const std::vector<GitHubRepo>& repos, const std::vector<LocalProject>& locals);

// The open work of one repository node of the GraphQL answer; absent when the node lacks the
// pull-request or issue connection.
std::optional<RepoOpenWork> openWork(const QJsonObject& node, const QString& me);
// Asks GitHub for one repository's open work now; absent on any failure. A stop request ends gh
// and throws Cancelled.
std::optional<RepoOpenWork> openWork(const QString& slug, const QString& me, std::stop_token stop = {});

} // namespace tavrin::GitHubInventory
