#pragma once

// The service's answer to the start of a device-code sign-in.

#include <QString>

namespace tavrin {

struct MirevoDevice {
    QString deviceCode; // sent back while polling for the token
    QString userCode; // what the user confirms in the browser
    QString url; // the verification address
    int interval = 3; // seconds between two polls
    int expiresIn = 600; // seconds the device code stays valid

    bool operator==(const MirevoDevice&) const = default;
};

} // namespace tavrin
