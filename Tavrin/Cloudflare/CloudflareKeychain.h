#pragma once

// The Cloudflare API token kept in this desktop's secrets store. It serves as the secrets
// runner's token does: the helper gets it in its environment, never on its command line. The
// token is never logged or shown. Every call blocks on the store: call it on a worker.

#include "Tavrin/Platform/Keychain.h"

#include <QString>

#include <optional>

namespace tavrin::CloudflareKeychain {

// Service: the release bundle identifier + ".cloudflare"; account: "api-token".
KeychainItem item();

// The kept token, or absent when there is none or the store cannot be read.
std::optional<QString> read();
// Replaces the item with the trimmed token; an empty token only removes it.
KeychainResult write(const QString& token);

} // namespace tavrin::CloudflareKeychain
