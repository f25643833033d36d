#include "HarniskRunApp/ErrorObserver.h"

#include "HarniskRunApp/DebugEvent.h"
#include "HarniskRunApp/DebugJson.h"
#include "HarniskRunApp/DebugServer.h"
#include "HarniskRunApp/HarniskRunApp.h"

#include <QMetaObject>

namespace tavrin::runapp {

namespace {

template <typename T, typename Signal>
void update(ErrorObserver* observer, T& field, T value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT(observer->*changed)();
}

} // namespace

ErrorObserver::ErrorObserver(std::shared_ptr<ErrorBucket> bucket, QObject* parent)
    : QObject(parent)
    , m_bucket(std::move(bucket))
{
}

void ErrorObserver::refresh()
{
    ErrorBucket::Snapshot snapshot = m_bucket->snapshot();
    // Entries compare by id: a list whose entries only counted up stays "unchanged", but the
    // new counts are stored all the same.
    const bool sameEntries = m_errors == snapshot.sortedEntries;
    m_errors = std::move(snapshot.sortedEntries);
    if (!sameEntries)
        Q_EMIT errorsChanged();
    update(this, m_totalErrorCount, snapshot.totalCount, &ErrorObserver::totalErrorCountChanged);
    update(this, m_uniqueErrorCount, snapshot.uniqueCount, &ErrorObserver::uniqueErrorCountChanged);
    update(this, m_hasErrors, snapshot.uniqueCount != 0, &ErrorObserver::hasErrorsChanged);
    setPaused(snapshot.paused);
}

void ErrorObserver::clearErrors()
{
    m_bucket->clear();
    refresh();
}

void ErrorObserver::pause()
{
    m_bucket->pause();
    setPaused(true);
}

void ErrorObserver::resume()
{
    m_bucket->resume();
    setPaused(false);
}

void ErrorObserver::onErrorAdded()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first: an error recorded during the refresh schedules another one.
            m_refreshScheduled = false;
            refresh();
            announceNewest();
        },
        Qt::QueuedConnection);
}

void ErrorObserver::setPaused(bool paused)
{
    update(this, m_isPaused, paused, &ErrorObserver::pausedChanged);
}

void ErrorObserver::announceNewest() const
{
    if (m_errors.empty())
        return;
    HarniskRunApp* kit = HarniskRunApp::shared();
    DebugServer* server = kit ? kit->debugServer() : nullptr;
    if (!server || server->clientRegistry().isEmpty())
        return;
    server->clientRegistry().broadcast(
        DebugJson::encode(DebugEvent{QStringLiteral("error_added"), m_errors.back()}.toJson()));
}

} // namespace tavrin::runapp
