#pragma once

// What the storage advice shows besides the removals: the swap in use, the automation browsers
// left running (and those being stopped), the bytes in the Trash and the start disk's snapshots.
// Each is read on the I/O pool; changed() follows every change of any of them.

#include "Tavrin/Disk/LocalSnapshots.h"
#include "Tavrin/Disk/StorageAdvice.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class AdviceExtras final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdviceExtras)

public:
    using Clock = std::function<QDateTime()>;

    // `now` is the moment the browsers are judged left behind at; what is stopped is told on
    // the store's status line.
    AdviceExtras(WibbeltStore& store, Clock now, QObject* parent = nullptr);

    qint64 swapBytes() const { return m_swapBytes; }
    const std::vector<StorageAdvice::Browser>& browsers() const { return m_browsers; }
    // The keys ("browser-PID") of the browsers being stopped now.
    const QSet<QString>& stopping() const { return m_stopping; }
    qint64 trashBytes() const { return m_trashBytes; }
    // The snapshot tool of a btrfs start disk and its snapshots; none without one.
    const std::optional<LocalSnapshots::Found>& localSnapshots() const { return m_localSnapshots; }

    // Reads all four again; tells only of a change.
    QCoro::Task<> refresh();
    QCoro::Task<> stopBrowsers(std::vector<StorageAdvice::Browser> browsers);
    // Empties the freedesktop Trash (files/ and info/); the bytes it freed, never below 0.
    QCoro::Task<qint64> emptyTrash();
    // What a removal moved to the Trash shows there at once, before it is measured again.
    void addToTrash(qint64 bytes);
    // The Trash as measured again.
    void setTrashBytes(qint64 bytes);

Q_SIGNALS:
    // Swap, browsers, the Trash, the snapshots or what is being stopped.
    void changed();

private:
    WibbeltStore& m_store;
    Clock m_now;
    qint64 m_swapBytes = 0;
    std::vector<StorageAdvice::Browser> m_browsers;
    QSet<QString> m_stopping;
    qint64 m_trashBytes = 0;
    std::optional<LocalSnapshots::Found> m_localSnapshots;
};

} // namespace tavrin
