#pragma once

// A credential store in memory for the kit's tests, which can be told to refuse every call.

#include "QuillonKit/Storage/KitCredentials.h"
#include "QuillonKit/Storage/KitStorageError.h"

#include <QHash>

#include <mutex>

namespace tavrin::test {

class MemoryCredentials final : public quillon::KitCredentials {
public:
    std::optional<QByteArray> read(const QString& account) override
    {
        std::lock_guard lock(m_mutex);
        check();
        const auto found = m_items.constFind(account);
        return found == m_items.constEnd() ? std::nullopt : std::optional<QByteArray>(*found);
    }
    void write(const QString& account, const QByteArray& secret) override
    {
        std::lock_guard lock(m_mutex);
        check();
        m_items.insert(account, secret);
    }
    void remove(const QString& account) override
    {
        std::lock_guard lock(m_mutex);
        check();
        m_items.remove(account);
    }

    void setRefusing(bool refusing) { m_refusing = refusing; }
    QHash<QString, QByteArray> items() const
    {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

private:
    void check() const
    {
        if (m_refusing)
            throw quillon::KitStorageError(QStringLiteral("locked"));
    }

    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_items;
    bool m_refusing = false;
};

} // namespace tavrin::test
