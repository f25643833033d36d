#pragma once

// A keychain that keeps its items in memory, for tests. It can be told to fail, so that
// callers' handling of a refusing store is testable.

#include "Tavrin/Platform/Keychain.h"

#include <QHash>

#include <mutex>

namespace tavrin {

class MemoryKeychain : public Keychain {
public:
    KeychainLookup read(const KeychainItem& item) override;
    KeychainResult write(const KeychainItem& item, const QByteArray& value) override;
    KeychainResult remove(const KeychainItem& item) override;

    // From now on every call fails with this text (empty: work again).
    void setFailure(const QString& error);
    int itemCount() const;
    // How many reads reached the store.
    int readCount() const;

private:
    static QString keyOf(const KeychainItem& item);

    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_items;
    QString m_failure;
    int m_reads = 0;
};

} // namespace tavrin
