#pragma once

// What the "Project" route of the main window is made of beyond the project page itself: the
// sections the features add, and the parts of the tabs and the bar. Each may stay empty.

#include "Tavrin/MainWindow/CompositePage.h"
#include "Tavrin/Projects/ProjectBarActions.h"
#include "Tavrin/Projects/Views/ProjectPageCosts.h"
#include "Tavrin/Store/ProjectTab.h"
#include "portfolio-library/Rorarodor.h"

#include <QUuid>

#include <functional>
#include <vector>

class QWidget;

namespace tavrin {

struct ProjectRouteParts {
    // New widgets of the sections the features add to the page of the project (its id as text)
    // whose orders lie in the range, in order; while empty the page shows none.
    std::function<std::vector<QWidget*>(const QString& parameter, SectionOrders orders)> sections;
    ProjectPageCosts costs;
    // A new view of the project's sharpening rounds, for the "Sharpening Rounds" fold; while
    // empty the page has no such fold.
    std::function<QWidget*(const Rorarodor& loop)> sharpening;
    // A new page for one of the project's other tabs (report, README …); nullptr while none.
    std::function<QWidget*(QUuid id, ProjectTab tab)> tabPage;
    // What the project bar above every tab starts: launchers and analyses.
    ProjectBarActions bar;
    // A new "More actions" menu of a project, for the bar while the store has its folder entry;
    // nullptr while none.
    std::function<QWidget*(QUuid id)> moreActions;
};

} // namespace tavrin
