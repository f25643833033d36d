#pragma once

// The cockpit's fixture report: a full analysis of a notes app with every section filled
// (tests/fixtures/records/report-cockpit.json), and a record that carries it.

#include "Tavrin/Records/WibbeltData.h"
#include "tests/support/TestEnv.h"

#include <QJsonDocument>

namespace tavrin::test {

inline ReEntryReport cockpitReport()
{
    return ReEntryReport::fromJson(
        QJsonDocument::fromJson(readFile(fixturePath(QStringLiteral("records/report-cockpit.json")))).object());
}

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
