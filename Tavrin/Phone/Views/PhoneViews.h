#pragma once

namespace tavrin {

class CalloutRequests;
class MainRegistry;
class RemoteCardFeed;

// The phone exchange: its slice, the start of the exchange in the daily check's first pass
// (once the account is read), and its snapshot key. Its passes store into and change `callouts`;
// the remote orders' cards go to the report's `feed`.
void registerPhoneViews(MainRegistry& registry, CalloutRequests& callouts, RemoteCardFeed& feed);

} // namespace tavrin
