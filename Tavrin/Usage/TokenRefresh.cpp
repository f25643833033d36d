/*
 * Runs the two token jobs on the I/O pool and publishes their results in the store. refresh()
 * waits for the transcript reader, sets the summary and then starts the history update without
 * waiting for it. The flags m_reading and m_building keep each job single, and a guard object
 * clears each of them. The store owns this object, so after each wait the store pointer must be
 * tested before any member is touched.
 */
#include "Tavrin/Usage/TokenRefresh.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/TokenSummary.h"
#include "Tavrin/Usage/UsageLog.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

namespace tavrin {

namespace {

// A folder's name: the first cached folder at that path by its display name, else the folder's
// own name.
std::function<QString(const QString&)> projectNamer(const std::vector<FolderCache>& folders)
{
    QHash<QString, QString> names;
    for (const FolderCache& folder : folders) {
        if (!names.contains(folder.path))
            names.insert(folder.path, folder.displayName);
    }
    // The table is captured by value, so the returned function does not depend on `names` living
    // on.
    return [names](const QString& folder) { return names.value(folder, QFileInfo(folder).fileName()); };
}

// A history update this long or longer is worth a line in the log.
constexpr qint64 slowHistoryMs = 6000;

} // namespace

TokenRefresh::TokenRefresh(const QString& transcriptsRoot, const QString& historyFile, HistoryUpdate update)
    : m_reader(std::make_shared<ClaudeUsage::Reader>(transcriptsRoot)),
      m_builder(std::make_shared<ClaudeTokenHistory::Builder>(transcriptsRoot, historyFile)),
      m_update(update ? std::move(update)
                      : HistoryUpdate([](ClaudeTokenHistory::Builder& builder, const QDateTime& now,
                                         const QTimeZone& zone) { return builder.update(now, zone); }))
{
}

QCoro::Task<> TokenRefresh::refresh(QPointer<UsageStore> store, QDateTime now)
{
    if (m_reading || !store)
        co_return;
    m_reading = true;
    // Cleared however the read ends (the reader may throw), while the store, which owns this
    // object, is there.
    struct Reading {
        QPointer<UsageStore>& store;
        bool& reading;
        ~Reading()
        {
            // `reading` refers to a member of the refresh object, which goes with the store, so
            // the store is tested before the write.
            if (store)
                reading = false;
        }
    };
    const QTimeZone zone = QTimeZone::systemTimeZone();
    std::vector<ClaudeUsage::Entry> entries;
    {
        // The block ends the guard as soon as the read is over, before anything is published.
        // `entries` is declared outside so that it outlives the block.
        const Reading reading{store, m_reading};
        // The job captures the shared reader and not `this`, which may be gone while the job still
        // runs.
        auto read = [reader = m_reader, now, zone] { return reader->read(now, zone); };
        entries = co_await runOnIoPool(std::move(read));
    }
    if (!store)
        co_return;
    store->set(
        &UsageState::claudeTokens,
        std::optional(ClaudeUsage::summarize(entries, now, projectNamer(store->store().state().cachedFolders), zone)));
    // Not reached when the reader throws: the exception leaves the coroutine first.
    refreshHistory(store, now);
}

void TokenRefresh::refreshHistory(QPointer<UsageStore> store, QDateTime now)
{
    if (m_building || !store)
        return;
    m_building = true;
    store->set(&UsageState::claudeHistoryBuilding, true);
    updateHistory(std::move(store), std::move(now)); // runs on by itself
}

QCoro::Task<> TokenRefresh::updateHistory(QPointer<UsageStore> store, QDateTime now)
{
    // Cleared however the update ends (the builder may throw), while the store is there.
    struct Building {
        QPointer<UsageStore>& store;
        bool& building;
        ~Building()
        {
            // Runs when the coroutine body ends, so after a successful update the new history is
            // already published when claudeHistoryBuilding turns false.
            if (!store)
                return;
            building = false;
            store->set(&UsageState::claudeHistoryBuilding, false);
        }
    } const building{store, m_building};
    QElapsedTimer took;
    took.start();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    auto update = [builder = m_builder, run = m_update, now, zone] { return run(*builder, now, zone); };
    ClaudeTokenHistory::Rollup history = co_await runOnIoPool(std::move(update));
    if (!store)
        co_return;
    // Taken before the history is moved into the store; the log line needs it afterwards.
    const auto days = qsizetype(history.days.size());
    store->set(&UsageState::claudeTokenHistory, std::optional(std::move(history)));
    if (const std::optional<QString> line = slowHistoryLine(days, took.elapsed()))
        WibbeltLogger::write(lcUsage(), QtInfoMsg, *line);
}

std::optional<QString> TokenRefresh::slowHistoryLine(qsizetype days, qint64 elapsedMs)
{
    if (elapsedMs < slowHistoryMs)
        return std::nullopt;
    // Whole seconds, rounded down: 5999 ms gives no line, 6000 ms gives "6 s" and 7900 ms gives "7
    // s".
    return QStringLiteral("Claude token history: %1 days read in %2 s").arg(days).arg(elapsedMs / 1000);
}

} // namespace tavrin
