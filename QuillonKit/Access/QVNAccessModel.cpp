/*
 * Holds the access state and handle that views observe, changed by publish() and hide() through
 * assign(), which signals just what differs.
 */
#include "QuillonKit/Access/QVNAccessModel.h"

namespace tavrin::quillon {

QVNAccess QVNAccessModel::publish(QVNPhoneStatus status, const std::optional<QString>& handle, qint64 generation)
{
    // A refresh that read generation 4 before hide() raised it to 5 ends here, so a late answer
    // cannot bring the interface back.
    if (generation != m_generation)
        return m_access;
    // A verified tester whose handle is missing or blank gets access without a handle.
    std::optional<QString> newHandle;
    if (status == QVNPhoneStatus::verified && handle) {
        const QString trimmed = handle->trimmed();
        if (!trimmed.isEmpty())
            newHandle = trimmed;
    }
    assign(std::move(newHandle), status == QVNPhoneStatus::verified ? QVNAccess::ready : QVNAccess::hidden);
    return m_access;
}

void QVNAccessModel::hide()
{
    // Raised before the signals go out, so a slot that starts a refresh already reads the new
    // generation.
    ++m_generation;
    assign(std::nullopt, QVNAccess::hidden);
}

void QVNAccessModel::assign(std::optional<QString> handle, QVNAccess access)
{
    // Observers hear of the handle first, then of the access.
    if (handle != m_handle) {
        m_handle = std::move(handle);
        Q_EMIT handleChanged();
    }
    if (access != m_access) {
        m_access = access;
        Q_EMIT accessChanged();
    }
}

} // namespace tavrin::quillon
