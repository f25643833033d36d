/*
 * Drives the git command line to build repositories for tests. The constructors settle m_path,
 * running git init there unless existing() is used, and the later commands run in that folder
 * through git(). Temporary folders, for the repository or its bare origin, are owned by the object
 * and go with it.
 */
#include "tests/support/GitRepo.h"

#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>

namespace tavrin::test {

namespace {

QString initialise(const QString& folder)
{
    QDir().mkpath(folder);
    // The branch name is fixed because pushToBareOrigin pushes main, whatever git's configured
    // default is.
    run(QStringLiteral("git"),
        {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main"), folder});
    return folder;
}

} // namespace

GitRepo::GitRepo() : m_temporary(std::make_unique<QTemporaryDir>())
{
    m_path = initialise(m_temporary->path());
}

GitRepo::GitRepo(const QString& folder) : m_path(initialise(folder))
{
}

// The Existing tag only picks this overload, which skips git init.
GitRepo::GitRepo(const QString& folder, Existing) : m_path(folder)
{
}

GitRepo GitRepo::existing(const QString& folder)
{
    return GitRepo(folder, Existing{});
}

QString GitRepo::file(const QString& relative) const
{
    return QDir(m_path).filePath(relative);
}

QByteArray GitRepo::git(const QStringList& arguments, const QString& date) const
{
    // Without a date of its own a commit takes this program's clock, not git's: the two differ
    // when a test runs with its clock moved to another day.
    const QString stamp = date.isEmpty() ? QStringLiteral("@%1 +0000").arg(QDateTime::currentSecsSinceEpoch()) : date;
    // A commit holds two dates; setting just one would leave the other to git's clock. At 86400
    // seconds the default stamp is "@86400 +0000".
    const QStringList environment{QStringLiteral("GIT_AUTHOR_DATE=") + stamp,
                                  QStringLiteral("GIT_COMMITTER_DATE=") + stamp};
    return run(QStringLiteral("git"), arguments, m_path, environment);
}

void GitRepo::commit(const QString& relative, const QByteArray& content, const QString& subject,
                     const QString& date) const
{
    writeFile(file(relative), content);
    // Only this path is added, but the commit takes anything else already staged.
    git({QStringLiteral("add"), relative}, date);
    git({QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), subject}, date);
}

void GitRepo::addWorktree(const QString& path, const QString& branch) const
{
    git({QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"), branch, path});
}

// Call once, after a first commit: main must exist to be pushed, and the remote name origin must
// still be free.
QString GitRepo::pushToBareOrigin()
{
    m_origin = std::make_unique<QTemporaryDir>();
    run(QStringLiteral("git"),
        {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), m_origin->path()});
    git({QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), m_origin->path()});
    git({QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("main")});
    return m_origin->path();
}

QString GitRepo::originPath() const
{
    return m_origin ? m_origin->path() : QString();
}

} // namespace tavrin::test
