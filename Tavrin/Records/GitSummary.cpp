/*
 * Converts a project's git facts to and from JSON through one field table, so that reading and
 * writing cannot disagree on a key, and words the work that exists only on this machine.
 */
#include "Tavrin/Records/GitSummary.h"

#include "common/JsonFields.h"

#include <QStringList>

namespace tavrin {

namespace {

constexpr auto gitSummaryFields = json::fields<GitSummary>(
    json::field(u"is_repo", &GitSummary::isRepo), json::field(u"last_commit_date", &GitSummary::lastCommitDate),
    json::field(u"last_commit_message", &GitSummary::lastCommitMessage),
    json::field(u"last_commit_author", &GitSummary::lastCommitAuthor),
    json::field(u"total_commits", &GitSummary::totalCommits), json::field(u"stale_days", &GitSummary::staleDays),
    json::field(u"has_uncommitted_changes", &GitSummary::hasUncommittedChanges),
    json::field(u"uncommitted_files_count", &GitSummary::uncommittedFilesCount),
    json::field(u"current_branch", &GitSummary::currentBranch), json::field(u"github_url", &GitSummary::githubUrl),
    json::field(u"unpushed_commits", &GitSummary::unpushedCommits),
    json::field(u"stash_count", &GitSummary::stashCount),
    json::field(u"local_secret_files", &GitSummary::localSecretFiles));

} // namespace

GitSummary GitSummary::fromJson(const QJsonValue& value)
{
    return gitSummaryFields.read(value);
}

QJsonObject GitSummary::toJson() const
{
    return gitSummaryFields.write(*this);
}

// Looks only at unpushed commits and stashes, each on its own. A count that is unset or 0 adds no
// phrase: 1 unpushed commit with 3 stashes gives "1 unpushed commit and 3 stashes", 0 with 3 gives
// "3 stashes".
std::optional<QString> GitSummary::localOnlySummary() const
{
    QStringList phrases;
    // The optional is tested before it is dereferenced. In the text, %1 takes the number and %2
    // the plural ending, which is empty for exactly 1.
    if (unpushedCommits && *unpushedCommits >= 1)
        phrases.append(QStringLiteral("%1 unpushed commit%2")
                           .arg(*unpushedCommits)
                           .arg(*unpushedCommits == 1 ? QString() : QStringLiteral("s")));
    if (stashCount && *stashCount >= 1)
        phrases.append(
            QStringLiteral("%1 stash%2").arg(*stashCount).arg(*stashCount == 1 ? QString() : QStringLiteral("es")));
    if (phrases.isEmpty())
        return std::nullopt;
    return phrases.join(QStringLiteral(" and "));
}

} // namespace tavrin
