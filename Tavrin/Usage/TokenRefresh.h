#pragma once

// The store's token refresh: reads what Claude Code appended to its transcripts into today's
// summary, then starts the update of the day-by-day history, both on the I/O pool. Each runs
// once at a time: a call while one runs returns at once, as the running one will publish the
// newer state. The history update, minutes long the first time, is not waited for, so the
// summary goes on being refreshed meanwhile.

#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "Tavrin/Usage/TranscriptReader.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace tavrin {

class UsageStore;

class TokenRefresh final {
public:
    // Brings the builder's history up to date; blocking, run on the I/O pool.
    using HistoryUpdate =
        std::function<ClaudeTokenHistory::Rollup(ClaudeTokenHistory::Builder&, const QDateTime&, const QTimeZone&)>;

    // Both read `transcriptsRoot`; the history lives in `historyFile`. `update` defaults to
    // ClaudeTokenHistory::Builder::update.
    TokenRefresh(const QString& transcriptsRoot, const QString& historyFile, HistoryUpdate update = {});

    // Publishes claudeTokens, then starts the history update.
    QCoro::Task<> refresh(QPointer<UsageStore> store, QDateTime now);
    // Starts the history update unless one runs, and returns at once; it publishes
    // claudeTokenHistory and holds claudeHistoryBuilding while it runs.
    void refreshHistory(QPointer<UsageStore> store, QDateTime now);

    // Writes what the history read since its last save, unless an update runs; returns at once.
    void saveHistory() { m_builder->saveUnlessBusy(); }

    // The log line of a history update that took `elapsedMs`: only slow ones are logged.
    static std::optional<QString> slowHistoryLine(qsizetype days, qint64 elapsedMs);

private:
    Q_DISABLE_COPY_MOVE(TokenRefresh)

    QCoro::Task<> updateHistory(QPointer<UsageStore> store, QDateTime now);

    // Shared with the jobs on the pool, which may outlast the store.
    std::shared_ptr<ClaudeUsage::Reader> m_reader;
    std::shared_ptr<ClaudeTokenHistory::Builder> m_builder;
    HistoryUpdate m_update;
    bool m_reading = false;
    bool m_building = false;
};

} // namespace tavrin
