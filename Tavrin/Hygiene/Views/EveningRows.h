#pragma once

// What the End of Day list shows of the end-of-day report: its heading line, the projects not
// saved yet and the saved ones, each opening its project and marked with its verdict; a project
// with work to commit or push offers "Save with Claude". Pure, so tested as a table.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Records/EveningReport.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::EveningRows {

inline const QString saveWithClaude = QStringLiteral("Save with Claude");
inline const QString commitPrompt = QStringLiteral(
    "End of day: save the open work in this repo. Check git status and git diff, group related changes into "
    "sensible commits (no secrets, no build leftovers), and push the current branch if a remote exists. Ask before "
    "you discard anything.");

// A project's mark by its folder; none for a folder without one.
using MarkOf = std::function<std::optional<RowMark>(const QString& path)>;

// Rows keyed by the project's route; none while the report is still to come.
std::vector<ListRow> rows(const std::optional<Feierabend::Report>& report, const MarkOf& mark = {});
// The route the list selects first: the first project not saved, else the first saved one.
std::optional<QString> firstRoute(const std::optional<Feierabend::Report>& report);

} // namespace tavrin::EveningRows
