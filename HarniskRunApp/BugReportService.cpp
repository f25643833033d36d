/*
 * Carries a captured report through masking, forwarding and the optional chat notice, then into
 * the pending queue or, without an endpoint, straight into the recent list. Queued reports are
 * written to disk before drainIfNeeded() uploads them one after another; settleUpload() then
 * removes the item or sets its next attempt. A single timer wakes the drain for items that are not
 * yet due. Methods ending in "Locked" expect the caller to hold m_mutex, whereas persistQueue()
 * and drainIfNeeded() take it themselves and must be called without it.
 */
#include "HarniskRunApp/BugReportService.h"

#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "HarniskRunApp/BugReportModelFactory.h"
#include "HarniskRunApp/RunAppLog.h"
#include "common/AtomicFile.h"
#include "common/BlockingHttp.h"
#include "common/Dates.h"
#include "common/GuardedWriteError.h"
#include "common/Json.h"
#include "common/RunOnIoPool.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/Utf8.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkRequest>

#include <algorithm>
#include <condition_variable>
#include <stop_token>

namespace tavrin::runapp {

namespace {

using namespace std::chrono_literals;

constexpr auto uploadTimeout = 10s;
constexpr auto telegramTimeout = 8s;
// Only the status of either answer counts, and an error's first words.
constexpr qint64 answerCap = 64 * 1024;

// Counts and cuts by grapheme, so a letter and its combining marks are never split.
QString cutTo(const QString& text, qsizetype limit)
{
    return text::graphemeCount(text) > limit ? text::graphemePrefix(text, limit) : text;
}

// A due time in the past gives 0 and not a negative wait: 3 s overdue yields 0 ms, 5 s ahead
// yields 5000 ms.
std::chrono::milliseconds untilDue(const QDateTime& now, const QDateTime& due)
{
    return std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(due)));
}

} // namespace

// One wake-up of the drain: sleeps on a worker until its time, unless cancelled first.
class BugReportService::Timer final {
public:
    explicit Timer(std::chrono::steady_clock::time_point due) : m_due(due) {}

    std::chrono::steady_clock::time_point due() const { return m_due; }
    // False when cancelled before the time came.
    bool sleep()
    {
        std::unique_lock lock(m_mutex);
        // The predicate is constantly false, so a spurious wake-up goes back to sleep and only the
        // due time or a stop request ends the wait. A due time already past returns at once.
        m_wake.wait_until(lock, m_stop.get_token(), m_due, [] { return false; });
        return !m_stop.stop_requested();
    }
    void cancel() { m_stop.request_stop(); }

private:
    const std::chrono::steady_clock::time_point m_due;
    // Guards no data; the condition variable needs a lock to wait on.
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::stop_source m_stop;
};

std::shared_ptr<BugReportService> BugReportService::create(HarniskRunAppConfig config,
                                                           std::optional<QString> queueFilePath)
{
    // The constructor is private, which rules out std::make_shared. Shared ownership is required
    // because the timer tasks reach the service through weak_from_this().
    return std::shared_ptr<BugReportService>(new BugReportService(std::move(config), std::move(queueFilePath)));
}

BugReportService::BugReportService(HarniskRunAppConfig config, std::optional<QString> queueFilePath)
    : m_config(std::move(config)), m_queueFilePath(std::move(queueFilePath))
{
    // Runs without a lock, since no other thread can know the object yet. Nothing may be scheduled
    // from here: weak_from_this() is still empty during construction, which is why start() is a
    // separate step.
    loadQueue();
}

BugReportService::~BugReportService()
{
    // Wakes the sleeping worker at once instead of leaving it occupied until the due time. The
    // task holds the timer itself, so the timer outlives this object.
    if (m_timer)
        m_timer->cancel();
}

void BugReportService::start()
{
    if (!m_config.bugReportEndpoint)
        return;
    const std::lock_guard lock(m_mutex);
    scheduleDrainLocked(startDelay);
}

void BugReportService::capture(const ErrorEntry& entry)
{
    if (!m_config.bugReportingEnabled)
        return;
    BugReport report = BugReportModelFactory::build(entry, m_config.bugReportEnvironment);
    report.error.stackTrace = cutTo(report.error.stackTrace, maxStackTraceCharacters);
    // Only the chat notice depends on the count: an entry with count 2 is still forwarded and
    // queued, but not announced.
    deliver(report, entry.count <= 1);
}

