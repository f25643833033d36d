#pragma once

// A record that carries the cockpit's fixture report, every section of it filled, with the git
// facts of a repository in the middle of its work.

#include "Tavrin/Records/WibbeltData.h"
#include "tests/Tavrin/Projects/Panels/Views/CockpitFixture.h"

namespace tavrin::test {

inline WibbeltData cockpitRecord()
{
    WibbeltData record;
    record.report = cockpitReport();
    record.git.isRepo = true;
    record.git.currentBranch = QStringLiteral("feature/three-way-merge-with-conflict-fixtures");
    record.git.lastCommitMessage = QStringLiteral("sync: three-way merge skeleton, conflict fixtures still failing");
    record.git.lastCommitAuthor = QStringLiteral("Mara Lind");
    record.git.staleDays = 12;
    record.git.totalCommits = 418;
    record.git.hasUncommittedChanges = true;
    record.git.uncommittedFilesCount = 3;
    return record;
}

} // namespace tavrin::test
