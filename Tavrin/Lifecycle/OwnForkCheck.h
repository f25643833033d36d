#pragma once

// Whether a GitHub repository is the user's own fork, its upstream, its commits ahead and the
// pull requests it still has open upstream, asked through gh. Blocking; never throws.

#include "Tavrin/Lifecycle/ForkLookup.h"
#include "Tavrin/Lifecycle/RepoStanding.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::OwnForkCheck {

// The facts of one repository as the facts query prints them.
struct RepoInfo final {
    bool fork = false;
    QString owner;
    std::optional<QString> parent;
    QString branch;
    std::optional<QString> parentBranch;

    bool operator==(const RepoInfo&) const = default;
};

// The jq filter that prints a repository's facts as one tab-separated line.
QString factsFilter();
// The jq filter that counts the pull requests whose head repository belongs to `owner`; the
// login enters it as a JSON string, so no text of GitHub's can change what the filter does.
QString openPullRequestFilter(const QString& owner);

// Five tab-separated fields with a non-empty owner and branch; absent otherwise.
std::optional<RepoInfo> parseRepoInfo(const QString& printed);

ForkLookup ownForkCheck(const QString& slug, const QString& username, const QStringList& orgs);
// Whether the repository is a fork and whose it is, asked of GitHub now (the facts query);
// absent when gh is missing or the answer is unreadable.
std::optional<RepoStanding> freshStanding(const QString& slug, const QString& username, const QStringList& orgs);

// What GitHub says now of a repository about to be archived or deleted there: the user's own
// (personal or one of their organisations') and no fork, someone else's or a fork, or nothing
// readable (gh missing, signed out, offline). Only `Own` lets anything happen on GitHub.
enum class Confirmation { Own, NotOwn, Unknown };
Confirmation confirmOwnRepository(const QString& slug, const QString& username, const QStringList& orgs);

} // namespace tavrin::OwnForkCheck
