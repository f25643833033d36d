/*
 * Keeps keychain items in a hash under one mutex. A failure text set by setFailure() makes read,
 * write and remove refuse before they touch the items, which therefore survive until it is
 * cleared.
 */
#include "Tavrin/Platform/MemoryKeychain.h"

namespace tavrin {

QString MemoryKeychain::keyOf(const KeychainItem& item)
{
    // The null character keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share
    // a key.
    return item.service + QChar(0) + item.account;
}

KeychainLookup MemoryKeychain::read(const KeychainItem& item)
{
    std::lock_guard lock(m_mutex);
    // Counted before the failure check, so refused reads and misses count too.
    ++m_reads;
    if (!m_failure.isEmpty())
        return {std::nullopt, m_failure};
    const auto found = m_items.constFind(keyOf(item));
    if (found == m_items.constEnd())
        return {};
    return {*found, {}};
}

KeychainResult MemoryKeychain::write(const KeychainItem& item, const QByteArray& value)
{
    std::lock_guard lock(m_mutex);
    if (!m_failure.isEmpty())
        return KeychainResult::failure(m_failure);
    m_items.insert(keyOf(item), value);
    return KeychainResult::success();
}

KeychainResult MemoryKeychain::remove(const KeychainItem& item)
{
    std::lock_guard lock(m_mutex);
    if (!m_failure.isEmpty())
        return KeychainResult::failure(m_failure);
    m_items.remove(keyOf(item));
    return KeychainResult::success();
}

void MemoryKeychain::setFailure(const QString& error)
{
    std::lock_guard lock(m_mutex);
    m_failure = error;
}

int MemoryKeychain::itemCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_items.size());
}

int MemoryKeychain::readCount() const
{
    std::lock_guard lock(m_mutex);
    return m_reads;
}

} // namespace tavrin
