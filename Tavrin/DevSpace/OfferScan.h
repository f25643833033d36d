#pragma once

// One full pass over the machine for reclaimable space: the agent worktrees first (by folder),
// then every finder of the other kinds in turn. Changes nothing on disk; never fails as a whole.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "Tavrin/DevSpace/ProjectOffers.h"
#include "Tavrin/DevSpace/Worktrees.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <vector>

namespace tavrin::OfferScan {

struct ScanInput final {
    // Every watch folder of the configuration, enabled or not, in its order.
    QStringList watchFolders;
    // The project folders of the coding-agent sessions running now.
    QSet<QString> openSessions;
    std::vector<ProjectOffers::ProjectInput> projects;
};

// The offer of one worktree from its verdict and size.
DiskOffer worktreeOffer(const Worktrees::Pair& pair, const Worktrees::Verdict& verdict, qint64 bytes, bool own,
                        const QString& home);
std::vector<DiskOffer> scan(const ScanInput& input, const QDateTime& now, const QString& home,
                            std::stop_token stop = {});

} // namespace tavrin::OfferScan
