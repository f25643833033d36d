#pragma once

// Every fact the steering rules read about one project, gathered by the row builder.

#include "Tavrin/ReadModel/LocalWork.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/Records/RelevanceVerdict.h"

#include <QString>

#include <optional>

namespace tavrin::SteeringEngine {

struct Signals {
    QString name;
    std::optional<qint64> staleDays; // live days since the last local commit
    std::optional<qint64> totalCommits;
    std::optional<qint64> gemScore;
    std::optional<qint64> impact;
    std::optional<qint64> progress;
    std::optional<qint64> favorite;
    std::optional<RelevanceVerdict::Status> relevance;
    std::optional<QString> relevanceReason;
    std::optional<qint64> claudeSessionDays;
    std::optional<QString> duplicateOf;
    std::optional<QString> mergeCandidateInto;
    std::optional<QString> nameFamilyOf;
    RepoOrigin origin = RepoOrigin::Local;
    bool isFork = false;
    std::optional<LocalWork> localWork;
    std::optional<qint64> githubPushDays;
    // A git scan is recorded: without commits then, the repository is empty, not unscanned;
    // and git could not read the folder as a repository at that scan.
    bool gitScanned = false;
    bool gitUnreadable = false;
};

} // namespace tavrin::SteeringEngine
