#pragma once

// A store of its own whose projects are the given rows, laid out as folders on disk with their
// records (so decisions can be written and the steering rows follow), with the steering slice at
// a fixed time. For the view tests of the steering rows and of the project table.

#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/Tavrin/Steering/SteeringLookups.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

#include <algorithm>

namespace tavrin::test {

struct SteeringScene {
    // Outlives the store, which reads it.
    QDateTime now = at("2025-03-01T12:00:00Z");
    StoreFixture fixture;
    SteeringStore* steering = nullptr;
    std::vector<QUuid> ids;

    explicit SteeringScene(std::vector<FolderCache> rows)
    {
        steering = &fixture.store().attach<SteeringStore>();
        fixture.store().setClock([this] { return now; }); // the slices follow it
        std::vector<WibbeltStore::DiscoveredProject> discovered;
        for (FolderCache& row : rows) {
            row.path = fixture.root() + u'/' + row.displayName;
            QDir().mkpath(row.path);
            if (row.data) {
                row.data->projectPath = row.path;
                fixture.store().scanner()->writeWibbeltFile(*row.data, ProjectScanner::recordPath(row.path));
            }
            discovered.push_back(row.discovered());
            ids.push_back(row.id);
        }
        fixture.store().set(&StoreState::discoveredProjects, std::move(discovered));
        fixture.store().setCachedFolders(std::move(rows));
    }
    // A decision written on the IO pool mirrors itself into the ledger this fixture owns: a test
    // that saw the record written may end before that, so the scene waits until every write has
    // let its project go.
    ~SteeringScene()
    {
        const auto writing = [this] {
            return std::ranges::any_of(ids, [this](const QUuid& id) { return steering->writes().writing(id); });
        };
        if (!QTest::qWaitFor([&writing] { return !writing(); }, 30000))
            QTest::qFail("a steering write was still running when the scene went", __FILE__, __LINE__);
    }
    SteeringScene(const SteeringScene&) = delete;
    SteeringScene& operator=(const SteeringScene&) = delete;
    WibbeltStore& store() { return fixture.store(); }
    const SteeringItem& row(const QString& name) { return rowNamed(*steering, name); }
    std::optional<PortfolioDecision> stored(const QString& name) { return storedDecision(*steering, name); }
};

} // namespace tavrin::test
