#pragma once

// The one line between a calm and a busy processor: the tray's gauge, the CPU page and the
// machine's summary call a reading at or above it "high", and the load hint counts its streak
// from it.

namespace tavrin::CpuLoad {

inline constexpr double highShare = 0.85;

inline bool isHigh(double share)
{
    return share >= highShare;
}

} // namespace tavrin::CpuLoad
