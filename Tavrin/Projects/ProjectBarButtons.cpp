/*
 * Works out the bar's buttons and re-analyse menu from a GitHub flag and the sets of running
 * analyses. analysisRunning feeds the button list, whereas startsNow asks about one menu entry at
 * the moment it is chosen.
 */
#include "Tavrin/Projects/ProjectBarButtons.h"

namespace tavrin::ProjectBarButtons {

bool analysisRunning(const AnalysisState& runs, const QUuid& project)
{
    return runs.deepAnalyzingIds.contains(project) || runs.fullAnalysisIds.contains(project);
}

std::vector<Button> buttons(bool hasGitHub, bool analysisRunning)
{
    std::vector<Button> shown = {
        {Action::Terminal, QStringLiteral("apple.terminal"), QStringLiteral("Open in Terminal"),
         QStringLiteral("Open in Terminal")},
        {Action::Editor, QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("Open in Editor"),
         QStringLiteral("Open in Editor")},
        {Action::Folder, QStringLiteral("folder"), QStringLiteral("Show in Finder"), QStringLiteral("Show in Finder")},
    };
    if (hasGitHub)
        shown.push_back({Action::GitHub, QStringLiteral("globe"), QStringLiteral("Open on GitHub"),
                         QStringLiteral("Open on GitHub")});
    // While an analysis runs, the tip changes and the button is disabled, but it keeps its place
    // and its accessible name.
    shown.push_back({Action::Reanalyze, QStringLiteral("sparkles"),
                     analysisRunning
                         ? QStringLiteral("Analyzing…")
                         : QStringLiteral("Re-analyze everything (deep, potential, audit, worth it?, marketing)"),
                     QStringLiteral("Re-analyze everything"), !analysisRunning});
    return shown;
}

std::vector<MenuEntry> reanalyzeMenu()
{
    return {{SingleRun::DeepOnly, QStringLiteral("Deep Analysis Only")},
            {SingleRun::PotentialOnly, QStringLiteral("Potential Only")},
            {SingleRun::ImplementationOnly, QStringLiteral("Implementation Audit Only")}};
}

// Each entry looks only at the set of its own analysis. A project that is in fullAnalysisIds but
// not in deepAnalyzingIds disables the button through analysisRunning, yet DeepOnly still returns
// true here.
bool startsNow(SingleRun run, const AnalysisState& runs, const QUuid& project)
{
    switch (run) {
    case SingleRun::DeepOnly:
        return !runs.deepAnalyzingIds.contains(project);
    case SingleRun::PotentialOnly:
        return !runs.analyzingPotentialIds.contains(project);
    case SingleRun::ImplementationOnly:
        return !runs.implementingIds.contains(project);
    }
    // Reached only by a value outside the named entries, which starts nothing.
    return false;
}

} // namespace tavrin::ProjectBarButtons
