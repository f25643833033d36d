#pragma once

// Turns recorded errors and recovered crashes into bug reports and delivers each to the sinks
// the configuration names: the host's forwarder, a chat notice through a Telegram bot (first
// occurrences and recovered crashes only), and an HTTP endpoint fed from a queue file that
// survives restarts, with retries backing off from 5 s to 30 min. What a report says passes
// the secret mask (common/SecretMask.h) before any sink sees it. Without an endpoint, reports
// go straight to the in-memory recent list; with one, after their upload.
//
// One mutex guards the state and is never held across a network call or a file write; the
// blocking operations (capture, captureRecoveredCrash, flushNow) run on worker threads, never
// on the GUI thread. One upload runs at a time. Secrets (API key, bot token) are never logged.

#include "HarniskRunApp/BugReport.h"
#include "HarniskRunApp/BugReportQueueItem.h"
#include "HarniskRunApp/BugReportRuntimeStatus.h"
#include "HarniskRunApp/ErrorEntry.h"
#include "HarniskRunApp/HarniskRunAppConfig.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin::runapp {

class BugReportService final : public std::enable_shared_from_this<BugReportService> {
public:
    static constexpr qsizetype maxRecentReports = 150;
    static constexpr qsizetype maxStackTraceCharacters = 12000;
    static constexpr qsizetype maxTelegramMessageCharacters = 3600;
    static constexpr std::chrono::milliseconds startDelay{800};

    // Loads the queue file at `queueFilePath` (absent: the queue lives in memory only). A file
    // that does not read yields an empty queue and is copied aside before it is next replaced;
    // items that do not decode are dropped one by one.
    static std::shared_ptr<BugReportService> create(HarniskRunAppConfig config, std::optional<QString> queueFilePath);
    ~BugReportService();
    BugReportService(const BugReportService&) = delete;
    BugReportService& operator=(const BugReportService&) = delete;

    // Uploads what the loaded queue holds 0.8 s from now, when there is an endpoint.
    void start();
    // Builds the entry's report (stack trace cut to 12,000 characters) and delivers it; returns
    // once it is forwarded, announced and queued and drained as far as possible.
    void capture(const ErrorEntry& entry);
    // The same for a crash record of the previous run, always announced, stack trace whole.
    void captureRecoveredCrash(const QString& header, const QString& stackTrace);
    // Uploads the queue now, due or not, until the first failure; true when it is empty then.
    bool flushNow();

    BugReportRuntimeStatus status() const;
    std::vector<BugReport> recent() const;
    std::vector<BugReportQueueItem> pending() const;

    // The chat notice of one report, at most 3,600 characters, its message line at most 220.
    static QString makeTelegramMessage(const BugReport& report);
    // The wait after the n-th failed attempt of one item: 5 s doubling, at most 1,800 s.
    static std::chrono::seconds retryDelay(int attempts);

private:
    class Timer;
    struct Upload {
        bool succeeded = false;
        QString error;
    };

    BugReportService(HarniskRunAppConfig config, std::optional<QString> queueFilePath);

    void loadQueue();
    void deliver(const BugReport& report, bool announce);
    void sendTelegramNotificationIfConfigured(const BugReport& report) const;
    Upload uploadToEndpoint(const BugReport& report) const;
    QString redacted(QString text) const;

    void drainIfNeeded(bool force);
    // Settles the upload of `report` in the queue; true when the drain goes on.
    bool settleUpload(const BugReport& report, const Upload& upload);
    void scheduleDrainLocked(std::chrono::milliseconds delay);
    void timerFired(const std::shared_ptr<Timer>& timer);
    void upsertPendingLocked(const BugReport& report);
    void appendRecentLocked(const BugReport& report);
    void persistQueue();

    const HarniskRunAppConfig m_config;
    const std::optional<QString> m_queueFilePath;

    mutable std::mutex m_mutex;
    std::vector<BugReportQueueItem> m_pending;
    std::deque<BugReport> m_recent;
    bool m_isDraining = false;
    std::shared_ptr<Timer> m_timer;
    std::optional<QDateTime> m_lastAttemptAt;
    std::optional<QDateTime> m_lastSuccessAt;
    std::optional<QString> m_lastError;
    bool m_queueFileUnread = false; // the file on disk did not read: copy it aside before replacing it

    // Orders the queue file's writes: each writes the queue as it stood when the write began.
    std::mutex m_fileMutex;
};

} // namespace tavrin::runapp
