/*
 * Supplies the kit's tests with controlled time, captured log messages, collected reports and
 * ready-made errors. The recorder works through state at file scope, because Qt's message handler
 * is a plain function and cannot carry an object; a mutex guards that state, as messages may come
 * from any thread. The forwarder locks its list for the same reason.
 */
#include "tests/HarniskRunApp/KitTestSupport.h"

#include "HarniskRunApp/ErrorBucket.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/KitFiles.h"
#include "tests/support/HarniskRunAppTestAccess.h"

#include <QDir>
#include <QTimeZone>
#include <QUuid>

namespace tavrin::test {

namespace {

std::mutex recorderMutex;
// Set while a recorder lives. There is one slot and one list, so at most one recorder may exist at
// a time.
KitLogRecorder* currentRecorder = nullptr;
QList<LoggedMessage> recorded;

} // namespace

ManualClock::ManualClock() : m_now(std::make_shared<QDateTime>(QDate(2026, 1, 31), QTime(9, 5), QTimeZone::utc()))
{
}

runapp::Clock ManualClock::clock() const
{
    // Captures the shared pointer and not the time, so a clock handed out earlier follows later
    // calls to advance() and stays valid after the ManualClock is gone.
    return [now = m_now] { return *now; };
}

// Time moves in whole milliseconds and the rest is cut off: 0.1 moves it by 100 ms, 0.0004 not at
// all.
void ManualClock::advance(double seconds)
{
    *m_now = m_now->addMSecs(qint64(seconds * 1000));
}

KitLogRecorder::KitLogRecorder()
{
    const std::lock_guard lock(recorderMutex);
    recorded.clear();
    currentRecorder = this;
    // Installed last, when the list is empty and the recorder is set, so the first message is
    // already kept.
    m_previous = qInstallMessageHandler(&KitLogRecorder::handle);
}

KitLogRecorder::~KitLogRecorder()
{
    // The old handler returns first. A message already on its way through handle() then finds
    // either this recorder or none, and the lock keeps the list whole.
    qInstallMessageHandler(m_previous);
    const std::lock_guard lock(recorderMutex);
    currentRecorder = nullptr;
}

QList<LoggedMessage> KitLogRecorder::messages() const
{
    const std::lock_guard lock(recorderMutex);
    return recorded;
}

QStringList KitLogRecorder::texts() const
{
    QStringList texts;
    for (const LoggedMessage& message : messages())
        texts << message.text;
    return texts;
}

void KitLogRecorder::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Messages of other categories end here: they are neither kept nor passed to the previous
    // handler.
    if (qstrcmp(context.category, "tavrin.runapp") != 0)
        return;
    const std::lock_guard lock(recorderMutex);
    if (currentRecorder)
        recorded.append({type, text});
}

void RecordingForwarder::forward(const runapp::BugReport& report)
{
    const std::lock_guard lock(m_mutex);
    m_reports.push_back(report);
}

std::vector<runapp::BugReport> RecordingForwarder::reports() const
{
    // Returns a copy made under the lock, so a test can look at it while more reports arrive.
    const std::lock_guard lock(m_mutex);
    return m_reports;
}

runapp::HarniskRunAppConfig kitConfig()
{
    runapp::HarniskRunAppConfig config;
    config.deduplicationWindow = 2.0;
    config.maxLoggedErrors = 50;
    config.burstThreshold = 5;
    return config;
}

runapp::HarniskRunAppConfig forwardingConfig(std::shared_ptr<RecordingForwarder> forwarder)
{
    runapp::HarniskRunAppConfig config = kitConfig();
    config.bugReportingEnabled = true;
    config.bugReportForwarder = std::move(forwarder);
    return config;
}

void clearKitFolder()
{
    QDir(runapp::kitfiles::folder()).removeRecursively();
}

void startWithoutKit()
{
    // The kit goes before its folder, so that its logger is not still using the files being
    // removed.
    runapp::HarniskRunAppTestAccess::reset();
    clearKitFolder();
}

runapp::ReportedError writeError(const QString& message)
{
    return {QStringLiteral("WriteError"), message};
}

runapp::ErrorEntry writeErrorEntry(const QString& message, qint64 count, const QString& stack, const QDateTime& seen)
{
    // The hash comes from type, message and stack, so entries that differ only in count share it,
    // while the id is new on each call.
    const runapp::ReportedError error = writeError(message);
    return runapp::ErrorEntry{QUuid::createUuid(),
                              runapp::ErrorBucket::computeHash(error.type, message, stack),
                              message,
                              error.type,
                              stack,
                              runapp::ErrorSource::manual,
                              std::nullopt,
                              seen,
                              seen,
                              count};
}

} // namespace tavrin::test
