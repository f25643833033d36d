#pragma once

// The sections the features add to the composite pages (the project page, Today, This
// Computer, …), each page's in ascending order.

#include "Tavrin/MainWindow/CompositePage.h"
#include "Tavrin/MainWindow/Views/CompositeSection.h"

#include <QString>

#include <map>
#include <vector>

class QWidget;

namespace tavrin {

class SectionRegistry final {
public:
    SectionRegistry() = default;
    SectionRegistry(const SectionRegistry&) = delete;
    SectionRegistry& operator=(const SectionRegistry&) = delete;

    // Sections of the same order stay in the order added.
    void add(CompositePage page, CompositeSection section);
    // New widgets for the sections of the page, in order; those with nothing to show are left out.
    std::vector<QWidget*> make(CompositePage page, const QString& parameter, SectionOrders orders = {}) const;

private:
    std::map<CompositePage, std::vector<CompositeSection>> m_sections;
};

} // namespace tavrin
