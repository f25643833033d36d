/*
 * Reduces each local project to its latest dated activity, drops what lies before the cut-off,
 * then adds the repositories pushed within the same window and sorts everything by date. The
 * caller passes in the current time, so equal inputs give equal results. Ages are counted in the
 * same fixed 86,400-second days as the window.
 */
#include "Tavrin/Doorman/ActivityFeed.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "common/Formatters.h"

#include <algorithm>

namespace tavrin::ActivityFeed {

namespace {

constexpr qint64 secondsPerDay = 86'400;

} // namespace

QString text(Source source)
{
    switch (source) {
    case Source::Commit:
        return QStringLiteral("Commit");
    case Source::Push:
        return QStringLiteral("GitHub push");
    case Source::Claude:
        return QStringLiteral("Claude session");
    }
    return {};
}

qint64 wholeDaysAgo(const QDateTime& date, const QDateTime& now)
{
    // Counts elapsed time, not calendar dates: 23 hours give 0 even across midnight, and 47 hours
    // give 1.
    return date.secsTo(now) / secondsPerDay; // integer division cuts toward zero
}

QString ageText(const QDateTime& date, const QDateTime& now)
{
    return formatters::daysAgo(wholeDaysAgo(date, now));
}

std::vector<Entry> entries(const std::vector<Local>& local, const std::vector<Remote>& remote, qint64 days,
                           const QDateTime& now)
{
    const QDateTime cutOff = now.addSecs(-days * secondsPerDay);
    std::vector<Entry> found;
    for (const Local& project : local) {
        std::optional<std::pair<QDateTime, Source>> best;
        // The order of this array is the tie rule, so it must follow the order of Source. The
        // pointers refer into project, which outlives the array.
        const std::pair<const std::optional<QDateTime>*, Source> candidates[] = {{&project.lastCommit, Source::Commit},
                                                                                 {&project.lastPush, Source::Push},
                                                                                 {&project.lastClaude, Source::Claude}};
        for (const auto& [date, source] : candidates) {
            // Only a later date replaces: on equal dates the earlier kind wins.
            if (*date && (!best || **date > best->first))
                best = std::pair(**date, source);
        }
        // Testing only the best date is enough: if the latest one lies before the cut-off, the
        // others do too.
        if (best && best->first >= cutOff)
            found.push_back({MainRoute::ofProject(project.id), project.name, best->first, best->second, project.id,
                             project.url, project.verdict});
    }
    for (const Remote& repo : remote) {
        if (repo.pushedAt && *repo.pushedAt >= cutOff)
            found.push_back({MainRoute::of(RouteKind::GitHubActivity, repo.slug), repo.name, *repo.pushedAt,
                             Source::Push, std::nullopt, repo.url, std::nullopt});
    }
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
    return found;
}

} // namespace tavrin::ActivityFeed
