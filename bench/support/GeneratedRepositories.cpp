#include "bench/support/GeneratedRepositories.h"

#include "Tavrin/Records/Fingerprint.h"
#include "Tavrin/Records/GitFacts.h"
#include "bench/support/BenchSupport.h"
#include "common/ProcessRunner.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace tavrin::bench {

namespace {

void runOrDie(const QString& program, const QStringList& arguments, const QString& folder)
{
    const auto result = tavrin::ProcessRunner::run({.program = program, .arguments = arguments, .folder = folder});
    if (!result.succeeded())
        fail(QStringLiteral("%1 %2 failed: %3").arg(program, arguments.join(QLatin1Char(' ')), result.errorOutput));
}

QString shellQuoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

} // namespace

// Repositories with two commits, an "origin" remote address and an ignored secret file.
QStringList makeRepositories(const QString& root, int count)
{
    QStringList folders;
    for (int i = 0; i < count; ++i) {
        const QString folder = QDir(root).filePath(QStringLiteral("repo-%1").arg(i, 3, 10, QLatin1Char('0')));
        QDir().mkpath(folder);
        QFile ignore(folder + "/.gitignore");
        ignore.open(QIODevice::WriteOnly);
        ignore.write(".env\n");
        ignore.close();
        QFile secret(folder + "/.env");
        secret.open(QIODevice::WriteOnly);
        secret.write("KEY=1\n");
        secret.close();
        const QString script = QStringLiteral(
                                   "git init -q -b main && git add .gitignore && git commit -q -m first && "
                                   "echo x > a.txt && git add a.txt && git commit -q -m 'second|with bar' && "
                                   "git remote add origin git@github.com:owner/repo-%1.git")
                                   .arg(i);
        runOrDie(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, folder);
        folders << folder;
    }
    return folders;
}

namespace {

// The git commands of one scan for the folder in "$d": the repository test first, then the
// questions the scan asks of a repository.
QStringList gitFactsCommandList()
{
    QStringList secretQuery;
    for (const QString& argument : tavrin::GitFacts::secretFileQuery())
        secretQuery << shellQuoted(argument);
    return {QStringLiteral("git -C \"$d\" rev-parse --git-dir"),
            QStringLiteral("git -C \"$d\" log -1 --format='%ct|%s|%an'"),
            QStringLiteral("git -C \"$d\" rev-list --count HEAD"),
            QStringLiteral("git -C \"$d\" status --porcelain"),
            QStringLiteral("git -C \"$d\" rev-parse --abbrev-ref HEAD"),
            QStringLiteral("git -C \"$d\" remote get-url origin"),
            QStringLiteral("git -C \"$d\" rev-list --count HEAD --branches --not --remotes"),
            QStringLiteral("git -C \"$d\" stash list"),
            QStringLiteral("git -C \"$d\" ") + secretQuery.join(QLatin1Char(' '))};
}

// What the scan takes beside the repository test, for the folder in "$d": the fingerprint's two
// git commands and its walk, the newest modification time within its levels, the names it
// skips left out (printed as "newest <seconds>").
QStringList fingerprintCommandList()
{
    QStringList skipped;
    for (const QString& name : tavrin::Fingerprint::ignoredNames())
        skipped << QStringLiteral("-name ") + shellQuoted(name);
    return {QStringLiteral("git -C \"$d\" rev-parse --short HEAD"), QStringLiteral("git -C \"$d\" log -1 --format=%ct"),
            QStringLiteral("find \"$d\" -mindepth 1 -maxdepth %1 \\( %2 \\) -prune -o -printf '%T@\\n' "
                           "| awk '$1 > m { m = $1 } END { print \"newest \" m }'")
                .arg(tavrin::Fingerprint::walkDepth)
                .arg(skipped.join(QStringLiteral(" -o ")))};
}

// The scan's work for one folder one after another: the repository test, the fingerprint when
// the scan takes one, the questions.
QString gitFactsCommands(ScanWork work)
{
    QStringList commands = gitFactsCommandList();
    if (work == ScanWork::factsAndFingerprint)
        commands = QStringList{commands.takeFirst()} + fingerprintCommandList() + commands;
    return commands.join(QStringLiteral("; "));
}

QString quotedList(const QStringList& folders)
{
    QStringList quoted;
    for (const QString& folder : folders)
        quoted << shellQuoted(folder);
    return quoted.join(QLatin1Char(' '));
}

} // namespace

// The same command lines, one after another, in /bin/sh; it stops at the first failing
// command, and its output goes to `outputFile` for checkGitFactsPeerOutput.
QString gitFactsPeerScript(const QStringList& folders, const QString& outputFile, ScanWork work)
{
    return QStringLiteral("set -e; for d in ") + quotedList(folders) + QStringLiteral("; do ") + gitFactsCommands(work)
        + QStringLiteral("; done >") + shellQuoted(outputFile);
}

// One /bin/sh per folder running the same command lines, `width` of them at once through
// xargs -P; a folder whose commands fail makes xargs fail.
QString gitFactsParallelPeerScript(const QStringList& folders, const QString& outputFile, int width, ScanWork work)
{
    const QString perFolder = QStringLiteral("set -e; d=$1; ") + gitFactsCommands(work);
    return QStringLiteral("printf '%s\\n' ") + quotedList(folders)
        + QStringLiteral(" | xargs -d '\\n' -n 1 -P %1 sh -c ").arg(width) + shellQuoted(perFolder)
        + QStringLiteral(" sh >") + shellQuoted(outputFile);
}

// Per folder the repository test (beside the fingerprint when the scan takes one), then its
// questions, each group as background jobs and a `wait` for them all: one repository after
// another, as the scan takes it.
QString gitFactsSideBySidePeerScript(const QStringList& folders, const QString& outputFile, ScanWork work)
{
    QStringList questions = gitFactsCommandList();
    QStringList beside{questions.takeFirst()};
    if (work == ScanWork::factsAndFingerprint)
        beside += fingerprintCommandList();
    return QStringLiteral("set -e; for d in ") + quotedList(folders) + QStringLiteral("; do ")
        + beside.join(QStringLiteral(" & ")) + QStringLiteral(" & wait; ") + questions.join(QStringLiteral(" & "))
        + QStringLiteral(" & wait; done >") + shellQuoted(outputFile);
}

// Every repository's facts in the peer's output: two commits, the branch, the remote, the
// ignored secret file.
void checkGitFactsPeerOutput(const QString& outputFile, int count, ScanWork work)
{
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("peer wrote no output"));
    const QList<QByteArray> output = file.readAll().split('\n');
    const auto lines = [&](const QByteArray& wanted) { return std::count(output.begin(), output.end(), wanted); };
    const auto remotes = std::count_if(output.begin(), output.end(),
                                       [](const QByteArray& line) { return line.startsWith("git@github.com:owner/"); });
    const auto walks = std::count_if(output.begin(), output.end(), [](const QByteArray& line) {
        return line.startsWith("newest ") && line.size() > int(sizeof "newest ");
    });
    if (lines("2") != 2 * count || lines("main") != count || lines(".env") != count || remotes != count
        || walks != (work == ScanWork::factsAndFingerprint ? count : 0))
        fail(QStringLiteral("peer output lacks facts"));
}

} // namespace tavrin::bench
