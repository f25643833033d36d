#pragma once

// Keychain items: generic passwords named by a service and an account. The application talks
// to one process-wide keychain; the platform's store serves by default and tests install the
// in-memory one. Every call blocks until the store has answered, so never call it from a
// place that must not wait.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

struct KeychainItem {
    QString service;
    QString account;
};

// Done, or the store's own text of what went wrong.
using KeychainResult = Result<void>;

struct KeychainLookup {
    std::optional<QByteArray> value; // absent when the item does not exist or the lookup failed
    QString error; // empty unless the store itself failed
};

class Keychain {
public:
    virtual ~Keychain() = default;

    virtual KeychainLookup read(const KeychainItem& item) = 0;
    // Replaces the item's value, creating the item when missing.
    virtual KeychainResult write(const KeychainItem& item, const QByteArray& value) = 0;
    // A missing item counts as removed.
    virtual KeychainResult remove(const KeychainItem& item) = 0;

    // The keychain the application uses: the platform's store unless another was installed.
    static std::shared_ptr<Keychain> shared();
    static void install(std::shared_ptr<Keychain> keychain);
};

} // namespace tavrin
