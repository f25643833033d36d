#pragma once

// The protected credential store behind the kit's secret records (the bearer token and the
// invite code): one item per storage key. Calls block until the store has answered and throw
// KitStorageError when it fails, so a secret is never written anywhere else instead.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::quillon {

class KitCredentials {
public:
    virtual ~KitCredentials() = default;

    // Absent when there is no item for `account`.
    virtual std::optional<QByteArray> read(const QString& account) = 0;
    // Creates or replaces the item.
    virtual void write(const QString& account, const QByteArray& secret) = 0;
    // A missing item counts as removed.
    virtual void remove(const QString& account) = 0;
};

} // namespace tavrin::quillon
