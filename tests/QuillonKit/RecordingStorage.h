#pragma once

// A kit store in front of another that counts what is written under each key and can refuse
// the writes of keys with a given beginning, for the tests of what the kit writes and when.

#include "QuillonKit/Storage/KitStorageError.h"
#include "QuillonKit/Storage/QVNStorage.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace tavrin::test {

class RecordingStorage final : public quillon::QVNStorage {
public:
    explicit RecordingStorage(std::shared_ptr<quillon::QVNStorage> inner) : m_inner(std::move(inner)) {}

    std::optional<QByteArray> getData(const QString& key) override { return m_inner->getData(key); }
    void setData(const QByteArray& data, const QString& key) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_refused.isEmpty() && key.startsWith(m_refused))
                throw quillon::KitStorageError(QStringLiteral("disk full"));
            m_writes[key] += 1;
            m_bytes += data.size();
        }
        m_inner->setData(data, key);
    }
    void removeData(const QString& key) override { m_inner->removeData(key); }

    void refuseWritesOf(const QString& prefix)
    {
        std::lock_guard lock(m_mutex);
        m_refused = prefix;
    }
    int writes(const QString& key) const
    {
        std::lock_guard lock(m_mutex);
        return m_writes.value(key);
    }
    int totalWrites() const
    {
        std::lock_guard lock(m_mutex);
        int total = 0;
        for (int count : m_writes)
            total += count;
        return total;
    }
    qint64 bytesWritten() const
    {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }

private:
    std::shared_ptr<quillon::QVNStorage> m_inner;
    mutable std::mutex m_mutex;
    QHash<QString, int> m_writes;
    qint64 m_bytes = 0;
    QString m_refused;
};

} // namespace tavrin::test
