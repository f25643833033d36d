/*
 * Measures swap, left-behind browsers, the Trash and the snapshots on the I/O pool and keeps the
 * latest results in members. Each coroutine copies what its pool job needs, awaits the job, and
 * touches members again only once its QPointer shows that the object still exists. It then stores
 * the result and emits changed().
 */
#include "Tavrin/Disk/AdviceExtras.h"

#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/Disk/DiskLog.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <tuple>

namespace tavrin {

AdviceExtras::AdviceExtras(WibbeltStore& store, Clock now, QObject* parent)
    : QObject(parent), m_store(store), m_now(std::move(now))
{
}

QCoro::Task<> AdviceExtras::refresh()
{
    QPointer self(this);
    const QDateTime at = m_now();
    auto read = [at, trash = TrashFolder::forHome(locations::homeDir())] {
        return std::tuple(StorageAdvice::swapBytes(), StorageAdvice::leftBehind(StorageAdvice::psTable(), at),
                          trash.bytes(), LocalSnapshots::read());
    };
    auto [swap, browsers, trashBytes, snapshots] = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    // Compared before storing, so a reading equal to the last one emits nothing, and several
    // differences share one signal.
    if (swap != m_swapBytes || browsers != m_browsers || trashBytes != m_trashBytes || snapshots != m_localSnapshots) {
        m_swapBytes = swap;
        m_browsers = std::move(browsers);
        m_trashBytes = trashBytes;
        m_localSnapshots = std::move(snapshots);
        Q_EMIT changed();
    }
}

// The list is taken by value: the coroutine owns it, so the loop stays valid across each await
// even if m_browsers is replaced meanwhile.
QCoro::Task<> AdviceExtras::stopBrowsers(std::vector<StorageAdvice::Browser> browsers)
{
    QPointer self(this);
    int failures = 0;
    for (const StorageAdvice::Browser& browser : browsers) {
        const QString key = QStringLiteral("browser-") + QString::number(browser.pid);
        // Browsers are stopped one after another, so a key such as "browser-812" stays in the set
        // only while its own stop runs. Its removal is announced by the next round's changed() or
        // the final one.
        m_stopping.insert(key);
        Q_EMIT changed();
        auto job = [browser] { return StorageAdvice::stop(browser); };
        const bool stopped = co_await runOnIoPool(std::move(job));
        if (!self)
            co_return;
        m_stopping.remove(key);
        if (stopped) {
            WibbeltLogger::write(lcDisk(), QtInfoMsg,
                                 QStringLiteral("Recommended cleanup: automation browser %1 (%2) stopped")
                                     .arg(browser.pid)
                                     .arg(browser.owner));
        } else {
            WibbeltLogger::write(
                lcDisk(), QtCriticalMsg,
                QStringLiteral("Recommended cleanup: browser %1 could not be stopped").arg(browser.pid));
            ++failures;
        }
    }
    if (failures > 0)
        m_store.reportFailure(lcDisk(), diskText::stoppedBrowsers(int(browsers.size()), failures));
    else
        m_store.reportStatus(lcDisk(), diskText::stoppedBrowsers(int(browsers.size()), failures));
    // A new moment and a new process table, so a browser that could not be stopped is judged again
    // instead of being dropped from the list.
    const QDateTime at = m_now();
    auto read = [at] {
        return std::pair(StorageAdvice::leftBehind(StorageAdvice::psTable(), at), StorageAdvice::swapBytes());
    };
    auto [left, swap] = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    m_browsers = std::move(left);
    m_swapBytes = swap;
    Q_EMIT changed();
}

QCoro::Task<qint64> AdviceExtras::emptyTrash()
{
    QPointer self(this);
    auto job = [trash = TrashFolder::forHome(locations::homeDir())] {
        const std::optional<TrashFolder::Emptied> emptied = trash.empty();
        // Without a result from empty(), nothing counts as freed and the Trash is measured for
        // what it still holds.
        return emptied ? std::pair(emptied->freed, emptied->left) : std::pair(qint64(0), trash.bytes());
    };
    // What another program put into the Trash meanwhile is no failure: the freed amount never
    // goes below zero.
    const auto [freed, after] = co_await runOnIoPool(std::move(job));
    // No early return here: the caller gets the freed bytes even when this object is gone.
    if (self) {
        m_trashBytes = after;
        Q_EMIT changed();
    }
    co_return freed;
}

void AdviceExtras::addToTrash(qint64 bytes)
{
    m_trashBytes += bytes;
    Q_EMIT changed();
}

void AdviceExtras::setTrashBytes(qint64 bytes)
{
    if (bytes == m_trashBytes)
        return;
    m_trashBytes = bytes;
    Q_EMIT changed();
}

} // namespace tavrin
