#pragma once

// What the doorman's slice shows besides the look-alike matches (LookAlikeCheck keeps those):
// agent sessions, the fleet's control room, work still running and the end-of-day report.
// Nothing here is saved.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/DoormanPeers.h"
#include "Tavrin/Doorman/Feierabend.h"
#include "Tavrin/Doorman/SessionWatch.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavrin {

struct DoormanState {
    // Agents at work, from the last sampling.
    std::vector<SessionWatch::Session> sessions;

    // The fleet and the address of its control room.
    std::optional<DoormanPeers::FleetReport> fleet;
    std::optional<QUrl> fleetLeitstand;

    // Work still running, and what is being stopped now: "pid-<id>" for a dev server, the
    // container id, the simulator's udid.
    std::optional<Abraeumer::Snapshot> running;
    bool runningRefreshing = false;
    QSet<QString> runningTouchedToday;
    QSet<QString> stopping;

    // The end-of-day review.
    std::optional<Feierabend::Report> eveningReport;
    bool eveningChecking = false;
    bool eveningRequested = false; // the user asked for it before its hour
};

} // namespace tavrin
