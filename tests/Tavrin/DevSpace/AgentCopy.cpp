#include "tests/Tavrin/DevSpace/AgentCopy.h"

namespace tavrin::test {

AgentCopy::AgentCopy()
{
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
    return repo->git({QStringLiteral("rev-list"), QStringLiteral("--count"), branch}).trimmed().toInt();
}

} // namespace tavrin::test
