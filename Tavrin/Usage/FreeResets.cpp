/*
 * Keeps the user's free resets as entries of the configuration's savedResets list. Both writers
 * edit through changeConfig(), save, and then tell the status line; live() filters and sorts a
 * copy. The writers take the time from the clock given at construction, while live() uses the
 * caller's.
 */
#include "Tavrin/Usage/FreeResets.h"

#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/LimitResets.h"
#include "Tavrin/Usage/UsageLog.h"
#include "Tavrin/Usage/UsageStore.h"

#include <algorithm>

namespace tavrin {

FreeResets::FreeResets(UsageStore& usage, Clock clock) : m_usage(usage), m_clock(std::move(clock))
{
}

std::vector<SavedReset> FreeResets::live(const QString& tool, const QDateTime& now) const
{
    std::vector<SavedReset> found;
    for (const SavedReset& reset : m_usage.store().state().config.savedResets)
        if (reset.tool == tool && !reset.usedAt && reset.expiresAt > now)
            found.push_back(reset);
    // The reset that expires soonest leads; equal expiry times keep their stored order.
    std::stable_sort(found.begin(), found.end(),
                     [](const SavedReset& a, const SavedReset& b) { return a.expiresAt < b.expiresAt; });
    return found;
}

void FreeResets::add(const QString& tool, const QDateTime& expiresAt)
{
    const QDateTime now = m_clock();
    m_usage.store().changeConfig([&](WibbeltConfig& config) {
        // Expired entries are cleared out here, used or not. A used one that has not expired stays
        // stored, and live() hides it.
        std::erase_if(config.savedResets, [&](const SavedReset& reset) { return reset.expiresAt <= now; });
        config.savedResets.push_back({QUuid::createUuid(), tool, expiresAt, std::nullopt});
    });
    m_usage.store().saveConfig();
    m_usage.store().reportStatus(lcUsage(),
                                 QStringLiteral("Free ") + tool + QStringLiteral(" reset noted, valid until ")
                                     + LimitResets::untilLabel(expiresAt));
}

void FreeResets::markUsed(const QUuid& id)
{
    const auto& resets = m_usage.store().state().config.savedResets;
    // An unknown id ends here without a write or a message. The search below dereferences its
    // result untested and relies on this check.
    if (std::none_of(resets.begin(), resets.end(), [&](const SavedReset& reset) { return reset.id == id; }))
        return;
    const QDateTime now = m_clock();
    m_usage.store().changeConfig([&](WibbeltConfig& config) {
        const auto found = std::find_if(config.savedResets.begin(), config.savedResets.end(),
                                        [&](const SavedReset& reset) { return reset.id == id; });
        found->usedAt = now;
    });
    m_usage.store().saveConfig();
    m_usage.store().reportStatus(lcUsage(), QStringLiteral("Free reset marked as used"));
}

} // namespace tavrin
