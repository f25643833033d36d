#pragma once

// Projects the ranking finds worth coming back to, and their steering rows with a proposed
// verdict, for tests of what picks among comeback candidates.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

#include <QUuid>

namespace tavrin::test {

// Rated `gem`, well on its way and close to done: eligible for a comeback.
inline FolderCache strongProject(const QString& name, qint64 gem)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QStringLiteral("/work/") + name;
    WibbeltData data;
    data.scoring.overallGemScore = gem;
    data.scoring.progress = 80;
    data.scoring.effortToComplete = 20;
    row.data = data;
    return row;
}

inline SteeringItem steeringRow(const FolderCache& row, PortfolioDecision::Verdict proposed)
{
    SteeringItem item;
    item.id = row.id;
    item.name = row.displayName;
    item.path = row.path;
    item.proposal.verdict = proposed;
    return item;
}

} // namespace tavrin::test
