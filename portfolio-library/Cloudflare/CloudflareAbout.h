#pragma once

// The account in eight numbers, for the about page.

#include <QtGlobal>

namespace tavrin::Cloudflare {

struct About {
    qint64 zones = 0;
    qint64 workers = 0;
    qint64 pages = 0; // distinct Pages hosts the zones' own names point at
    qint64 tunnels = 0; // zones with a record pointing at a Tunnel
    qint64 requests = 0;
    qint64 caught = 0; // blocked plus challenged
    qint64 https = 0; // zones with Always Use HTTPS on
    qint64 strict = 0; // zones with SSL "strict"

    bool operator==(const About&) const = default;
};

} // namespace tavrin::Cloudflare
