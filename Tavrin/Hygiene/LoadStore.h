#pragma once

// The load watch in the store: the latest load snapshot, the count of busy samples in a row, and
// the load hint, a notification once the processors stay busy for three samples in a row, at most
// one per half hour; and the memory hint, once the memory pressure rises, at most one per half
// hour. Each hint is logged as a "Load notice". It samples on the store's minute tick while load
// hints are on.

#include "Tavrin/Hygiene/LoadBaseline.h"
#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/ProcessStop.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrin {

class WibbeltStore;

struct LoadPeers {
    // Each round measures since the one before, which left its reading behind; the sample is
    // stamped with the moment handed in.
    std::function<LoadWatch::Snapshot(std::vector<SessionWatch::Project>, QStringList, int, QDateTime, std::stop_token)>
        snapshot = [baseline = std::make_shared<LoadWatch::LoadBaseline>()](
                       const std::vector<SessionWatch::Project>& projects, const QStringList& folders, int cores,
                       const QDateTime& at, std::stop_token stop) {
            return LoadWatch::snapshot(projects, folders, cores, at, stop, baseline.get());
        };
    // Ends a group's processes; blocks for up to a few seconds.
    std::function<bool(LoadWatch::Group, std::stop_token)> stop =
        [](const LoadWatch::Group& group, std::stop_token token) { return ProcessStop::stop(group, std::move(token)); };
    // Posts a hint; none until the desktop's notification centre is there.
    std::function<QCoro::Task<>(QString title, QString body)> notify;
    std::function<QDateTime()> now; // empty: the store's clock
    int cores = 0; // 0: the processors online
};

class LoadStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadStore)

public:
    static constexpr qint64 hintSpacingSeconds = 1'800;

    LoadStore(WibbeltStore& store, LoadPeers peers);
    ~LoadStore() override;

    const std::optional<LoadWatch::Snapshot>& loadSnapshot() const { return m_snapshot; }
    const LoadWatch::Streak& cpuStreak() const { return m_streak; }
    LoadPeers& peers() { return m_peers; }

    QCoro::Task<LoadWatch::Snapshot> takeLoadSnapshot();
    // Stops the group's processes and measures again, so that the page shows the load after it;
    // true when every process the group still had is gone.
    QCoro::Task<bool> stopGroup(LoadWatch::Group group);
    // The hint's title and body, joined by a line feed, when one was sent.
    QCoro::Task<std::optional<QString>> sampleLoad(bool forceHint);
    // Hints on, a snapshot taken, and the processors busy for long enough or the memory short.
    bool loadIsHigh(bool memoryShort) const;
    // The last reading at or above the line every page calls "high" at.
    bool cpuIsHigh() const;
    // The memory pressure rose (to full when `critical`, else to low): while load hints are on
    // and none went out in the last half hour, a hint naming the biggest users, sent once a
    // fresh sample has them. Resolves when the hint has gone.
    QCoro::Task<> memoryPressureRose(bool critical);

Q_SIGNALS:
    void loadChanged(); // the snapshot or the streak

private:
    // Posts the hint, and logs it as a "Load notice" with its lines joined by " · ".
    QCoro::Task<> sendHint(QString title, QString body);

    WibbeltStore& m_store;
    LoadPeers m_peers;
    std::optional<LoadWatch::Snapshot> m_snapshot;
    LoadWatch::Streak m_streak;
    std::optional<QDateTime> m_lastCPUHint;
    std::optional<QDateTime> m_lastMemoryHint;
    std::stop_source m_stop;
};

} // namespace tavrin
