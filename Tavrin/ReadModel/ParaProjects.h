#pragma once

// The rows of the PARA projects overview: the projects to continue, the others with open
// callouts (most first), and the others worked on lately, with the open callouts per project.

#include "Tavrin/ReadModel/SteeringItem.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tavrin {

struct ParaProjects {
    std::vector<SteeringItem> weiter;
    std::vector<SteeringItem> withZurufe;
    std::vector<SteeringItem> recent;
    QHash<QString, qsizetype> openZurufe; // by project path
};

} // namespace tavrin
