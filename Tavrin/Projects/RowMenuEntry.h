#pragma once

// One entry of a project row's steering menu as the table shows it: a title line, a separator
// or an action with the text it acts on. The view draws it; the row actions carry it out.

#include <QString>

namespace tavrin {

struct RowMenuEntry final {
    enum class Action {
        None,
        AcceptProposal,
        DecideVerdict,
        SetGoal,
        StopRunning,
        ShowCosts,
        UndoDecision,
        DeleteProject
    };

    Action action = Action::None;
    // Empty for a separator.
    QString title;
    // The id, "id|verdict" or folder path the action reads (RowPayload).
    QString payload;
    // The design kit's symbol name and the word a screen reader says for it; empty without one.
    QString symbol;
    QString symbolText;
    bool enabled = true;
    bool checked = false;

    bool isSeparator() const { return title.isEmpty(); }
    static RowMenuEntry separator() { return {}; }
    bool operator==(const RowMenuEntry&) const = default;
};

} // namespace tavrin
