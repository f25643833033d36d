#include "HarniskRunApp/ErrorObserver.h"

#include "HarniskRunApp/Bridge/DebugEvent.h"
#include "HarniskRunApp/Bridge/DebugJSON.h"
#include "HarniskRunApp/Bridge/DebugServer.h"
#include "HarniskRunApp/HarniskRunApp.h"

#include <QMetaObject>

namespace tavrin::runapp {

namespace {

// Stores `value`; true when that changed the field.
template <typename T>
bool store(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

ErrorObserver::ErrorObserver(std::shared_ptr<ErrorBucket> bucket, QObject* parent)
    : QObject(parent), m_bucket(std::move(bucket))
{
}

void ErrorObserver::refresh()
{
    ErrorBucket::Snapshot snapshot = m_bucket->snapshot();
    // Entries compare by id: a list whose entries only counted up stays "unchanged", but the
    // new counts are stored all the same.
    const bool listChanged = !(m_errors == snapshot.sortedEntries);
    m_errors = std::move(snapshot.sortedEntries);
    const bool totalChanged = store(m_totalErrorCount, snapshot.totalCount);
    const bool uniqueChanged = store(m_uniqueErrorCount, snapshot.uniqueCount);
    const bool hasChanged = store(m_hasErrors, snapshot.uniqueCount != 0);
    const bool pauseChanged = store(m_isPaused, snapshot.paused);
    // Every field is stored before anyone hears of it: a listener that pauses or clears the
    // bucket in its slot is not overwritten by the rest of this refresh.
    if (listChanged)
        Q_EMIT errorsChanged();
    if (totalChanged)
        Q_EMIT totalErrorCountChanged();
    if (uniqueChanged)
        Q_EMIT uniqueErrorCountChanged();
    if (hasChanged)
        Q_EMIT hasErrorsChanged();
    if (pauseChanged)
        Q_EMIT pausedChanged();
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
    if (store(m_isPaused, paused))
        Q_EMIT pausedChanged();
}

void ErrorObserver::announceNewest() const
{
    if (m_errors.empty())
        return;
    HarniskRunApp* kit = HarniskRunApp::shared();
    DebugServer* server = kit ? kit->debugServer() : nullptr;
    if (!server || server->clientRegistry().clients.isEmpty())
        return;
    // An event that cannot be written is dropped.
    if (const std::optional<QByteArray> event = DebugJSON::encode(
            DebugEvent{QStringLiteral("error_added"), m_errors.back().toJson()}.toJson()))
        server->clientRegistry().broadcast(*event);
}

} // namespace tavrin::runapp
