#pragma once

// The project's further actions as its actions menu lists them: titles, symbols and whether
// each can be chosen, from facts of the project's record and steering row, and the questions
// asked before the actions that cannot be taken back lightly. Pure.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"
#include "Tavrin/Store/FolderCache.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct ProjectMenuFacts {
    QString name;
    bool retired = false;
    bool frozen = false;
    bool notYours = false; // the steering row is a fork or someone else's repository
    bool ideaSent = false;
    bool setupCheckRunning = false;
    std::optional<PortfolioDecision> decision;
    std::optional<QString> slug; // the GitHub repository, read from the record's remote

    // `steering`: the project's steering row, when there is one.
    static ProjectMenuFacts of(const FolderCache& row, const SteeringItem* steering, bool setupCheckRunning);
    bool operator==(const ProjectMenuFacts&) const = default;
};

struct ProjectMenuEntry {
    enum class Action {
        SetupCheck,
        UpdateDependencies,
        StartProject,
        SendIdea,
        Retire,
        Reactivate,
        Freeze,
        Unfreeze,
        Archive,
        Delete
    };

    Action action;
    QString title;
    QString symbol;
    bool enabled = true;
    bool separatorBefore = false;

    bool operator==(const ProjectMenuEntry&) const = default;
};

// A question with a button that goes ahead and one that cancels.
struct ProjectQuestion {
    QString title;
    QString message;
    QString confirm;
    bool destructive = false;

    bool operator==(const ProjectQuestion&) const = default;
};

namespace ProjectMenu {

std::vector<ProjectMenuEntry> entries(const ProjectMenuFacts& facts);

// What the agent is asked to do for the two AI entries.
QString dependencyTask();
QString startTask();

ProjectQuestion retireQuestion(const ProjectMenuFacts& facts);
ProjectQuestion archiveQuestion(const ProjectMenuFacts& facts);
// Reactivating replaces the project's decision; asked only when it has one.
std::optional<ProjectQuestion> reactivateQuestion(const ProjectMenuFacts& facts);

} // namespace ProjectMenu

} // namespace tavrin
