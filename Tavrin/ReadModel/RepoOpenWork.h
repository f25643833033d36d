#pragma once

// What waits for the owner in one GitHub repository, as the steering rules weigh it: open pull
// requests, open issues from others, unread issues and stars given by others.

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct RepoOpenWork {
    qint64 pullRequests = 0;
    qint64 issuesFromOthers = 0;
    qint64 unreadIssues = 0;
    qint64 stars = 0;

    // "1 open pull request", "3 open issues from others", "2 open issues not read".
    QStringList waitingSummary() const;
    // The waiting texts, then "12 stars".
    QStringList summary() const;
    bool somethingWaits() const { return pullRequests > 0 || issuesFromOthers > 0 || unreadIssues > 0; }
    // Why the repository must stay open on GitHub: "couldn’t ask GitHub what’s open" when the
    // open work is unknown, the joined waiting texts when something waits; stars alone never hold.
    static std::optional<QString> holdReason(const std::optional<RepoOpenWork>& work);
    bool operator==(const RepoOpenWork&) const = default;
};

} // namespace tavrin

Q_DECLARE_METATYPE(std::optional<tavrin::RepoOpenWork>)
