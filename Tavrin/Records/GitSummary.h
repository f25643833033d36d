#pragma once

// The git facts of a project as its last scan found them; the two flags are always there.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct GitSummary {
    bool isRepo = false;
    std::optional<QString> lastCommitDate;
    std::optional<QString> lastCommitMessage;
    std::optional<QString> lastCommitAuthor;
    std::optional<qint64> totalCommits;
    std::optional<qint64> staleDays;
    bool hasUncommittedChanges = false;
    std::optional<qint64> uncommittedFilesCount;
    std::optional<QString> currentBranch;
    std::optional<QString> githubUrl;
    std::optional<qint64> unpushedCommits;
    std::optional<qint64> stashCount;
    std::optional<qint64> localSecretFiles;

    static GitSummary fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const GitSummary&) const = default;

    // The work that exists only on this machine, as the delete confirmations name it:
    // "2 unpushed commits and 1 stash"; absent when there is none.
    std::optional<QString> localOnlySummary() const;
};

} // namespace tavrin
