#pragma once

// Snapshots fixed when the provider is made: what a host hands the kit when it knows its facts
// up front, and what tests hand it.

#include "QuillonKit/Live/SnapshotProviding.h"

namespace tavrin::quillon {

class StaticSnapshotProvider final : public SnapshotProviding {
public:
    StaticSnapshotProvider(Snapshot device, Snapshot app);
    QCoro::Task<Snapshot> deviceSnapshot() override;
    QCoro::Task<Snapshot> appSnapshot() override;

private:
    Snapshot m_device;
    Snapshot m_app;
};

} // namespace tavrin::quillon
