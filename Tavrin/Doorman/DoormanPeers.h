#pragma once

// What the doorman's slice needs of features that stand beside it rather than below it: the
// steering (rows, decisions, agent activity), the name and text measures, the sweep of running
// work, the fleet reader and the main window's web page. The application fills these in when it
// attaches the slice; tests hand in their own.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/Doorman.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

struct DoormanPeers {
    // One steering row as the doorman reads it.
    struct SteeringRow {
        QUuid id;
        QString path;
        std::optional<PortfolioDecision::Verdict> verdict; // the row's decision, when it has one
        bool hasDecision = false; // the decision still counts (an expired park does not)
    };
    // What the fleet folder says about the brain machine, the one that serves the control room.
    struct FleetReport {
        std::optional<QUrl> brain;
        bool operator==(const FleetReport&) const = default;
    };

    Doorman::Measures measures;
    std::function<std::vector<SteeringRow>()> steeringRows;
    // Records the user's merge of the project into the named one (undoable in the steering).
    std::function<QCoro::Task<>(QUuid projectId, QString mergeInto)> chooseMerge;
    // Path -> time of the last agent session there.
    std::function<QHash<QString, QDateTime>()> claudeActivity;

    // The reads below block and run on the I/O pool. Each is handed the slice's stop token, which
    // is stopped when the slice goes: it then ends early, with what it has or by throwing Cancelled.
    // The sweep finds the running work of the given projects; its snapshot is stamped with the
    // moment handed in.
    std::function<Abraeumer::Snapshot(std::vector<SessionWatch::Project>, QDateTime, std::stop_token)> snapshot;
    // The agents at work in the given projects (now, Codex log root).
    std::function<std::vector<SessionWatch::Session>(std::vector<SessionWatch::Project>, QDateTime, QString,
                                                     std::stop_token)>
        sampleSessions = [](const std::vector<SessionWatch::Project>& projects, const QDateTime& now,
                            const QString& codexRoot,
                            std::stop_token stop) { return SessionWatch::sample(projects, now, codexRoot, stop); };
    // Ends a dev server the sweep found; without it no server is stopped.
    std::function<Abraeumer::ServerStop(Abraeumer::Server)> stopServer;
    std::function<bool(std::vector<Abraeumer::Container>)> stopContainers =
        [](const std::vector<Abraeumer::Container>& c) { return Abraeumer::stop(c); };
    std::function<bool(Abraeumer::Simulator)> shutdownSimulator = [](const Abraeumer::Simulator& s) {
        return Abraeumer::shutdown(s);
    };

    // The fleet folder's report (none without fleet files), and the control room's address for a
    // brain machine (none when it cannot be found). Blocking, stopped with the slice as above.
    std::function<std::optional<FleetReport>(std::stop_token)> loadFleet;
    std::function<std::optional<QUrl>(QUrl brain, std::stop_token)> leitstandURL;
    // Shows a page in the main window's web tool under the title.
    std::function<void(QUrl url, QString title)> openWeb;
    // Opens a project's page on its overview tab.
    std::function<void(QUuid projectId)> showProject;

    std::function<QDateTime()> now; // empty: the store's clock
    // Where Codex keeps its session logs; empty: ~/.codex/sessions.
    QString codexSessionsRoot;
};

} // namespace tavrin
