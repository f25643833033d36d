#pragma once

// What the project bar hands on: the folder to the terminal, the editor and the file manager,
// the repository's address to the browser, the project to the analyses. Values, so that a test
// records the calls instead of starting programs or analyses; an unset one does nothing.

#include "Tavrin/Projects/RowHooks.h"

#include <QUuid>

#include <functional>

namespace tavrin {

class WibbeltStore;

struct ProjectBarActions {
    // openTerminal, openEditor, showFolder and openUrl are the bar's; the rest stays unset.
    RowHooks desktop;
    std::function<void(const QUuid&)> runFullAnalysis;
    std::function<void(const QUuid&)> deepAnalyze; // forced: runs even when up to date
    std::function<void(const QUuid&)> analyzePotential;
    std::function<void(const QUuid&)> analyzeImplementation;

    // The running application's: the desktop's launchers and the store's analyses.
    static ProjectBarActions application(WibbeltStore& store);
};

} // namespace tavrin
