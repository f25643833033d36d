#pragma once

// The PARA places of the callouts as other features read them: the PARA book, the rows of the
// PARA projects page and the number of areas. The callouts feature fills it.

#include "Tavrin/ReadModel/ParaProjects.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/ParaBook.h"

#include <vector>

namespace tavrin {

class ParaReading {
public:
    // The PARA book: the areas, nicknames, vocabulary and the questions put off.
    virtual const ParaBook& book() const = 0;
    // The PARA projects overview over the steering rows; `weiter` is the list of projects to continue.
    virtual ParaProjects paraProjectRows(const std::vector<SteeringItem>& steering,
                                         std::vector<SteeringItem> weiter) const = 0;
    // The rows of the PARA projects page (projects to continue, with open callouts, worked on
    // lately), counted over its three groups, and the areas of the PARA book.
    virtual qsizetype paraProjectRowCount() const = 0;
    virtual qsizetype areaCount() const = 0;

protected:
    ParaReading() = default;
    ~ParaReading() = default;
    ParaReading(const ParaReading&) = default;
    ParaReading& operator=(const ParaReading&) = default;
};

} // namespace tavrin
