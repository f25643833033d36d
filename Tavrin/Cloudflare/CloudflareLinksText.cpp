/*
 * Turns project ids and snapshot rows into sections of lines for a page. projects() resolves ids
 * against the cached folders and yields what belongsTo() lists; projectLine() goes the other way,
 * from a project's zones and Workers. A line with a button carries a key made of a prefix and an
 * identifier, so the target can be told from the key alone.
 */
#include "Tavrin/Cloudflare/CloudflareLinksText.h"

#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <algorithm>

namespace tavrin::CloudflareLinksText {

namespace {

// "no errors" or "1.5% errors": unlike the list, no threshold below which errors go unsaid.
QString errors(qint64 errors, qint64 requests)
{
    // Tested on the count, not on the share, so only a true zero reads as no errors.
    if (errors == 0)
        return QStringLiteral("no errors");
    // Without requests the share is 0.0 instead of a division by zero; 3 errors in 200 requests
    // give 0.015.
    const double share = requests < 1 ? 0.0 : double(errors) / double(requests);
    return Cloudflare::percent(share) + QStringLiteral(" errors");
}

} // namespace

std::vector<Project> projects(const std::vector<QUuid>& ids, const std::vector<FolderCache>& folders,
                              const QString& home)
{
    std::vector<Project> known;
    for (const QUuid& id : ids) {
        const auto folder = std::find_if(folders.begin(), folders.end(),
                                         [&id](const FolderCache& each) { return each.id == id; });
        // An id without a cached folder is skipped, so the result can be shorter than `ids`.
        if (folder == folders.end())
            continue;
        QString shown = folder->path;
        // The slash is part of the test: with home "/home/u", "/home/u/x" becomes "~/x", while
        // "/home/u2/x" stays whole.
        if (shown.startsWith(home + QLatin1Char('/')))
            shown.replace(0, home.size(), QStringLiteral("~"));
        known.push_back({id, folder->displayName, shown});
    }
    return known;
}

CloudflareZoneSection belongsTo(const std::vector<Project>& projects)
{
    CloudflareZoneSection section{.heading = QStringLiteral("Belongs to")};
    if (projects.empty())
        section.lines.push_back({.text = QStringLiteral("Not matched to a project in your watched folders (no route, "
                                                        "no CNAME, no Wrangler name fits).")});
    for (const Project& project : projects)
        section.lines.push_back({.text = project.name,
                                 .note = project.folder,
                                 .action = QStringLiteral("Open"),
                                 .actionKey = openPrefix + project.id.toString(QUuid::WithoutBraces)});
    return section;
}

std::optional<CloudflareZoneSection> projectLine(const std::vector<Cloudflare::Zone>& zones,
                                                 const std::vector<Cloudflare::Worker>& workers)
{
    if (zones.empty() && workers.empty())
        return std::nullopt;
    CloudflareZoneSection section{.heading = QStringLiteral("Cloudflare")};
    // Zones are keyed by id, Workers by name: a zone with id "z1" gives "view:cf:zone:z1".
    for (const Cloudflare::Zone& zone : zones)
        section.lines.push_back({.text = zone.name,
                                 .note = Cloudflare::count(zone.requests) + QStringLiteral(" requests · ")
                                     + errors(zone.serverErrors, zone.requests),
                                 .action = QStringLiteral("View"),
                                 .actionKey = viewPrefix + QStringLiteral("cf:zone:") + zone.id});
    for (const Cloudflare::Worker& worker : workers)
        section.lines.push_back({.text = QStringLiteral("Worker ") + worker.name,
                                 .note = Cloudflare::count(worker.requests) + QStringLiteral(" calls · ")
                                     + errors(worker.errors, worker.requests),
                                 .action = QStringLiteral("View"),
                                 .actionKey = viewPrefix + QStringLiteral("cf:worker:") + worker.name});
    return section;
}

} // namespace tavrin::CloudflareLinksText
