#pragma once

// What the tool check shows of each tool: its mark, its title with the version, its notes and
// its trailing control; the command line and the question before an installation; and what
// is said once an installer has run and the tool has been looked for again.

#include "Tavrin/Process/ToolCheck.h"

#include <QString>

#include <optional>

namespace tavrin::toolRows {

struct ToolRow {
    enum class Mark { found, missingNeeded, missingOptional };
    // What stands at the row's end: nothing (found), a spinner (installing), the grey
    // "needs …" (its installer is missing here) or the "Install…" button.
    enum class Control { none, progress, needsInstaller, install };

    QString id;
    QString title; // the name, then the version when one was read
    QString purpose;
    std::optional<QString> problem;
    Mark mark = Mark::found;
    Control control = Control::none;
    QString needs; // "needs npm" with Control::needsInstaller
    bool installEnabled = false; // one installation at a time
    bool operator==(const ToolRow&) const = default;
};

// `running`: the id of the tool being installed now; `problem`: what the tool's last
// installation left to say.
ToolRow row(const ToolCheck::Status& status, const ToolCheck::InstallCommand& command,
            const std::optional<QString>& running, const std::optional<QString>& problem);

// The command as it would be typed in a terminal: each word as it is, single-quoted where the
// shell would read it otherwise.
QString commandLine(const ToolCheck::InstallCommand& command);

// "Install GitHub CLI?", then the lead and, below it, the exact command.
struct InstallQuestion {
    QString message;
    QString lead;
    QString command;
    bool operator==(const InstallQuestion&) const = default;
};
InstallQuestion installQuestion(const ToolCheck::Tool& tool, const ToolCheck::InstallCommand& command);

// What stays under the tool after its installer ran (`error`: its failure text, absent when it
// ended well) and the tool was looked for again: the failure, or, when the installer ended
// well but the tool is still not found, that; nothing when it is there.
std::optional<QString> afterInstall(const std::optional<QString>& error, const ToolCheck::Status& again);

// The last line of the installation output: how it ended, in plain words.
QString outcomeLine(const ToolCheck::Tool& tool, const std::optional<QString>& problem);

} // namespace tavrin::toolRows
