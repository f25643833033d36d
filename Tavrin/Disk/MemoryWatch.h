#pragma once

// The disk slice's watch over the kernel's memory pressure (MemoryPressure::read), once started
// read every interval on the I/O pool: the level now, and a signal when it changes and when it
// rises (the load hints listen). Where the kernel offers no pressure information the level stays.

#include "Tavrin/Disk/DiskVolume.h"

#include <QObject>
#include <QString>

#include <chrono>

class QTimer;

namespace tavrin {

class MemoryWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoryWatch)

public:
    explicit MemoryWatch(QObject* parent = nullptr);

    DiskLevel level() const { return m_level; }
    bool watched() const { return m_timer != nullptr; }
    // Follows the pressure every `interval`; a second call does nothing.
    void start(std::chrono::milliseconds interval = std::chrono::seconds(5),
               QString file = QStringLiteral("/proc/pressure/memory"));

Q_SIGNALS:
    void changed();
    // The pressure rose to `level`.
    void rose(tavrin::DiskLevel level);

private:
    void take(DiskLevel level);

    DiskLevel m_level = DiskLevel::ok;
    QTimer* m_timer = nullptr;
    bool m_reading = false;
};

} // namespace tavrin
