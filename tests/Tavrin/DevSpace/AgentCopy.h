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
    // Has git ignore `pattern` in every worktree of the repository, without a change to commit.
    void ignore(const QString& pattern) const;
};

// Names of local files git quotes in its line output or a shell would misread: bytes above
// 0x7F, a line feed, a leading dash, a backslash and a quote.
QStringList awkwardNames();

} // namespace tavrin::test
