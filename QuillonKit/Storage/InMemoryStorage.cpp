/*
 * Keeps the records in a hash behind one mutex, which each call holds from start to end.
 */
#include "QuillonKit/Storage/InMemoryStorage.h"

namespace tavrin::quillon {

std::optional<QByteArray> InMemoryStorage::getData(const QString& key)
{
    std::lock_guard lock(m_mutex);
    // Looking up an iterator tells a missing key from a stored empty array.
    const auto found = m_store.constFind(key);
    if (found == m_store.constEnd())
        return std::nullopt;
    return *found;
}

void InMemoryStorage::setData(const QByteArray& data, const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_store.insert(key, data);
}

void InMemoryStorage::removeData(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_store.remove(key);
}

} // namespace tavrin::quillon
