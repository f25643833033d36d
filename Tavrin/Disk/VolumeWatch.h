#pragma once

// The disk watch: the volumes of the watch folders and the home folder measured on the I/O
// pool, the leftovers measured when space runs short, and the low-disk notification (at most
// once in 20 hours). While the watch is off nothing is measured unless forced.

#include "Tavrin/DevSpace/FreeWork.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/DiskVolume.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class DevSpaceStore;
class NotificationCenter;
class WibbeltStore;

class VolumeWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VolumeWatch)

public:
    using Clock = std::function<QDateTime()>;
    using VolumeSource = std::function<std::vector<DiskVolume>(const QStringList& paths)>;
    // What the storage advice could free at a moment, which the notification offers.
    using AdviceBytes = std::function<qint64(const QDateTime&)>;

    VolumeWatch(WibbeltStore& store, DevSpaceStore& devSpace, Clock now, AdviceBytes adviceBytes,
                QObject* parent = nullptr);

    const std::vector<DiskVolume>& volumes() const { return m_volumes; }
    const std::optional<QDateTime>& measuredAt() const { return m_measuredAt; }
    bool measuring() const { return m_measuring; }
    // Measures the volumes; a critical level posts the low-disk notification. Does nothing
    // while the watch is off unless forced, or while a check runs. With `andDevSpace`, a check
    // that measured the leftovers goes on to measure the developer space.
    QCoro::Task<> check(bool force, bool andDevSpace = false);
    // The settings switch: saves it; off forgets the volumes, on checks at once.
    void setOn(bool on);
    // What a removal freed shows at once in its volume's free space, before the next check.
    void addFreed(const FreeWork& work, qint64 freed);
    // Where the low-disk notification goes; without one none is posted.
    void installNotifications(NotificationCenter& notifications);
    // Where the volumes' figures come from (diskVolumes::of); tests stand a volume in that is
    // running full. Called on the I/O pool.
    void setVolumeSource(VolumeSource source) { m_source = std::move(source); }

Q_SIGNALS:
    // The volumes, or whether they are being measured.
    void changed();

private:
    QCoro::Task<> maybeAlert();
    // What the low-disk notification offers: the developer space's leftovers and the advice.
    diskText::DiskAlertOffer alertOffer(const QDateTime& at) const;

    WibbeltStore& m_store;
    DevSpaceStore& m_devSpace;
    Clock m_now;
    AdviceBytes m_adviceBytes;
    VolumeSource m_source;
    std::vector<DiskVolume> m_volumes;
    std::optional<QDateTime> m_measuredAt;
    bool m_measuring = false;
    // The center belongs to the application's delegate, which ends before the store's slices do.
    QPointer<NotificationCenter> m_notifications;
};

} // namespace tavrin
