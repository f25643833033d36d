#pragma once

// What the bar above a project's detail content offers: the folder and GitHub buttons, the
// re-analyse button with its context menu, each worked out from the project's facts. Pure.

#include "Tavrin/ReadModel/AnalysisState.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin::ProjectBarButtons {

enum class Action { Terminal, Editor, Folder, GitHub, Reanalyze };

struct Button {
    Action action;
    QString symbol;
    QString tip;
    QString label; // the accessible name
    bool enabled = true;
    bool operator==(const Button&) const = default;
};

// The project's deep or full analysis runs: the re-analyse button waits for it to end. The
// single analyses alone do not count.
bool analysisRunning(const AnalysisState& runs, const QUuid& project);

// In their order; the GitHub button only for a project with a GitHub address.
std::vector<Button> buttons(bool hasGitHub, bool analysisRunning);

// The context menu of the re-analyse button; its entries are never disabled.
enum class SingleRun { DeepOnly, PotentialOnly, ImplementationOnly };
struct MenuEntry {
    SingleRun run;
    QString text;
};
std::vector<MenuEntry> reanalyzeMenu();
// Whether choosing the entry starts its analysis now: the deep analysis not while it runs
// already; the other two guard themselves in the store.
bool startsNow(SingleRun run, const AnalysisState& runs, const QUuid& project);

} // namespace tavrin::ProjectBarButtons