void BugReportService::captureRecoveredCrash(const QString& header, const QString& stackTrace)
{
    if (!m_config.bugReportingEnabled)
        return;
    deliver(BugReportModelFactory::recoveredCrash(header, stackTrace, m_config.bugReportEnvironment), true);
}

bool BugReportService::flushNow()
{
    // If another thread is already draining, this call only schedules a further drain and returns,
    // so the result below can be false while uploads are still succeeding.
    drainIfNeeded(true);
    const std::lock_guard lock(m_mutex);
    return m_pending.empty();
}

BugReportRuntimeStatus BugReportService::status() const
{
    // One lock covers the whole snapshot, so the counts and times belong to the same moment.
    const std::lock_guard lock(m_mutex);
    return BugReportRuntimeStatus{m_config.bugReportingEnabled,
                                  m_config.bugReportEndpoint.has_value(),
                                  m_config.hasTelegram(),
                                  qint64(m_pending.size()),
                                  qint64(m_recent.size()),
                                  m_lastAttemptAt,
                                  m_lastSuccessAt,
                                  m_lastError};
}

std::vector<BugReport> BugReportService::recent() const
{
    const std::lock_guard lock(m_mutex);
    return {m_recent.begin(), m_recent.end()};
}

std::vector<BugReportQueueItem> BugReportService::pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending;
}

QString BugReportService::makeTelegramMessage(const BugReport& report)
{
    // Line feeds become spaces so that the message stays on its own line of the notice.
    const QString message = shortened(QString(report.error.message).replace(QLatin1Char('\n'), QLatin1Char(' ')), 220);
    QString text = QStringLiteral("HarniskRunApp Crash Alert\nApp: ") + report.app.appName
        + QStringLiteral("\nBundle: ") + report.app.bundleIdentifier + QStringLiteral("\nVersion: ")
        + report.app.version + QStringLiteral(" (") + report.app.build + QStringLiteral(") [") + report.app.environment
        + QStringLiteral("]\nError: ") + report.error.type + QStringLiteral("\nMessage: ") + message
        + QStringLiteral("\nHash: ") + report.error.hash + QStringLiteral("\nCount: ")
        + QString::number(report.error.count);
    if (report.error.recoveredFromPreviousSession)
        text += QStringLiteral("\nRecovered: true");
    return shortened(text, maxTelegramMessageCharacters);
}

std::chrono::seconds BugReportService::retryDelay(int attempts)
{
    // Returns before the shift, because the attempt count can come from the queue file and a large
    // one would shift out of range. Attempts 1, 2 and 3 give 5, 10 and 20 s, attempt 9 gives 5 <<
    // 8 = 1280 s, and from 10 on it is 1800 s. Zero or less counts as the first attempt.
    if (attempts >= 10)
        return 1800s;
    return std::chrono::seconds(std::min<qint64>(5LL << std::max(0, attempts - 1), 1800));
}

void BugReportService::loadQueue()
{
    // A file that does not exist yet is the normal first run: the queue is empty and nothing is
    // marked as unread.
    if (!m_queueFilePath || !QFileInfo::exists(*m_queueFilePath))
        return;
    QJsonArray items;
    try {
        const auto bytes = files::readAll(*m_queueFilePath, files::cap::record, files::Links::refuse);
        // Thrown so that an unreadable file takes the same path as malformed JSON.
        if (!bytes)
            throw json::DecodeError(QStringLiteral("cannot be read"));
        items = json::ObjectReader(json::parseObject(*bytes)).required<QJsonArray>(QStringLiteral("pending"));
    } catch (const json::DecodeError&) {
        m_queueFileUnread = true;
        qCWarning(lcRunApp).noquote()
            << QStringLiteral("bug report queue %1 does not read; starting empty").arg(*m_queueFilePath);
        return;
    }
    // One item that does not decode costs only itself.
    for (const QJsonValue& item : items) {
        try {
            m_pending.push_back(BugReportQueueItem::fromJson(item));
        } catch (const json::DecodeError&) {
            // Even one dropped item sets the flag, so that the file still holding it is copied
            // aside before the next write.
            m_queueFileUnread = true;
        }
    }
    // The queue was empty before the loop, so the difference is the number dropped: 5 items in the
    // file and 3 decoded report "2 of 5".
    if (m_queueFileUnread)
        qCWarning(lcRunApp).noquote() << QStringLiteral("bug report queue %1: %2 of %3 items do not read, dropped")
                                             .arg(*m_queueFilePath)
                                             .arg(items.size() - qsizetype(m_pending.size()))
                                             .arg(items.size());
}

