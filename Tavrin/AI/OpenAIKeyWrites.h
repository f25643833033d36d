#pragma once

// The endpoint key's way into the keychain from the settings: one write at a time, the last
// text last, on a serial lane of their own. The writes belong to the process, not to the view that
// asked for them, so a key typed just before the settings close still reaches the keychain.
// Any thread.

#include <QString>

namespace tavrin::OpenAIKeyWrites {

// Queues `key` to be stored (an empty key removes the item); replaces a queued older text.
void submit(const QString& key);
// Whether a write runs or waits.
bool busy();

} // namespace tavrin::OpenAIKeyWrites
