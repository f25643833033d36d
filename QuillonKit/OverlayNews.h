#pragma once

// One piece of news about the tester's own reports as the overlay handles it: the notification
// it came from, the line it shows, and whether it asks for a retest.

#include <QString>

namespace tavrin::quillon {

struct OverlayNews {
    QString id;
    QString line;
    bool retest = false;

    bool operator==(const OverlayNews&) const = default;
};

} // namespace tavrin::quillon
