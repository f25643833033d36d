/*
 * Derives the counts and filtered lists of a permission report from its stored apps. The lists are
 * copies, so callers can change them without altering the report, and they are worked out anew at
 * each call.
 */
#include "Tavrin/Hygiene/FreigabenReport.h"

#include "Tavrin/Hygiene/FreigabenServices.h"

#include <algorithm>

namespace tavrin::Freigaben {

namespace {

constexpr qint64 secondsPerDay = 86'400;
constexpr int reviewDays = 14;

// Returns an invalid date when no grant has a time.
QDateTime newest(const App& app)
{
    QDateTime found;
    for (const Grant& grant : app.grants)
        if (grant.granted && (!found.isValid() || *grant.granted > found))
            found = *grant.granted;
    return found;
}

std::vector<App> where(const std::vector<App>& apps, bool (*keep)(const App&))
{
    std::vector<App> kept;
    std::ranges::copy_if(apps, std::back_inserter(kept), keep);
    return kept;
}

} // namespace

int Report::grantCount() const
{
    int count = 0;
    for (const App& app : apps)
        count += int(app.grants.size());
    return count;
}

std::vector<App> Report::dormant() const
{
    return where(apps, [](const App& app) { return app.projectDormant; });
}

std::vector<App> Report::missing() const
{
    return where(apps, [](const App& app) { return app.origin == App::Origin::fehlt; });
}

std::vector<App> Report::recent(const QDateTime& now, int days) const
{
    // With 14 days the cutoff lies 1,209,600 seconds before `now`; a grant exactly on it still
    // counts, one without a time does not.
    const QDateTime cutoff = now.addSecs(-qint64(days) * secondsPerDay);
    std::vector<App> found;
    for (const App& app : apps) {
        App copy = app;
        // Only the recent grants are put back, so an old camera permission does not show beside a
        // new one; apps left with none are dropped.
        copy.grants.clear();
        std::ranges::copy_if(app.grants, std::back_inserter(copy.grants),
                             [&](const Grant& grant) { return grant.granted && *grant.granted >= cutoff; });
        if (!copy.grants.empty())
            found.push_back(std::move(copy));
    }
    std::ranges::stable_sort(found, [](const App& a, const App& b) { return newest(a) > newest(b); });
    return found;
}

int Report::toReview(const QDateTime& now) const
{
    int count = int(dormant().size() + missing().size());
    for (const App& app : recent(now, reviewDays)) {
        // Already counted through the dormant and missing lists above.
        if (app.projectDormant || app.origin == App::Origin::fehlt)
            continue;
        // An app adds one, however many recent far-reaching grants it has.
        if (std::ranges::any_of(app.grants, [](const Grant& grant) { return isFarReaching(grant.service); }))
            ++count;
    }
    if (status.firewall == false)
        ++count;
    return count;
}

} // namespace tavrin::Freigaben
