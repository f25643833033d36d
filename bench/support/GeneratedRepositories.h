#pragma once

// Generated git repositories for the scan benchmarks, and the shell scripts that read the same
// git facts from them, one repository after another or many at once, as the peers of a scan.

#include <QString>
#include <QStringList>

namespace tavrin::bench {

// What a scan does per repository: the git facts alone (the record store's scan), or with the
// fingerprint beside the repository test, two more git commands and a walk (the store's git scan).
enum class ScanWork { facts, factsAndFingerprint };

// `count` repositories "repo-NNN" in `root`, each with two commits, an "origin" remote
// address and an ignored secret file.
QStringList makeRepositories(const QString& root, int count);

// /bin/sh script doing a scan's `work` for every folder in turn (the git commands of the
// repository test and the questions; with the fingerprint also its two and its walk); it stops at
// the first failing command and writes its output to `outputFile`.
QString gitFactsPeerScript(const QStringList& folders, const QString& outputFile, ScanWork work = ScanWork::facts);

// The same commands for one folder per /bin/sh, `width` folders at once (xargs -P).
QString gitFactsParallelPeerScript(const QStringList& folders, const QString& outputFile, int width,
                                   ScanWork work = ScanWork::facts);

// Per folder the repository test (beside the fingerprint with factsAndFingerprint), then the
// questions side by side
// (background jobs and a `wait`), one folder after another: the width a scan of one repository at
// a time has. A failing background job goes unnoticed here; checkGitFactsPeerOutput finds what it
// left out.
QString gitFactsSideBySidePeerScript(const QStringList& folders, const QString& outputFile,
                                     ScanWork work = ScanWork::facts);

// Fails the benchmark unless the peer's output holds every repository's facts: two commits,
// the branch, the remote, the ignored secret file, and with the fingerprint the walk's newest time.
void checkGitFactsPeerOutput(const QString& outputFile, int count, ScanWork work = ScanWork::facts);

} // namespace tavrin::bench
