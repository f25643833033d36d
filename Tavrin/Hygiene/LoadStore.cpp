/*
 * Runs the load measurement through the I/O pool, keeps the newest snapshot and decides when it is
 * worth a notification. The minute tick calls sampleLoad, which measures through takeLoadSnapshot,
 * counts the streak and hands the text to sendHint; memoryPressureRose takes the same path without
 * a streak. Work given to the pool holds copies and a stop token instead of the store, and after a
 * wait the members are touched only once a QPointer shows that the store still lives.
 */
#include "Tavrin/Hygiene/LoadStore.h"

#include "Tavrin/Hygiene/HygieneLog.h"
#include "Tavrin/Hygiene/HygieneProjects.h"
#include "Tavrin/MainWindow/CpuLoad.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <unistd.h>

namespace tavrin {

LoadStore::LoadStore(WibbeltStore& store, LoadPeers peers) : m_store(store), m_peers(std::move(peers))
{
    if (!m_peers.now)
        m_peers.now = [&store] { return store.now(); };
    // One sample a minute, window shown or not, while load hints are on.
    store.dailyCheck().minuteTick().addStep(QStringLiteral("sampleLoad"), [this]() -> QCoro::Task<> {
        // Read afresh at each tick, so switching the hints on or off counts from the next minute.
        if (m_store.state().config.loadHintsEnabled)
            co_await sampleLoad(false);
    });
    // The panel's processor gauge shows the last sample.
    ProjectReadModel::forOwners(store).panel().cpuShare.fill(
        [this](const QDateTime&) { return m_snapshot ? std::optional(m_snapshot->cpuShare) : std::nullopt; },
        [this](QObject* context, const PanelPart<std::optional<double>>::Changed& changed) {
            connect(this, &LoadStore::loadChanged, context, changed);
        });
}

LoadStore::~LoadStore()
{
    // Tells work still on the pool to end, without waiting for it here.
    m_stop.request_stop();
    // The gauge's functions capture `this` and must not outlive it.
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>())
        model->panel().cpuShare.clear();
}

QCoro::Task<LoadWatch::Snapshot> LoadStore::takeLoadSnapshot()
{
    std::vector<SessionWatch::Project> projects;
    for (const FolderCache& folder : m_store.state().cachedFolders)
        projects.push_back({folder.path, folder.displayName});
    const QStringList watchFolders = HygieneProjects::watchFolderPaths(m_store.state().config.watchedFolders);
    const int cores = m_peers.cores > 0 ? m_peers.cores : int(::sysconf(_SC_NPROCESSORS_ONLN));
    // Captured by value, the peer function included, so the sample can finish after the store is
    // gone. `at` is read before the wait: it stamps when the sample was asked for.
    std::function<LoadWatch::Snapshot()> sample = [snapshot = m_peers.snapshot, projects, watchFolders, cores,
                                                   at = m_peers.now(), stop = m_stop.get_token()] {
        return snapshot(projects, watchFolders, cores, at, stop);
    };
    QPointer self(this);
    LoadWatch::Snapshot taken = co_await runOnIoPool(std::move(sample));
    if (self) {
        m_snapshot = taken;
        Q_EMIT loadChanged();
    }
    co_return taken;
}

QCoro::Task<bool> LoadStore::stopGroup(LoadWatch::Group group)
{
    std::function<bool()> stopping = [stop = m_peers.stop, group, token = m_stop.get_token()] {
        return stop(group, token);
    };
    QPointer self(this);
    const bool stopped = co_await runOnIoPool(std::move(stopping));
    WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                         QStringLiteral("Load: stopping ") + group.name
                             + (stopped ? QStringLiteral(" worked") : QStringLiteral(" failed")));
    // Measured again after a failed stop too, since some of the processes may have ended.
    if (self) {
        QCoro::Task<LoadWatch::Snapshot> measuring = takeLoadSnapshot();
        co_await measuring;
    }
    co_return stopped;
}

QCoro::Task<std::optional<QString>> LoadStore::sampleLoad(bool forceHint)
{
    QPointer self(this);
    const LoadWatch::Snapshot taken = co_await takeLoadSnapshot();
    if (!self)
        co_return std::nullopt;
    const QDateTime now = m_peers.now();
    if (!forceHint) {
        // One sample below the threshold starts the count over: busy, busy, calm, busy leaves 1.
        // While the load lasts the count keeps growing past `needed`, so a further hint goes out
        // once the spacing has passed.
        m_streak.count = taken.cpuShare >= m_streak.threshold ? m_streak.count + 1 : 0;
        // takeLoadSnapshot has signalled already, but with the old streak.
        Q_EMIT loadChanged();
        if (m_streak.count < m_streak.needed)
            co_return std::nullopt;
        if (m_lastCPUHint && m_lastCPUHint->secsTo(now) < hintSpacingSeconds)
            co_return std::nullopt;
    }
    // With no group to name there is no hint, and the half hour does not start.
    if (taken.byCPU.empty())
        co_return std::nullopt;
    // Set before the sending is awaited, so that a sample taken meanwhile finds the spacing in
    // force. A forced hint sets it too and so holds back the next regular one.
    m_lastCPUHint = now;
    const auto [title, body] = LoadWatch::cpuMessage(taken);
    const QString shownTitle = PlatformText::shown(title);
    QCoro::Task<> sending = sendHint(shownTitle, body);
    co_await sending;
    co_return shownTitle + u'\n' + body;
}

QCoro::Task<> LoadStore::memoryPressureRose(bool critical)
{
    const QDateTime now = m_peers.now();
    if (!m_store.state().config.loadHintsEnabled
        || (m_lastMemoryHint && m_lastMemoryHint->secsTo(now) < hintSpacingSeconds))
        co_return;
    // Claimed before the measurement, which takes a while: a second rise during it must not send a
    // second hint.
    m_lastMemoryHint = now;
    QPointer self(this);
    QCoro::Task<LoadWatch::Snapshot> sampling = takeLoadSnapshot();
    const LoadWatch::Snapshot taken = co_await sampling;
    if (!self)
        co_return;
    const auto [title, body] = LoadWatch::memoryMessage(taken, critical);
    QCoro::Task<> sending = sendHint(PlatformText::shown(title), body);
    co_await sending;
}

QCoro::Task<> LoadStore::sendHint(QString title, QString body)
{
    const QString line = QStringLiteral("Load notice: ") + title + QStringLiteral(" — ")
        + QString(body).replace(u'\n', QStringLiteral(" · "));
    // Without a way to post, the notice still reaches the log.
    if (!m_peers.notify) {
        WibbeltLogger::write(lcHygiene(), QtInfoMsg,
                             QStringLiteral("Load notice: no notification (no notification centre yet)"));
        WibbeltLogger::write(lcHygiene(), QtInfoMsg, line);
        co_return;
    }
    QPointer self(this);
    QCoro::Task<> posting = m_peers.notify(title, body);
    co_await posting;
    if (self)
        WibbeltLogger::write(lcHygiene(), QtInfoMsg, line);
}

bool LoadStore::loadIsHigh(bool memoryShort) const
{
    if (!m_store.state().config.loadHintsEnabled || !m_snapshot)
        return false;
    // Short memory is enough by itself, though not before the first snapshot.
    return m_streak.count >= m_streak.needed || memoryShort;
}

bool LoadStore::cpuIsHigh() const
{
    return m_snapshot && CpuLoad::isHigh(m_snapshot->cpuShare);
}

} // namespace tavrin
