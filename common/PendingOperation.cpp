#include "common/PendingOperation.h"

#include <utility>

namespace tavrin {

PendingOperation::PendingOperation(QObject& owner, bool& busy) : m_owner(&owner), m_busy(&busy)
{
    busy = true;
}

// The source is left with neither pointer, so its finish() returns false and only the new object
// can clear the mark.
PendingOperation::PendingOperation(PendingOperation&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_busy(std::exchange(other.m_busy, nullptr))
{
}

std::optional<PendingOperation> PendingOperation::start(QObject& owner, bool& busy)
{
    if (busy)
        return std::nullopt;
    return std::optional<PendingOperation>(std::in_place, owner, busy);
}

bool PendingOperation::ownerAlive() const
{
    return !m_owner.isNull();
}

bool PendingOperation::finish()
{
    if (!m_owner)
        return false;
    // The pointer is dropped with the clearing, so a second call cannot clear a mark that a later
    // operation has set.
    if (m_busy)
        *std::exchange(m_busy, nullptr) = false;
    return true;
}

} // namespace tavrin
