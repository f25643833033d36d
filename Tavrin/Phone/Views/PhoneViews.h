#pragma once

namespace tavrin {

class MainRegistry;

// The phone exchange: its slice, the start of the exchange in the daily check's first pass
// (once the account is read), and its snapshot key.
void registerPhoneViews(MainRegistry& registry);

} // namespace tavrin
