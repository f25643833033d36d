#pragma once

// The one keychain item that holds the OpenAI-compatible endpoint's API key, with a
// process-wide cache so that the keychain is asked at most once per run unless the key is
// written. The key is never logged or shown.

#include "Tavrin/Platform/Keychain.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tavrin::OpenAIKeychain {

// Service: the release bundle identifier + ".openai-endpoint"; account: "api-key".
KeychainItem item();

// The stored key, or absent when there is none or the keychain cannot be read.
std::optional<QString> read();
// The same, asked on the I/O pool: what a pane awaits, since a view never blocks.
QCoro::Task<std::optional<QString>> load();

// Replaces the item with the trimmed key; an empty key only deletes it. The cache follows
// the new value either way; the result says whether the keychain took it, so that a caller
// can tell the user instead of announcing a key that was never stored.
KeychainResult write(const QString& key);

// Back to "not yet read", for when another keychain was installed.
void resetCache();

} // namespace tavrin::OpenAIKeychain
