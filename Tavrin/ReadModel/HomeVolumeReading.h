#pragma once

// The home folder's volume and the disk watch's report as the e-ink display and the keypad show
// them: the developer space provides it while its slice lives; without it nothing is measured.

#include "Tavrin/ReadModel/DisplayRecords.h"

#include <optional>

namespace tavrin {

class HomeVolumeReading {
public:
    // The home folder's volume as the file system gives it at the call; none when it cannot be
    // read.
    virtual std::optional<DisplayVolume> homeVolume() const = 0;
    // The disk watch's last report.
    virtual DisplayStorage storage() const = 0;

protected:
    HomeVolumeReading() = default;
    ~HomeVolumeReading() = default;
    HomeVolumeReading(const HomeVolumeReading&) = default;
    HomeVolumeReading& operator=(const HomeVolumeReading&) = default;
};

} // namespace tavrin
