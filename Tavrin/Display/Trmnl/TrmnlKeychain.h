#pragma once

// The display's webhook address in the keychain, nowhere else: one generic password, service the
// running bundle identifier + ".trmnl" (the release identifier + ".unbundled" for a process
// without one), account "webhook". A development or test build thus never touches the release
// application's item. Every call blocks on the store: call it on a worker.

#include "Tavrin/Platform/Keychain.h"

#include <QString>

#include <optional>

namespace tavrin::TrmnlKeychain {

KeychainItem item();

// The stored text (an empty one too); none when there is no item, the store fails or the bytes
// are not UTF-8.
std::optional<QString> read();
// True when the item now holds `text`.
bool save(const QString& text);
// True when no item is left.
bool remove();

} // namespace tavrin::TrmnlKeychain
