#pragma once

// The readings of the machine's gauges, pure functions of their inputs: the processor's load,
// the memory pressure, the fullest volume and the agents' usage limits. A missing input reads
// "—" in gray without a bar.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/DesignKit/GaugeReading.h"

#include <QString>

#include <optional>

namespace tavrin {

// How tight a resource is (memory pressure, a volume's free space).
enum class GaugeLevel { ok, knapp, kritisch };

// The window of an agent's usage limit.
enum class LimitWindow { fiveHour, sevenDay };

struct LimitReading {
    double percent = 0;
    LimitWindow window = LimitWindow::fiveHour;
};

struct VolumeReading {
    // The free bytes as the byte formatter writes them ("0 B", "41.2 GB").
    QString freeText;
    double freeBytes = 0;
    double totalBytes = 0;
    GaugeLevel level = GaugeLevel::ok;
};

namespace GaugeReadings {

// "high" in orange from 85 %, else "calm" in green; "—" without a sample.
GaugeReading cpu(const std::optional<double>& cpuShare);
// "ok" green, "low" orange, "critical" red; the bar is the share in use when there is one.
GaugeReading memory(GaugeLevel pressure, const std::optional<double>& shareInUse);
// The free bytes and " free", tinted by the volume's level; the bar is the used share.
GaugeReading disk(const std::optional<VolumeReading>& worstVolume);
// "97% of 5 h": red from 95 %, orange from 80 %, else gray; the bar is capped at full.
GaugeReading limit(const std::optional<LimitReading>& worst);
// The worst of an agent's limits, if it has a reading.
std::optional<LimitReading> worstLimit(const std::optional<ClaudeUsage::Limits>& limits);
// The percentage rounded half away from zero, as the gauges and the machine line write it.
QString roundedPercent(double percent);

} // namespace GaugeReadings

} // namespace tavrin
