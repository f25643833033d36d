#pragma once

// The running machine and application, read afresh at every ask: the device through
// QVNDeviceModel (the operating system from QSysInfo, the model and maker from the firmware),
// the application's identity and version from QCoreApplication.

#include "QuillonKit/SnapshotProviding.h"

#include <QDateTime>
#include <QLocale>

namespace tavrin::quillon {

class DefaultSnapshotProvider final : public SnapshotProviding {
public:
    QCoro::Task<Snapshot> deviceSnapshot() override;
    QCoro::Task<Snapshot> appSnapshot() override;

    // The snapshots' rules over given facts.
    static Snapshot deviceFacts(const QLocale& locale, const QDateTime& now);
    // "buildMode" always; "bundleId" and "version" when the application names them.
    static Snapshot appFacts(const QString& bundleId, const QString& version);
};

} // namespace tavrin::quillon
