#include "QuillonKit/Live/StaticSnapshotProvider.h"

namespace tavrin::quillon {

StaticSnapshotProvider::StaticSnapshotProvider(Snapshot device, Snapshot app)
    : m_device(std::move(device)), m_app(std::move(app))
{
}

// Copies: a co_return of a member would move it out.
QCoro::Task<Snapshot> StaticSnapshotProvider::deviceSnapshot()
{
    Snapshot copy = m_device;
    co_return copy;
}

QCoro::Task<Snapshot> StaticSnapshotProvider::appSnapshot()
{
    Snapshot copy = m_app;
    co_return copy;
}

} // namespace tavrin::quillon
