#include "Tavrin/Records/GitSummary.h"

#include "common/Json.h"

#include <QStringList>

namespace tavrin {

GitSummary GitSummary::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    GitSummary record;
    record.isRepo = r.required<bool>(QStringLiteral("is_repo"));
    record.lastCommitDate = r.optional<QString>(QStringLiteral("last_commit_date"));
    record.lastCommitMessage = r.optional<QString>(QStringLiteral("last_commit_message"));
    record.lastCommitAuthor = r.optional<QString>(QStringLiteral("last_commit_author"));
    record.totalCommits = r.optional<qint64>(QStringLiteral("total_commits"));
    record.staleDays = r.optional<qint64>(QStringLiteral("stale_days"));
    record.hasUncommittedChanges = r.required<bool>(QStringLiteral("has_uncommitted_changes"));
    record.uncommittedFilesCount = r.optional<qint64>(QStringLiteral("uncommitted_files_count"));
    record.currentBranch = r.optional<QString>(QStringLiteral("current_branch"));
    record.githubUrl = r.optional<QString>(QStringLiteral("github_url"));
    record.unpushedCommits = r.optional<qint64>(QStringLiteral("unpushed_commits"));
    record.stashCount = r.optional<qint64>(QStringLiteral("stash_count"));
    record.localSecretFiles = r.optional<qint64>(QStringLiteral("local_secret_files"));
    return record;
}

QJsonObject GitSummary::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("is_repo"), isRepo)
        .set(QStringLiteral("last_commit_date"), lastCommitDate)
        .set(QStringLiteral("last_commit_message"), lastCommitMessage)
        .set(QStringLiteral("last_commit_author"), lastCommitAuthor)
        .set(QStringLiteral("total_commits"), totalCommits)
        .set(QStringLiteral("stale_days"), staleDays)
        .set(QStringLiteral("has_uncommitted_changes"), hasUncommittedChanges)
        .set(QStringLiteral("uncommitted_files_count"), uncommittedFilesCount)
        .set(QStringLiteral("current_branch"), currentBranch)
        .set(QStringLiteral("github_url"), githubUrl)
        .set(QStringLiteral("unpushed_commits"), unpushedCommits)
        .set(QStringLiteral("stash_count"), stashCount)
        .set(QStringLiteral("local_secret_files"), localSecretFiles)
        .object();
}

std::optional<QString> GitSummary::localOnlySummary() const
{
    QStringList phrases;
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
