#pragma once

// The last reading of every process's counters, kept from one load round for the next: the
// next round measures the CPU since then and reads /proc once instead of twice, which is most
// of a round's cost. Safe to share between threads; a round takes the reading out, so two
// rounds at once never measure against the same one.

#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/StatFiles.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tavrin::LoadWatch {

class LoadBaseline final {
public:
    // A reading younger than this is too short a span to tell a busy process from a blip;
    // an older one would average over more than the last round.
    static constexpr std::chrono::seconds minimumAge{1};
    static constexpr std::chrono::seconds maximumAge{150};

    // The kept reading when its age lies between the two, else none; it is no longer kept.
    std::optional<Readings> take(std::chrono::steady_clock::time_point now);
    void keep(Readings readings);
    // The stat files the last round left open, whatever the reading's age; no longer kept.
    std::unique_ptr<StatFiles> takeFiles();
    void keepFiles(std::unique_ptr<StatFiles> files);
    // Held by a round while it reads: a round asked for meanwhile waits for it to end, so that
    // rounds never overlap and their stat files are never open twice.
    std::unique_lock<std::mutex> round() { return std::unique_lock(m_round); }

private:
    std::mutex m_round;
    std::mutex m_mutex;
    std::optional<Readings> m_readings;
    std::unique_ptr<StatFiles> m_files;
};

} // namespace tavrin::LoadWatch
