#pragma once

// Generated git repositories for the scan benchmarks, and the shell scripts that read the same
// git facts from them, one repository after another or many at once, as the peers of a scan.

#include <QString>
#include <QStringList>

namespace tavrin::bench {

// `count` repositories "repo-NNN" in `root`, each with two commits, an "origin" remote
// address and an ignored secret file.
QStringList makeRepositories(const QString& root, int count);

// /bin/sh script running the git commands of one scan for every folder in turn; it stops at
// the first failing command and writes its output to `outputFile`.
QString gitFactsPeerScript(const QStringList& folders, const QString& outputFile);

// The same commands for one folder per /bin/sh, `width` folders at once (xargs -P).
QString gitFactsParallelPeerScript(const QStringList& folders, const QString& outputFile, int width);

// Per folder the repository test, then the other commands side by side (background jobs and a
// `wait`), one folder after another: the width a scan of one repository at a time has. A
// failing background job goes unnoticed here; checkGitFactsPeerOutput finds what it left out.
QString gitFactsSideBySidePeerScript(const QStringList& folders, const QString& outputFile);

// Fails the benchmark unless the peer's output holds every repository's facts: two commits,
// the branch, the remote, the ignored secret file.
void checkGitFactsPeerOutput(const QString& outputFile, int count);

} // namespace tavrin::bench