void BugReportService::deliver(const BugReport& captured, bool announce)
{
    // A report leaves the computer: a key or password an error or a trace names is masked.
    BugReport report = captured;
    // Masking comes before the first sink and works on a copy, so the forwarder, the notice, the
    // queue file and the recent list all get the masked text.
    report.error.message = secretMask::masked(report.error.message);
    report.error.stackTrace = secretMask::masked(report.error.stackTrace);
    if (report.error.diagnostics)
        report.error.diagnostics = secretMask::masked(*report.error.diagnostics);
    if (m_config.bugReportForwarder)
        m_config.bugReportForwarder->forward(report);
    if (announce)
        sendTelegramNotificationIfConfigured(report);
    if (!m_config.bugReportEndpoint) {
        const std::lock_guard lock(m_mutex);
        appendRecentLocked(report);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        upsertPendingLocked(report);
    }
    // Written before the upload starts, so a report survives on disk if the process ends during
    // the network call.
    persistQueue();
    drainIfNeeded(false);
}

void BugReportService::sendTelegramNotificationIfConfigured(const BugReport& report) const
{
    // The token and the chat ID are dereferenced below without a further check and rely on this
    // one.
    if (!m_config.hasTelegram())
        return;
    QString base = m_config.telegramApiBase.toString();
    // Strips all trailing slashes, so the path appended next begins with exactly one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/bot") + *m_config.telegramBotToken + QStringLiteral("/sendMessage"));
    if (!url.isValid())
        return;
    const QJsonObject body{{QStringLiteral("chat_id"), *m_config.telegramChatID},
                           {QStringLiteral("text"), makeTelegramMessage(report)},
                           {QStringLiteral("disable_notification"), m_config.telegramDisableNotification}};
    const std::optional<QByteArray> encoded = DebugJSON::encode(body);
    if (!encoded)
        return;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(int(std::chrono::milliseconds(telegramTimeout).count()));
    // The notice is a courtesy: neither a failure nor an error status is retried or recorded.
    try {
        BlockingHttp::exchange(request, *encoded, {telegramTimeout, answerCap}, {});
    } catch (const std::exception&) {
    }
}

