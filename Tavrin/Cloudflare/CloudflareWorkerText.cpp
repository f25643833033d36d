#include "Tavrin/Cloudflare/CloudflareWorkerText.h"

#include "portfolio-library/Cloudflare/CloudflareFindings.h"

#include <algorithm>

namespace tavrin::CloudflareWorkerText {

std::vector<CloudflareZoneSection> sections(const Cloudflare::Worker& worker,
                                            const std::vector<Cloudflare::Finding>& findings,
                                            const std::vector<CloudflareLinksText::Project>& projects, qint64 days)
{
    std::vector<CloudflareZoneSection> all;
    const auto finding = std::find_if(findings.begin(), findings.end(), [&](const Cloudflare::Finding& each) {
        return each.kind == Cloudflare::Finding::Kind::WorkerErrors && each.subject == worker.name;
    });
    if (finding != findings.end())
        all.push_back({.heading = finding->title,
                       .alert = CloudflareZoneSection::Alert::problem,
                       .prose = finding->why,
                       .details = Cloudflare::contract(*finding, days)});

    CloudflareZoneSection calls{.heading = QStringLiteral("Calls")};
    calls.lines.push_back({.text = Cloudflare::count(worker.requests) + QStringLiteral(" calls")});
    const double share = worker.requests < 1 ? 0.0 : double(worker.errors) / double(worker.requests);
    calls.lines.push_back({.text = worker.errors == 0 ? QStringLiteral("No errors")
                                                      : Cloudflare::count(worker.errors) + QStringLiteral(" errors (")
                                   + Cloudflare::percent(share) + QLatin1Char(')')});
    all.push_back(std::move(calls));

    all.push_back(CloudflareLinksText::belongsTo(projects));
    return all;
}

} // namespace tavrin::CloudflareWorkerText
