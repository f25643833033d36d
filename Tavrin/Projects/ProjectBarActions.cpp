/*
 * Connects the project bar's callbacks to the store: the launchers go through its desktop object,
 * the analyses through the requests found for it. Building the value starts nothing; work happens
 * when a callback is called.
 */
#include "Tavrin/Projects/ProjectBarActions.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

// The callbacks keep a reference to the store, so it must outlive the returned value and its
// copies.
ProjectBarActions ProjectBarActions::application(WibbeltStore& store)
{
    ProjectBarActions actions;
    actions.desktop.openTerminal = [&store](const QString& folder) { store.desktop().openTerminal(folder); };
    actions.desktop.openEditor = [&store](const QString& folder) { store.desktop().openEditor(folder); };
    // The requests are looked up on each press: the application attaches the analyses after the
    // views register.
    const auto analyses = [&store](void (AnalysisRequests::*start)(QUuid)) {
        // The member pointer is captured by value because the parameter ends with the outer call.
        return [&store, start](const QUuid& id) {
            // Without attached requests the press does nothing.
            if (AnalysisRequests* requests = AnalysisDoor::requests(store))
                (requests->*start)(id);
        };
    };
    actions.runFullAnalysis = analyses(&AnalysisRequests::runFullAnalysis);
    actions.analyzePotential = analyses(&AnalysisRequests::analyzePotential);
    actions.analyzeImplementation = analyses(&AnalysisRequests::analyzeImplementation);
    // Written out because the extra argument does not fit the helper's pointer type.
    actions.deepAnalyze = [&store](const QUuid& id) {
        if (AnalysisRequests* requests = AnalysisDoor::requests(store))
            requests->deepAnalyze(id, true);
    };
    return actions;
}

} // namespace tavrin
