/*
 * Builds on disk a repository with two commits and a linked worktree beside it, then hands tests
 * an offer for that worktree, a commit count per branch and a way to ignore more names.
 */
#include "tests/Tavrin/DevSpace/AgentCopy.h"

#include <QFile>

namespace tavrin::test {

AgentCopy::AgentCopy()
{
    // root is declared before repo, so its folder exists by now and is deleted after the GitRepo
    // is gone.
    repo = std::make_unique<GitRepo>(root.path() + QStringLiteral("/app"));
    repo->commit(QStringLiteral(".gitignore"), ".env\nnode_modules/\n", QStringLiteral("start"));
    repo->commit(QStringLiteral(".wibbelt"), "{}\n", QStringLiteral("record"));
    worktree = root.path() + QStringLiteral("/app-fix");
    repo->addWorktree(worktree, QStringLiteral("fix"));
}

DiskOffer AgentCopy::offer(qint64 bytes) const
{
    DiskOffer offer;
    offer.kind = DiskOffer::Kind::worktree;
    offer.key = worktree;
    offer.repo = repo->path();
    offer.bytes = bytes;
    return offer;
}

int AgentCopy::commitsOn(const QString& branch) const
{
    // git prints the count with a line feed, hence the trim; text that is no number would give 0.
    return repo->git({QStringLiteral("rev-list"), QStringLiteral("--count"), branch}).trimmed().toInt();
}

void AgentCopy::ignore(const QString& pattern) const
{
    // Appending keeps the patterns of earlier calls.
    QFile exclude(repo->file(QStringLiteral(".git/info/exclude")));
    if (!exclude.open(QIODevice::Append))
        qFatal("AgentCopy: .git/info/exclude cannot be written");
    exclude.write(pattern.toUtf8() + '\n');
}

QStringList awkwardNames()
{
    return {QStringLiteral("caf\u00E9.env"), QStringLiteral("two\nlines.env"), QStringLiteral("-rf.env"),
            QStringLiteral("back\\slash.env"), QStringLiteral("say \"hi\".env")};
}

} // namespace tavrin::test
