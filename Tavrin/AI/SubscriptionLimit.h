#pragma once

// Recognises a failure of Claude Code or Codex that says the subscription's usage limit is
// used up, by the tool's own wording.

#include <exception>

namespace tavrin::SubscriptionLimit {

// True for a `failed` error of the Claude Code or Codex runner whose message names a used-up
// usage limit; false for every other error.
bool isExhausted(const std::exception& error);

} // namespace tavrin::SubscriptionLimit
