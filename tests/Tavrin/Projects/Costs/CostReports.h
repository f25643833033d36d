#pragma once

// A stand-in for the cost radar's folder scan: every candidate holds a Supabase service
// ("Supabase·NAME") and a domain ("Domain·NAME.com"), none of them shared.

#include "Tavrin/Projects/CostCandidate.h"
#include "Tavrin/Projects/CostProject.h"

#include <vector>

namespace tavrin::test {

inline std::vector<CostProject> serviceAndDomainReport(const std::vector<CostCandidate>& candidates)
{
    std::vector<CostProject> report;
    for (const CostCandidate& c : candidates) {
        const CostItem service{QStringLiteral("Supabase·") + c.name,
                               CostItem::Kind::Service,
                               QStringLiteral("Supabase"),
                               QStringLiteral("Project ") + c.name,
                               std::nullopt,
                               {}};
        const CostItem domain{QStringLiteral("Domain·") + c.name + QStringLiteral(".com"),
                              CostItem::Kind::Domain,
                              QStringLiteral("Domain"),
                              c.name + QStringLiteral(".com"),
                              std::nullopt,
                              {}};
        report.push_back({c.id, c.name, c.path, c.state, {service, domain}});
    }
    return report;
}

} // namespace tavrin::test
