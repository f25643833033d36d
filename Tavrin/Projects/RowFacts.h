#pragma once

// What the cells of one row show beyond the row itself, looked up once per update: its
// steering row, whether it is ticked or under deep analysis, its GitHub match, and what the
// steering cell's detail puts in front of the reasons. Two equal facts draw the same row, so
// an update compares them to tell the table which rows changed.

#include "Tavrin/Lifecycle/RemoteProposal.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct RowFacts {
    // Local rows.
    std::optional<SteeringItem> steering;
    bool selected = false;
    bool deepRunning = false;
    bool matched = false; // found in the GitHub inventory
    bool matchIsFork = false;
    bool matchIsPrivate = false;
    qint64 liveStale = 0;
    bool stillRunning = false;
    std::optional<QString> costHint;
    QStringList sessionTools;
    std::optional<QString> twinOf;
    // "Goal: text · due today", shown in place of the reasons.
    std::optional<QString> goalLine;
    bool reviewDue = false;
    bool decided = false;

    // GitHub-only rows.
    std::optional<SteeringEngine::RemoteProposal> remoteProposal;
    qint64 remoteStale = 0;

    bool operator==(const RowFacts&) const = default;
};

} // namespace tavrin
