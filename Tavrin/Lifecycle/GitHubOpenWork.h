#pragma once

// What waits for the owner in one GitHub repository. An absent value (std::nullopt) means
// GitHub could not be asked; it is not the same as four zeros.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct GitHubOpenWork final {
    // Open pull requests not written by a bot, those beyond the first page included.
    qint64 pullRequests = 0;
    // Open issues of the first page written neither by a bot nor by the user.
    qint64 issuesFromOthers = 0;
    // Open issues beyond the first page; their authors were not looked at.
    qint64 unreadIssues = 0;
    // Stars from people other than the user.
    qint64 stars = 0;

    bool operator==(const GitHubOpenWork&) const = default;

    // "2 open pull requests", "1 open issue from others", "3 open issues not read": each only
    // when its count is above 0.
    QStringList waitingSummary() const;
    // waitingSummary and then "12 stars" when there are stars.
    QStringList summary() const;

    // Why a repository must stay open: "couldn’t ask GitHub what’s open" without an answer,
    // nothing when nothing waits (stars never hold), else the waiting summary.
    static std::optional<QString> holdReason(const std::optional<GitHubOpenWork>& work);
};

} // namespace tavrin
