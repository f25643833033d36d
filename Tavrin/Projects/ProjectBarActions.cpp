#include "Tavrin/Projects/ProjectBarActions.h"

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

ProjectBarActions ProjectBarActions::application(WibbeltStore& store)
{
    ProjectBarActions actions;
    actions.desktop.openTerminal = [&store](const QString& folder) { store.desktop().openTerminal(folder); };
    actions.desktop.openEditor = [&store](const QString& folder) { store.desktop().openEditor(folder); };
    // The slice is looked up on each press: the application attaches it after the views register.
    const auto analyses = [&store](void (AnalysisStore::*start)(QUuid)) {
        return [&store, start](const QUuid& id) {
            if (AnalysisStore* slice = store.findSlice<AnalysisStore>())
                (slice->*start)(id);
        };
    };
    actions.runFullAnalysis = analyses(&AnalysisStore::runFullAnalysis);
    actions.analyzePotential = analyses(&AnalysisStore::analyzePotential);
    actions.analyzeImplementation = analyses(&AnalysisStore::analyzeImplementation);
    actions.deepAnalyze = [&store](const QUuid& id) {
        if (AnalysisStore* slice = store.findSlice<AnalysisStore>())
            slice->deepAnalyze(id, true);
    };
    return actions;
}

} // namespace tavrin
