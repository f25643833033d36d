#pragma once

// A keychain that keeps its items in memory. It can be told to fail, so that callers' handling
// of a refusing store is testable. Only in the header: the test areas that install it link the
// platform layer, the others never see it.

#include "Tavrin/Platform/Keychain.h"

#include <QHash>

#include <mutex>

namespace tavrin::test {

class MemoryKeychain : public Keychain {
public:
    KeychainLookup read(const KeychainItem& item) override
    {
        std::lock_guard lock(m_mutex);
        ++m_reads;
        if (!m_failure.isEmpty())
            return {std::nullopt, m_failure};
        const auto found = m_items.constFind(keyOf(item));
        if (found == m_items.constEnd())
            return {};
        return {*found, {}};
    }

    KeychainResult write(const KeychainItem& item, const QByteArray& value) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_failure.isEmpty())
            return KeychainResult::failure(m_failure);
        m_items.insert(keyOf(item), value);
        return KeychainResult::success();
    }

    KeychainResult remove(const KeychainItem& item) override
    {
        std::lock_guard lock(m_mutex);
        if (!m_failure.isEmpty())
            return KeychainResult::failure(m_failure);
        m_items.remove(keyOf(item));
        return KeychainResult::success();
    }

    // From now on every call fails with this text (empty: work again).
    void setFailure(const QString& error)
    {
        std::lock_guard lock(m_mutex);
        m_failure = error;
    }

    int itemCount() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_items.size());
    }

    // How many reads reached the store.
    int readCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

private:
    static QString keyOf(const KeychainItem& item) { return item.service + QChar(0) + item.account; }

    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_items;
    QString m_failure;
    int m_reads = 0;
};

} // namespace tavrin::test
