#pragma once

// The running machine and application, read afresh at every ask: the device through
// QVNDeviceModel (the operating system from QSysInfo, the model and maker from the firmware),
// the application's identity (its bundle identifier), its version from QCoreApplication and the
// kind of build it is, which the bundle identifier the program chose at its start tells.

#include "QuillonKit/Live/SnapshotProviding.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace tavrin::quillon {

class DefaultSnapshotProvider final : public SnapshotProviding {
public:
    QCoro::Task<Snapshot> deviceSnapshot() override;
    QCoro::Task<Snapshot> appSnapshot() override;

    // The snapshots' rules over given facts.
    static Snapshot deviceFacts(const QLocale& locale, const QDateTime& now);
    // "buildMode" always; "bundleId", "version" and "buildNumber" when the application names them.
    static Snapshot appFacts(const QString& bundleId, const QString& version, const QString& buildMode);
    // "release" for the release identifier, "test" for another of its kin (the test bundle),
    // "debug" for the development identifier and for a program without one.
    static QString buildModeOf(const std::optional<QString>& bundleIdentifier);
};

} // namespace tavrin::quillon
