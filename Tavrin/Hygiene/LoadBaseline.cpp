/*
 * Hands the last reading and the open stat files from one load round to the next, each moved out
 * under a short lock so that two callers can't both get it.
 */
#include "Tavrin/Hygiene/LoadBaseline.h"

namespace tavrin::LoadWatch {

std::optional<Readings> LoadBaseline::take(std::chrono::steady_clock::time_point now)
{
    std::optional<Readings> taken;
    {
        const std::lock_guard lock(m_mutex);
        taken.swap(m_readings);
    }
    // The reading has already left the member here, so one aged 0.5 s or 200 s is dropped.
    if (!taken || now - taken->at < minimumAge || now - taken->at > maximumAge)
        return std::nullopt;
    return taken;
}

void LoadBaseline::keep(Readings readings)
{
    const std::lock_guard lock(m_mutex);
    m_readings = std::move(readings);
}

std::unique_ptr<StatFiles> LoadBaseline::takeFiles()
{
    const std::lock_guard lock(m_mutex);
    return std::move(m_files);
}

void LoadBaseline::keepFiles(std::unique_ptr<StatFiles> files)
{
    const std::lock_guard lock(m_mutex);
    m_files = std::move(files);
}

} // namespace tavrin::LoadWatch
