#pragma once

// The git facts of one project folder, read by running git. Every command runs the git the
// tool locator finds, as `git -C folder ...` (GitRequest), through the gated runner, one permit
// per child; no shell is involved.
// A command that fails only leaves its facts absent; the availability check and the
// repository test are the two that can end a scan.

#include "Tavrin/Records/GitSummary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavrin {
struct ProcessResult;
}

namespace tavrin::GitFacts {

// What exists only on this machine.
struct LocalTraces {
    std::optional<qint64> unpushed;
    std::optional<qint64> stashes;
    std::optional<qint64> secrets;
    bool operator==(const LocalTraces&) const = default;
};

struct LastCommit {
    std::optional<QString> date; // ISO 8601 "…Z"
    std::optional<QString> message;
    std::optional<QString> author;
    bool operator==(const LastCommit&) const = default;
};

struct StatusCount {
    bool hasUncommittedChanges = false;
    std::optional<qint64> uncommittedFilesCount;
    bool operator==(const StatusCount&) const = default;
};

// Runs `git -C folder arguments…` (GitRequest) and returns its standard output.
// Throws LaunchError when git cannot be started.
QString gitOutput(const QString& folder, const QStringList& arguments);

// Whether git finds a repository there. Throws LaunchError when git could not run, which is no
// answer: never "no repository".
bool isGitRepo(const QString& folder);

// Throws ScanError: git missing, or git that could not run for any question (GitCouldNotRun,
// "git could not run in … (why)"), so that no figure is written from it. After
// the repository test, every other question is asked at the same time; what the launcher reads
// first for the status is read beside the test. `besideTest`, when given, runs side by side with
// the repository test and has ended before the questions start.
GitSummary analyzeGit(const QString& folder, const std::function<void()>& besideTest = {});

// Unpushed commits, stashes and ignored secret-looking files, queried at the same time. Each
// count is absent on its own where git answered with a failure; throws LaunchError where git
// could not run.
LocalTraces localTraces(const QString& folder);

// The parsing steps, pure so that they are checked without git.
LastCommit parseLastCommit(const QString& output);
std::optional<qint64> parseInteger(const QString& text);
// Whole days from `lastCommitDate` to `now` in the local calendar.
std::optional<qint64> staleDays(const QString& lastCommitDate, const QDateTime& now);
// `result` absent: the status command could not be started.
StatusCount parseStatus(const ProcessResult* result);
// GitHub remotes (ssh and https) as the repository's web address; other remotes unchanged.
std::optional<QString> githubWebUrl(const QString& remoteOutput);
// Arguments after "git -C folder" of the ignored secret-file listing.
QStringList secretFileQuery();

} // namespace tavrin::GitFacts
