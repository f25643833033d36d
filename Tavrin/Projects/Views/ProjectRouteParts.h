#pragma once

// What the "Project" route of the main window is made of beyond the project page itself: the
// parts other features supply. Each may stay empty.

#include "Tavrin/Projects/ProjectBarActions.h"
#include "Tavrin/Projects/Views/ProjectPageCosts.h"
#include "Tavrin/Projects/Views/ProjectPageVault.h"
#include "Tavrin/Store/ProjectTab.h"
#include "portfolio-library/Rorarodor.h"

#include <QUuid>

#include <functional>

class QObject;
class QWidget;

namespace tavrin {

struct ProjectRouteParts {
    ProjectPageCosts costs;
    // The "In the Vault" fold.
    ProjectPageVault vault;
    // A new view of the project's sharpening rounds, for the "Sharpening Rounds" fold; while
    // empty the page has no such fold.
    std::function<QWidget*(const Rorarodor& loop)> sharpening;
    // The project's callouts, for the "Callouts" fold: a new view of them for a project path,
    // and whether there is anything to show (open callouts or a vocabulary); while empty the
    // page has no such fold. `watch` calls `changed` (for as long as `receiver` lives) when
    // the callouts or what recognises them changed.
    struct Callouts {
        std::function<QWidget*(const QString& path)> section;
        std::function<bool(const QString& path)> present;
        std::function<void(QObject* receiver, std::function<void()> changed)> watch;
    } callouts;
    // A new page for one of the project's other tabs (report, README …); nullptr while none.
    std::function<QWidget*(QUuid id, ProjectTab tab)> tabPage;
    // What the project bar above every tab starts: launchers and analyses.
    ProjectBarActions bar;
    // A new "More actions" menu of a project, for the bar while the store has its folder entry;
    // nullptr while none.
    std::function<QWidget*(QUuid id)> moreActions;
};

} // namespace tavrin
