#pragma once

// A repository "app" with an ignore file and a committed record file, in a folder of its own,
// and a linked worktree "app-fix" on branch "fix" beside it: the agent copy most tests start from.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "tests/support/GitRepo.h"

#include <QTemporaryDir>

#include <memory>

namespace tavrin::test {

struct AgentCopy {
    QTemporaryDir root;
    std::unique_ptr<GitRepo> repo;
    QString worktree;

    AgentCopy();
    // The worktree's offer as the scan makes it, with `bytes`.
    DiskOffer offer(qint64 bytes = 1'000'000) const;
    int commitsOn(const QString& branch) const;
};

} // namespace tavrin::test
