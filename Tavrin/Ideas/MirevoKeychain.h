#pragma once

// The idea-service sign-in token in the keychain. Writing replaces the item's value in place,
// so a write the keychain refuses leaves the token that was there: a failed new sign-in never
// signs the user out. Every call blocks on the keychain: run it on the I/O pool.

#include "Tavrin/Platform/Keychain.h"

#include <QString>

#include <optional>

namespace tavrin::MirevoKeychain {

KeychainItem item();
// BRUMMHOLT_MIREVO_TOKEN while the endpoint is local; else the stored token.
std::optional<QString> read();
// Stored.
bool write(const QString& token);
// The token removed; a refusal is ignored.
void forget();

} // namespace tavrin::MirevoKeychain