BugReportService::Upload BugReportService::uploadToEndpoint(const BugReport& report) const
{
    // Built anew for each attempt: "sentAt" is the time of this attempt, while the report keeps
    // its own times. The endpoint is dereferenced further down, which drainIfNeeded() has checked.
    const QJsonObject envelope{{QStringLiteral("schema"), QStringLiteral("harnisk.runapp.bugreport.v1")},
                               {QStringLiteral("sentAt"), dates::toIso8601(dates::now())},
                               {QStringLiteral("report"), report.toJson()}};
    const std::optional<QByteArray> encoded = DebugJSON::encode(envelope);
    if (!encoded)
        return {false, QStringLiteral("The report holds a number that cannot be written as JSON.")};
    QNetworkRequest request(*m_config.bugReportEndpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    if (m_config.bugReportAPIKey && !m_config.bugReportAPIKey->isEmpty())
        request.setRawHeader(QByteArrayLiteral("X-Harnisk-Api-Key"), m_config.bugReportAPIKey->toUtf8());
    request.setTransferTimeout(int(std::chrono::milliseconds(uploadTimeout).count()));
    BlockingHttp::Answer answer;
    try {
        answer = BlockingHttp::exchange(request, *encoded, {uploadTimeout, answerCap}, {});
    } catch (const std::exception& error) {
        return {false, redacted(QString::fromUtf8(error.what()))};
    }
    // The status is looked at first, because Qt also reports answers such as 404 as network errors
    // and the generic text would hide the server's own. 204 counts as success; 302 or 500 becomes
    // a failure with up to 300 characters of the body.
    if (answer.status) {
        if (*answer.status >= 200 && *answer.status <= 299)
            return {true, {}};
        // A body that is not valid UTF-8 is left out, and the error then shows the status alone.
        const QString body = cutTo(utf8::decode(answer.body).value_or(QString()), 300);
        return {false, QStringLiteral("HTTP %1: %2").arg(*answer.status).arg(body)};
    }
    if (answer.timedOut)
        return {false, QStringLiteral("The request timed out.")};
    if (answer.error != QNetworkReply::NoError)
        return {false, redacted(answer.errorText)};
    return {false, QStringLiteral("Invalid response")};
}

// The transport's own texts may name the endpoint in full; keys and tokens never leave.
QString BugReportService::redacted(QString text) const
{
    const QString mark = QStringLiteral("[redacted]");
    if (m_config.bugReportEndpoint) {
        const QUrl& endpoint = *m_config.bugReportEndpoint;
        // The full address must be replaced first: once the password inside it was changed, the
        // text would no longer match.
        text.replace(endpoint.toString(), endpoint.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        if (!endpoint.password().isEmpty())
            text.replace(endpoint.password(), mark);
    }
    // Empty values are skipped because replacing an empty string would insert the mark around
    // every character.
    for (const auto& secret : {m_config.bugReportAPIKey, m_config.telegramBotToken})
        if (secret && !secret->isEmpty())
            text.replace(*secret, mark);
    return text;
}

void BugReportService::drainIfNeeded(bool force)
{
    if (!m_config.bugReportEndpoint)
        return;
    {
        const std::lock_guard lock(m_mutex);
        // An unforced caller can leave at once: the running drain looks at the queue again, under
        // this mutex, before it ends, and after a failure it schedules a wake-up. A forced caller
        // asks for a new drain right away, since the running one may be passing over items that
        // are not due.
        if (m_isDraining) {
            if (force)
                scheduleDrainLocked(0ms);
            return;
        }
        m_isDraining = true;
    }
    for (;;) {
        std::optional<BugReport> next;
        {
            const std::lock_guard lock(m_mutex);
            const QDateTime now = dates::now();
            // Forced, it takes the front item regardless of its due time; a success removes that
            // item or leaves its newer replacement there, so the loop runs until the queue is
            // empty or an upload fails.
            const auto item = force
                ? m_pending.begin()
                : std::find_if(m_pending.begin(), m_pending.end(),
                               [&now](const BugReportQueueItem& i) { return i.nextAttemptAt <= now; });
            if (item == m_pending.end()) {
                // Items remain but none is due, so the wake-up is set for the earliest of them.
                if (!m_pending.empty()) {
                    const auto earliest = std::min_element(
                        m_pending.begin(), m_pending.end(),
                        [](const BugReportQueueItem& a, const BugReportQueueItem& b) {
                            return a.nextAttemptAt < b.nextAttemptAt;
                        });
                    scheduleDrainLocked(untilDue(now, earliest->nextAttemptAt));
                }
                // Cleared under the same lock that found nothing to send, so an item added
                // afterwards finds no drain running and starts its own.
                m_isDraining = false;
                return;
            }
            // Copied, because the mutex is released during the upload and another thread may
            // replace the item or grow the vector meanwhile.
            next = item->report;
            m_lastAttemptAt = now;
        }
        if (!settleUpload(*next, uploadToEndpoint(*next)))
            return;
    }
}

bool BugReportService::settleUpload(const BugReport& report, const Upload& upload)
{
    {
        const std::lock_guard lock(m_mutex);
        const QDateTime now = dates::now();
        const auto item = std::find_if(m_pending.begin(), m_pending.end(),
                                       [&report](const BugReportQueueItem& i) { return i.standsFor(report); });
        // A newer report of the same error may have replaced this one while it was on its way:
        // it stays queued, due at once.
        const bool replaced = item == m_pending.end() || item->report.id != report.id;
        if (upload.succeeded) {
            // A replacement stays in the queue, although the report that was sent counts as
            // delivered and goes to the recent list.
            if (!replaced)
                m_pending.erase(item);
            m_lastSuccessAt = now;
            m_lastError.reset();
            appendRecentLocked(report);
        } else {
            QDateTime retryAt = now;
            if (item != m_pending.end()) {
                // A replacement inherits the failure count but keeps its due time, which was set
                // when it arrived. The third failure of an unreplaced item, for example, puts it
                // off by 20 s.
                item->attempts += 1;
                item->lastError = upload.error;
                if (!replaced)
                    item->nextAttemptAt = now.addSecs(retryDelay(item->attempts).count());
                retryAt = item->nextAttemptAt;
            }
            m_lastError = upload.error;
            // The first failure ends this drain, even if other items are due; they wait for this
            // wake-up, an earlier one or the next drain call.
            scheduleDrainLocked(untilDue(now, retryAt));
            m_isDraining = false;
        }
    }
    // Called after the lock is released, since persistQueue() takes m_mutex itself and the mutex
    // is not recursive.
    persistQueue();
    return upload.succeeded;
}

// One wake-up is kept, the earlier one: a later request is already covered by it, and an
// earlier one replaces it. (Waking a replaced timer to drain would let two timers replace each
// other without end while the queue holds items not yet due.)
void BugReportService::scheduleDrainLocked(std::chrono::milliseconds delay)
{
    // Due times in the queue are calendar times, which keep their meaning across a restart; the
    // timer runs on the steady clock, so a change of the system time does not shift a wait already
    // begun.
    const auto due = std::chrono::steady_clock::now() + delay;
    if (m_timer && m_timer->due() <= due)
        return;
    if (m_timer)
        m_timer->cancel();
    m_timer = std::make_shared<Timer>(due);
    // Only a weak reference is captured, so a wait of up to half an hour does not keep the service
    // alive.
    startOnIoPool([self = weak_from_this(), timer = m_timer] {
        if (!timer->sleep())
            return;
        if (const auto service = self.lock())
            service->timerFired(timer);
    });
}

void BugReportService::timerFired(const std::shared_ptr<Timer>& timer)
{
    {
        const std::lock_guard lock(m_mutex);
        // A timer can come due just as another replaces it; the comparison keeps it from clearing
        // its successor.
        if (m_timer == timer)
            m_timer.reset();
    }
    drainIfNeeded(false);
}

void BugReportService::upsertPendingLocked(const BugReport& report)
{
    const QDateTime now = dates::now();
    const auto item = std::find_if(m_pending.begin(), m_pending.end(),
                                   [&report](const BugReportQueueItem& i) { return i.standsFor(report); });
    if (item == m_pending.end()) {
        m_pending.push_back(BugReportQueueItem{report, 0, now, std::nullopt});
        return;
    }
    // The number of attempts is kept on purpose of the back-off: an item that failed 3 times is
    // due at once with its new report, but its next failure is the fourth and waits 40 s.
    item->report = report;
    item->nextAttemptAt = now;
    item->lastError.reset();
}

void BugReportService::appendRecentLocked(const BugReport& report)
{
    m_recent.push_back(report);
    // Drops from the front, so the 151st report pushes out the oldest one.
    while (qsizetype(m_recent.size()) > maxRecentReports)
        m_recent.pop_front();
}

void BugReportService::persistQueue()
{
    if (!m_queueFilePath)
        return;
    // Taken before m_mutex and held through the write, so an older snapshot cannot overwrite a
    // newer one. Taking the two in the opposite order elsewhere could deadlock.
    const std::lock_guard fileLock(m_fileMutex);
    std::optional<QByteArray> encoded;
    bool setAside = false;
    {
        const std::lock_guard lock(m_mutex);
        QJsonArray items;
        for (const BugReportQueueItem& item : m_pending)
            items.append(item.toJson());
        encoded = DebugJSON::encode(QJsonObject{{QStringLiteral("pending"), items}});
        // If the unread file has since disappeared there is nothing to copy aside, and a plain
        // write is enough.
        setAside = m_queueFileUnread && QFileInfo::exists(*m_queueFilePath);
    }
    // A queue that cannot be written keeps the file as it is; the next change tries again.
    if (!encoded)
        return;
    const QByteArray& data = *encoded;
    bool written = false;
    if (setAside) {
        try {
            written = files::replaceUnreadable(*m_queueFilePath, data, files::ownerOnly).ok();
        } catch (const GuardedWriteError&) {
            // Logged by the helper; the file stays as it is until a copy can be kept.
        }
    } else if (const auto result = files::writeAtomically(*m_queueFilePath, data, files::ownerOnly); !result) {
        qCWarning(lcRunApp).noquote() << QStringLiteral("bug report queue not written: %1").arg(result.error());
    } else {
        written = true;
    }
    // The flag falls only after a successful write; until then the next attempt again tries to
    // keep a copy.
    if (written) {
        const std::lock_guard lock(m_mutex);
        m_queueFileUnread = false;
    }
}

} // namespace tavrin::runapp
