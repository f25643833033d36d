/*
 * Takes services back one at a time: it collects the app's grants for a service and sends each to
 * the backend its source names. A service counts as taken back only if all of those grants went.
 * onlyElsewhere judges from the grants alone and calls no backend.
 */
#include "Tavrin/Hygiene/PermissionRevoke.h"

#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "Tavrin/Hygiene/PermissionStore.h"

#include <algorithm>

namespace tavrin::PermissionRevoke {

namespace {

using Freigaben::Grant;

// Must agree with takenBack on which sources can succeed, or onlyElsewhere would give a wrong
// forecast.
bool revocableHere(const Grant& grant)
{
    return grant.source == Grant::Source::portal || (grant.source == Grant::Source::flatpakOverride && !grant.system);
}

bool takenBack(const Freigaben::App& app, const Grant& grant)
{
    switch (grant.source) {
    case Grant::Source::portal:
        return PermissionStore::revoke(app, {grant.service}).isEmpty();
    case Grant::Source::flatpakOverride:
        return !grant.system && FlatpakOverrides::revoke(grant.file, app.client, grant.service);
    case Grant::Source::database:
        return false;
    }
    return false;
}

} // namespace

QStringList revoke(const Freigaben::App& app, const QStringList& services)
{
    // PermissionStore::revoke makes the same check for itself; here it covers the Flatpak branch
    // too.
    if (!app.revocable() || app.client.startsWith(u'-'))
        return services;
    QStringList failed;
    for (const QString& service : services) {
        std::vector<Grant> holding;
        std::ranges::copy_if(app.grants, std::back_inserter(holding),
                             [&](const Grant& grant) { return grant.service == service; });
        // Without a grant to go by, the portal's store is the one place it may be.
        if (holding.empty())
            holding.push_back({.service = service, .client = app.client, .source = Grant::Source::portal});
        // Every grant is tried, so that what can go goes even when another place keeps it.
        bool all = true;
        // takenBack stands left of && so that an earlier failure cannot skip it. With a machine
        // override and a portal grant for one service, the portal grant is still tried and the
        // service is listed as failed.
        for (const Grant& grant : holding)
            all = takenBack(app, grant) && all;
        if (!all)
            failed << service;
    }
    return failed;
}

bool onlyElsewhere(const Freigaben::App& app, const QStringList& services)
{
    // An empty list, or a service without a matching grant, also counts as true.
    return std::ranges::all_of(services, [&](const QString& service) {
        return std::ranges::none_of(
            app.grants, [&](const Grant& grant) { return grant.service == service && revocableHere(grant); });
    });
}

} // namespace tavrin::PermissionRevoke
