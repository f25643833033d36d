#pragma once

// The missions' test rig: a watched folder with two real repositories, the fake `claude` and
// `codex` as the only agents, and a runner over the store; with small builders of missions.

#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/Locations.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/FakeTool.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/store/StoreFixture.h"

#include <QJsonArray>
#include <QtTest>

namespace tavrin::test::missions {

using Status = MissionStep::Status;
using State = Mission::State;

inline MissionStep stepOf(const QString& title, MissionStep::Gate gate = MissionStep::Gate::Auto,
                          MissionStep::Verify verify = MissionStep::Verify::Agent)
{
    return {QUuid::createUuid(), title,       u"Do "_qs + title, title + u" is there"_qs, gate, verify,
            Status::Pending,     std::nullopt};
}

inline Mission missionOf(std::vector<MissionStep> steps)
{
    Mission mission;
    mission.id = QUuid::createUuid();
    mission.goal = u"Ship 1.0"_qs;
    mission.steps = std::move(steps);
    mission.createdAt = mission.updatedAt = QDateTime::currentDateTimeUtc();
    return mission;
}

inline QString statuses(const Mission& mission)
{
    QStringList words;
    for (const MissionStep& step : mission.steps)
        words << enumToString(step.status);
    return words.join(u' ');
}

inline QJsonObject claudeRule(const QString& stdinHas, const QString& result)
{
    return {{"stdinHas", stdinHas}, {"result", result}};
}

inline QString done(const QString& evidence)
{
    return u"Worked.\n{\"status\":\"done\",\"evidence\":\""_qs + evidence + u"\"}"_qs;
}

// Once the runner has gone, and before the agents' fakes and the store's folders go: waits
// until the pool's jobs the test case started (the store's reads and writes of the records)
// have ended and handed back their answers.
struct PoolWorkEndsFirst {
    PoolWorkEndsFirst() = default;
    PoolWorkEndsFirst(const PoolWorkEndsFirst&) = delete;
    PoolWorkEndsFirst& operator=(const PoolWorkEndsFirst&) = delete;
    ~PoolWorkEndsFirst() { QVERIFY2(test::waitForPoolWorkEnded(), "the pool's jobs did not end"); }
};

class MissionRig {
public:
    MissionRig()
    {
        const QString bin = fixture.root() + u"/bin"_qs;
        QDir().mkpath(bin);
        QFile::link(test::fakeClaude(), bin + u"/claude"_qs);
        QFile::link(codex.executable(), bin + u"/codex"_qs);
        qputenv("TAVRIN_TOOL_PATH", (bin + u":/usr/bin:/bin"_qs).toUtf8());
        fixture.watch(fixture.repositories(u"work"_qs, {u"atlas"_qs, u"kiosk"_qs}));
        QFile::remove(locations::supportDir() + u"/claude-limits.json"_qs);
    }

    WibbeltStore& store() { return fixture.store(); }
    ProjectScanner::DiscoveredProject project(const QString& name)
    {
        for (const auto& found : store().state().discoveredProjects)
            if (found.name == name)
                return found;
        qFatal("no such project");
    }
    // Stores `mission` in the project's record and shows it in the runner.
    void store(const QString& name, const Mission& mission)
    {
        const auto found = project(name);
        store().scanner()->updateMission(found, mission);
        fixture.await(store().cache().refreshOne(found));
        runner.prepareForWindow(found.id);
    }
    std::optional<Mission> recorded(const QString& name)
    {
        const auto record = test::StoreFixture::record(project(name).path);
        return record ? record->mission : std::nullopt;
    }
    bool runEnds(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([this] { return !runner.isDriving(); }, timeoutMs);
    }
    void claudeRules(const QJsonArray& rules)
    {
        test::writeFile(claude.dir() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
    }
    void setLimits(const QString& usedPercent, qint64 capturedSecondsAgo)
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        test::writeFile(
            locations::supportDir() + u"/claude-limits.json"_qs,
            u"{\"five_hour\":{\"used_percentage\":%1,\"resets_at\":%2,\"captured_at\":%3}}"_qs.arg(usedPercent)
                .arg(now + 3600)
                .arg(now - capturedSecondsAgo)
                .toUtf8());
    }

    test::StoreFixture fixture;
    test::FakeClaudeScript claude{QMap<QString, QByteArray>{}};
    test::FakeTool codex{u"codex"_qs};
    const PoolWorkEndsFirst poolWorkEnds;
    MissionRunner runner{fixture.store()};
};

} // namespace tavrin::test::missions
