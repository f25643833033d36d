/*
 * Turns one Worker into page sections in a fixed order: its error finding if there is one, then
 * its calls, then the projects it belongs to. The caller passes in everything the text is built
 * from, and the last two sections are there even for a Worker without calls or projects.
 */
#include "Tavrin/Cloudflare/CloudflareWorkerText.h"

#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <algorithm>

namespace tavrin::CloudflareWorkerText {

std::vector<CloudflareZoneSection> sections(const Cloudflare::Worker& worker,
                                            const std::vector<Cloudflare::Finding>& findings,
                                            const std::vector<Project>& projects)
{
    std::vector<CloudflareZoneSection> all;
    // Kind is compared as well as subject, since other findings may carry a different sort of
    // subject, such as a zone id.
    const auto finding = std::find_if(findings.begin(), findings.end(), [&](const Cloudflare::Finding& each) {
        return each.kind == Cloudflare::Finding::Kind::WorkerErrors && each.subject == worker.name;
    });
    if (finding != findings.end())
        all.push_back({.heading = finding->title, .prose = finding->why});

    CloudflareZoneSection calls{.heading = QStringLiteral("Calls")};
    calls.lines.push_back({.text = Cloudflare::count(worker.requests) + QStringLiteral(" calls")});
    // Zero requests would divide by zero, so the share is then 0.0. With 3 errors in 120 calls it
    // is 0.025, which percent() puts into words.
    const double share = worker.requests < 1 ? 0.0 : double(worker.errors) / double(worker.requests);
    calls.lines.push_back({.text = worker.errors == 0 ? QStringLiteral("No errors")
                                                      : Cloudflare::count(worker.errors) + QStringLiteral(" errors (")
                                   + Cloudflare::percent(share) + QLatin1Char(')')});
    all.push_back(std::move(calls));

    CloudflareZoneSection belongs{.heading = QStringLiteral("Belongs to")};
    if (projects.empty())
        belongs.lines.push_back({.text = QStringLiteral("Not matched to a project in your watched folders (no route, "
                                                        "no CNAME, no Wrangler name fits).")});
    for (const Project& project : projects)
        belongs.lines.push_back({.text = project.name, .note = project.folder});
    all.push_back(std::move(belongs));
    return all;
}

} // namespace tavrin::CloudflareWorkerText
