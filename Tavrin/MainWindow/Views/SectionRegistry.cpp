/*
 * Keeps each page's sections sorted as they are added, so that make can walk them once and build
 * the widgets in display order.
 */
#include "Tavrin/MainWindow/Views/SectionRegistry.h"

#include <algorithm>

namespace tavrin {

void SectionRegistry::add(CompositePage page, CompositeSection section)
{
    std::vector<CompositeSection>& sections = m_sections[page];
    // The place after the last equal order: with 10, 20, 20 held, another 20 goes to the end.
    const auto place = std::upper_bound(sections.begin(), sections.end(), section.order,
                                        [](int order, const CompositeSection& other) { return order < other.order; });
    sections.insert(place, std::move(section));
}

std::vector<QWidget*> SectionRegistry::make(CompositePage page, const QString& parameter, SectionOrders orders) const
{
    std::vector<QWidget*> widgets;
    const auto found = m_sections.find(page);
    if (found == m_sections.end())
        return widgets;
    for (const CompositeSection& section : found->second) {
        // The upper bound is exclusive: from 10 to 20 takes 10 but not 20, so adjoining ranges
        // share no section.
        if (section.order < orders.from || section.order >= orders.to)
            continue;
        if (QWidget* widget = section.make(parameter))
            widgets.push_back(widget);
    }
    return widgets;
}

} // namespace tavrin
