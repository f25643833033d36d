#pragma once

// What the project bar hands on: the folder to the terminal and the editor, the project to the
// analyses. Values, so that a test records the calls instead of starting programs or analyses;
// an unset one does nothing. The folder and the repository's address go to the store's desktop
// opener.

#include "Tavrin/Projects/RowHooks.h"

#include <QUuid>

#include <functional>

namespace tavrin {

class WibbeltStore;

struct ProjectBarActions {
    // openTerminal and openEditor are the bar's; the rest stays unset.
    RowHooks desktop;
    std::function<void(const QUuid&)> runFullAnalysis;
    std::function<void(const QUuid&)> deepAnalyze; // forced: runs even when up to date
    std::function<void(const QUuid&)> analyzePotential;
    std::function<void(const QUuid&)> analyzeImplementation;

    // The running application's: the desktop's launchers and the store's analyses.
    static ProjectBarActions application(WibbeltStore& store);
};

} // namespace tavrin
