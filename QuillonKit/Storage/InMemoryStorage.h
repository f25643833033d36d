#pragma once

// A store that lives as long as the process: the kit works for the current run, and nothing is
// carried to the next launch. Never throws.

#include "QuillonKit/Storage/QVNStorage.h"

#include <QHash>

#include <mutex>

namespace tavrin::quillon {

class InMemoryStorage final : public QVNStorage {
public:
    InMemoryStorage() = default;

    std::optional<QByteArray> getData(const QString& key) override;
    void setData(const QByteArray& data, const QString& key) override;
    void removeData(const QString& key) override;

private:
    std::mutex m_mutex;
    QHash<QString, QByteArray> m_store;
};

} // namespace tavrin::quillon
