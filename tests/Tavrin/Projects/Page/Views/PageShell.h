#pragma once

// The main window over a store of its own with the slices the project page reads, the
// doorman's and the callouts' sections and the Project route registered: a project with a full analysis report, decided
// Continue and in progress, with a dev server and a container running in its folder.

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Callouts/Views/CalloutProjectSections.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/DoormanProjectSections.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/ProjectRoute.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/Tavrin/Projects/Page/PageFixtures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/shell/ShellFixture.h"

#include <QDir>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::test {

struct PageShell {
    // What the running-work fake knows; its stops come from the store's worker threads.
    struct Running {
        Abraeumer::Snapshot snapshot;

        void stop(qint64 pid)
        {
            const std::lock_guard lock(mutex);
            stopped.push_back(pid);
        }
        std::vector<qint64> stoppedPids() const
        {
            const std::lock_guard lock(mutex);
            return stopped;
        }

    private:
        mutable std::mutex mutex;
        std::vector<qint64> stopped;
    };

    ShellFixture fixture{ShellFixture::Features::None};
    std::shared_ptr<Running> running = std::make_shared<Running>();
    SteeringStore& steering = fixture.store().attach<SteeringStore>();
    DoormanStore& doorman = fixture.store().attach<DoormanStore>(peers(running));
    LifecycleStore& lifecycle = fixture.store().attach<LifecycleStore>();
    AnalysisStore& analyses = fixture.store().attach<AnalysisStore>();
    QUuid full = QUuid::createUuid();

    // Without parts: the running application's (the cost radar's lines, the sharpening view).
    explicit PageShell(std::optional<ProjectRouteParts> parts = ProjectRouteParts{})
    {
        DoormanProjectSections::add(fixture.registry(), doorman);
        CalloutProjectSections::add(fixture.registry());
        if (parts)
            ProjectRoute::registerRoute(fixture.registry(), std::move(*parts));
        else
            ProjectRoute::registerRoute(fixture.registry());
        fixture.addProject(full, QStringLiteral("Harbor"), fullRecord());
    }

    // The cost radar over the steering rows, whose scan finds a service and a domain in every
    // project that still costs (the full project once it is decided Stop), booked in `book`.
    CostRadarStore& attachCosts(const QString& book)
    {
        CostRadarStore& costs = fixture.store().attach<CostRadarStore>(book);
        costs.setRowsSource([this]() -> const std::vector<SteeringItem>& { return steering.rows().steeringItems(); });
        costs.setScanner([](const std::vector<CostCandidate>& candidates, const QStringList&) {
            return serviceAndDomainReport(candidates);
        });
        return costs;
    }

    // The full project's record replaced by `edit` of the full record.
    void editFull(const std::function<void(WibbeltData&)>& edit)
    {
        WibbeltData record = fullRecord();
        edit(record);
        for (FolderCache row : fixture.store().state().cachedFolders)
            if (row.id == full) {
                row.data = record;
                fixture.store().cache().replaceRow(row);
                return;
            }
    }

    // The project's cached record changed by `edit`.
    void editRecord(const QUuid& id, const std::function<void(WibbeltData&)>& edit)
    {
        for (FolderCache row : fixture.store().state().cachedFolders)
            if (row.id == id && row.data) {
                edit(*row.data);
                fixture.store().cache().replaceRow(row);
                return;
            }
    }

    // The record in the project's folder; absent when missing or unreadable.
    std::optional<WibbeltData> onDisk(const QUuid& id) const
    {
        return FolderCache::decodeRecord(readFile(ProjectScanner::recordPath(pathOf(id))));
    }

    // The project's record written to its folder and the project among those discovered, so
    // that the store's writes reach it and are read back.
    void putOnDisk(const QUuid& id)
    {
        WibbeltStore& store = fixture.store();
        for (const FolderCache& row : store.state().cachedFolders) {
            if (row.id != id || !row.data)
                continue;
            QDir().mkpath(row.path);
            WibbeltData record = *row.data;
            record.projectPath = row.path;
            store.scanner()->writeWibbeltFile(record, ProjectScanner::recordPath(row.path));
            std::vector<WibbeltStore::DiscoveredProject> discovered = store.state().discoveredProjects;
            discovered.push_back(row.discovered());
            store.set(&StoreState::discoveredProjects, std::move(discovered));
            return;
        }
    }

    QString pathOf(const QUuid& id) const
    {
        for (const FolderCache& row : const_cast<ShellFixture&>(fixture).store().state().cachedFolders)
            if (row.id == id)
                return row.path;
        return {};
    }

    // Decided Continue, in progress for a week, analysed two days ago and committed since
    // yesterday's analysis ran: a current report.
    static WibbeltData fullRecord()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        WibbeltData d;
        d.git.isRepo = true;
        d.git.lastCommitDate = PortfolioDecision::iso(now.addDays(-3));
        d.report = fullPageReport();
        d.scan = ScanStatus{};
        d.scan->deep = ScanStamp{PortfolioDecision::iso(now.addDays(-2)), std::nullopt, std::nullopt};
        d.decision = decision(PortfolioDecision::Verdict::Weiter);
        d.inProgressSince = PortfolioDecision::iso(now.addDays(-7));
        return d;
    }

    static DoormanPeers peers(std::shared_ptr<Running> running)
    {
        DoormanPeers p;
        p.snapshot = [running](const std::vector<SessionWatch::Project>&, const QDateTime&, std::stop_token) {
            return running->snapshot;
        };
        p.stopServer = [running](const Abraeumer::Server& server) {
            running->stop(server.pid);
            return Abraeumer::ServerStop::ended;
        };
        p.stopContainers = [](const std::vector<Abraeumer::Container>&) { return true; };
        p.sampleSessions = [](const std::vector<SessionWatch::Project>&, const QDateTime&, const QString&,
                              std::stop_token) { return std::vector<SessionWatch::Session>(); };
        return p;
    }
};

} // namespace tavrin::test
