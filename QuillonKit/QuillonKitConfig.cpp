/*
 * Builds configurations by copying one and replacing some of its fields, leaving the source
 * untouched. localFirst picks the service pair and copyWith applies partial changes; both end in
 * clamped(), so a result from either has its submission day in 1 to 7. Fields written directly do
 * not pass through that step.
 */
#include "QuillonKit/QuillonKitConfig.h"

#include <algorithm>

namespace tavrin::quillon {

// A day outside the range goes to the nearer end: 0 becomes 1, 9 becomes 7, and 4 stays 4.
int QuillonKitConfig::clampedDay(int day)
{
    return std::clamp(day, 1, 7);
}

QuillonKitConfig QuillonKitConfig::clamped() const
{
    QuillonKitConfig copy = *this;
    copy.weeklySubmissionDay = clampedDay(weeklySubmissionDay);
    return copy;
}

QuillonKitConfig QuillonKitConfig::localFirst(const Pair& production, const Pair& development,
                                              const QString& testerCode, std::optional<bool> forceLocal,
                                              const QuillonKitConfig& switches)
{
    const bool useDevelopment = forceLocal.value_or(false);
    const Pair& chosen = useDevelopment ? development : production;
    // Taken whole first, so the four fields set below win over whatever the switches hold for
    // them.
    QuillonKitConfig config = switches;
    config.projectId = chosen.projectId;
    config.apiBaseURL = chosen.apiBaseURL;
    config.testerCode = testerCode;
    config.debugMode = useDevelopment;
    return config.clamped();
}

QuillonKitConfig QuillonKitConfig::copyWith(const Changes& changes) const
{
    QuillonKitConfig copy = *this;
    copy.projectId = changes.projectId.value_or(projectId);
    copy.testerCode = changes.testerCode.value_or(testerCode);
    copy.apiBaseURL = changes.apiBaseURL.value_or(apiBaseURL);
    copy.captureScreenViews = changes.captureScreenViews.value_or(captureScreenViews);
    copy.captureTapEvents = changes.captureTapEvents.value_or(captureTapEvents);
    copy.captureErrors = changes.captureErrors.value_or(captureErrors);
    copy.captureCrashes = changes.captureCrashes.value_or(captureCrashes);
    copy.syncSessions = changes.syncSessions.value_or(syncSessions);
    copy.crashAutoUpload = changes.crashAutoUpload.value_or(crashAutoUpload);
    copy.weeklySubmissionDay = changes.weeklySubmissionDay.value_or(weeklySubmissionDay);
    copy.debugMode = changes.debugMode.value_or(debugMode);
    // Both sides are optional, so value_or has no plain fallback to use; an absent change leaves
    // the copied value.
    if (changes.bundleIdOverride)
        copy.bundleIdOverride = changes.bundleIdOverride;
    copy.enableLiveLink = changes.enableLiveLink.value_or(enableLiveLink);
    return copy.clamped();
}

} // namespace tavrin::quillon
