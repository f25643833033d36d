#pragma once

// A store over project folders on disk with the slices the report page and the actions menu
// work through (steering, lifecycle, analyses), each project's record written to its folder.

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QTest>

namespace tavrin::test {

struct ReportStore {
    StoreFixture fixture;
    SteeringStore& steering = fixture.store().attach<SteeringStore>();
    LifecycleStore& lifecycle = fixture.store().attach<LifecycleStore>();
    AnalysisStore& analyses = fixture.store().attach<AnalysisStore>();

    // One project per name, with its record when one is given.
    explicit ReportStore(const std::vector<std::pair<QString, std::optional<WibbeltData>>>& projects)
    {
        std::vector<FolderCache> rows;
        std::vector<WibbeltStore::DiscoveredProject> discovered;
        for (const auto& [name, record] : projects) {
            FolderCache row;
            row.id = QUuid::createUuid();
            row.displayName = name;
            row.path = fixture.root() + u'/' + name;
            QDir().mkpath(row.path);
            row.data = record;
            if (row.data) {
                row.data->projectPath = row.path;
                fixture.store().scanner()->writeWibbeltFile(*row.data, ProjectScanner::recordPath(row.path));
            }
            discovered.push_back(row.discovered());
            rows.push_back(std::move(row));
        }
        fixture.store().set(&StoreState::discoveredProjects, std::move(discovered));
        fixture.store().setCachedFolders(std::move(rows));
    }

    // A decision's write goes on after the record shows it (the ledger is written last): no job of
    // the pool may outlive the store and the ledger it writes to.
    ~ReportStore() { QVERIFY2(waitForPoolWorkEnded(), "the pool's jobs did not end"); }
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    WibbeltStore& store() { return fixture.store(); }
    const FolderCache& row(int index) { return fixture.store().state().cachedFolders.at(index); }
    std::optional<WibbeltData> onDisk(int index) { return StoreFixture::record(row(index).path); }
};

} // namespace tavrin::test
