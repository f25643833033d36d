#pragma once

// The host's facts about the device and the application, asked for when a session starts and a
// report is built. Both calls run on the kit's thread and never throw.

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

namespace tavrin::quillon {

using Snapshot = QMap<QString, QString>;

class SnapshotProviding {
public:
    virtual ~SnapshotProviding() = default;
    virtual QCoro::Task<Snapshot> deviceSnapshot() = 0;
    virtual QCoro::Task<Snapshot> appSnapshot() = 0;
};

} // namespace tavrin::quillon
