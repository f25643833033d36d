#pragma once

// The store's token refresh: reads what Claude Code appended to its transcripts into today's
// summary and the day-by-day history, on the I/O pool, and publishes both. One refresh at a
// time: a call while one runs returns at once, as the running one will publish the newer state.

#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "Tavrin/Usage/TranscriptReader.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <memory>

namespace tavrin {

class WibbeltStore;

class TokenRefresh final {
public:
    // Both read `transcriptsRoot`; the history lives in `historyFile`.
    TokenRefresh(const QString& transcriptsRoot, const QString& historyFile);

    QCoro::Task<> refresh(QPointer<WibbeltStore> store, QDateTime now);

private:
    Q_DISABLE_COPY_MOVE(TokenRefresh)

    // Shared with the jobs on the pool, which may outlast the store.
    std::shared_ptr<ClaudeUsage::Reader> m_reader;
    std::shared_ptr<ClaudeTokenHistory::Builder> m_builder;
    bool m_running = false;
};

} // namespace tavrin
