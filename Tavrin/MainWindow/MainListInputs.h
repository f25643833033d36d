#pragma once

// Everything the badges, subtitles and row counts of the main window's lists read, as plain
// values. The store side fills what its features keep; a reading of a feature that is not
// there (yet) stays absent and its list shows no badge and counts as not counted.

#include "Tavrin/Config/MaintenanceConfig.h"
#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/Feierabend.h"
#include "Tavrin/Doorman/SessionWatch.h"
#include "Tavrin/MainWindow/HeuteModel.h"
#include "Tavrin/MainWindow/MacLevel.h"
#include "Tavrin/MainWindow/RemoteCard.h"
#include "Tavrin/Projects/ProjectSearch.h"
#include "Tavrin/Steering/SteeringItem.h"
#include "Tavrin/Usage/ClaudeUsage.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

struct MainListInputs {
    // The state of the soonest open goal on a day.
    struct GoalStatus {
        enum class Kind { Open, Overdue, Reached };
        Kind kind = Kind::Open;
        qint64 daysLeft = 0; // for an open goal
    };
    // One project with running agent sessions: its path, name and the sorted tool names.
    struct WorkingProject {
        QString path;
        QString name;
        QStringList tools;
    };
    // What runs for the projects now.
    struct Running {
        QStringList serverPaths; // the project path of each dev server
        QStringList containerPaths; // the project path of each container
        qsizetype simulators = 0; // booted simulators
    };
    // The to-dos: due dates of those due today or earlier, and how many are open.
    struct Todos {
        std::vector<std::optional<QDateTime>> dueDates;
        qsizetype open = 0;
    };

    // Steering and the configuration.
    std::vector<SteeringItem> items;
    qint64 maxActiveProjects = 7;
    MaintenanceConfig maintenance;
    QString mainSearch;
    QHash<QString, ProjectSearch::Doc> searchDocs;
    qint64 arbeitDays = 7;

    // Today, goals and to-dos.
    HeuteModel::Inputs today;
    std::optional<GoalStatus> soonestGoal; // absent: no open goal
    std::optional<qsizetype> goalEntries; // entries over all buckets of the goal timeline
    std::optional<Todos> todos;

    // The machine.
    std::optional<Abraeumer::Snapshot> running; // dev servers, containers and simulators
    std::optional<MacLevel> worstDisk; // absent: no disk report or no volume
    MacLevel memoryPressure = MacLevel::Ok;
    std::optional<ClaudeUsage::Limits> claudeLimits;
    bool loadIsHigh = false;

    // Work and agent sessions.
    std::vector<SessionWatch::ProjectGroup> workingProjects; // projects with agent sessions
    std::optional<qsizetype> activityEntries;
    std::optional<qsizetype> sessionsWaiting;
    std::optional<Feierabend::Report> eveningReport;

    // Costs, clean-up and Cloudflare.
    std::optional<double> monthlyCostEur;
    std::optional<qsizetype> cleanupOpen;
    bool cloudflareScanning = false;
    bool cloudflareSnapshot = false;
    qsizetype cloudflareFindings = 0; // findings that are not quiet

    // Callouts and reports.
    std::optional<qsizetype> inbox;
    std::optional<qsizetype> paraProjectRows;
    std::optional<qsizetype> areas;
    std::optional<qsizetype> resources;
    qsizetype archivedCallouts = 0;
    std::vector<RemoteCard> remoteCards;
    std::optional<qsizetype> prompts; // the prompt library's entries plus the other agent commands

    // What the store and its attached slices keep: the configuration, the search text and
    // documents, the agent limits and the doorman's matches, sessions, running work and
    // end-of-day report, with the steering rows the caller gives (else the steering slice's
    // cached rows). The readings of features still to come stay absent; each feature fills its
    // own when it is built.
    static MainListInputs fromStore(WibbeltStore& store, std::optional<std::vector<SteeringItem>> items = std::nullopt);
};

} // namespace tavrin
