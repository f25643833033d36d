#pragma once

// The lines of the PARA lists: the areas (with the vocabulary line), the resources, the archive
// and the active projects. Pure, so that each is tested as a table with a fixed clock.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/ReadModel/ParaProjects.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin::paraListRows {

// What names a callout's project and area.
struct Names {
    const std::vector<FolderCache>& folders;
    const ParaBook& para;
};

// "find:" and the callout's id in upper case.
QString calloutRoute(const QUuid& id);
QString areaRoute(const QUuid& id);
inline const QString vocabRoute = QStringLiteral("vocab");

// A callout's line: its title (else what was captured), and its type, place (when asked for)
// and summary or clean text (cut to 120 characters) on the subtitle; the capture time when
// nothing else is there.
ListRow calloutRow(const Find& find, bool showProject, const Names& names);

// A suggestion's reason and the names of its first six projects.
QString suggestionSubtitle(const ParaBook::Area& suggestion, const std::vector<FolderCache>& folders);

struct AreasInputs {
    const ParaBook& para;
    const std::vector<FolderCache>& folders;
    const std::vector<Find>& finds;
    qsizetype projectsWithVocabulary = 0;
    // The areas the AI suggested, not yet accepted or dismissed, and whether it is being asked.
    const std::vector<ParaBook::Area>& suggestions;
    bool suggesting = false;
};
// The key of a suggestion's line; its actions are acceptAction and dismissAction.
QString suggestionKey(const QUuid& id);
inline const QString acceptAction = QStringLiteral("Accept");
inline const QString dismissAction = QStringLiteral("No");
// The vocabulary line; the suggestions under their heading, each with "Accept" and "No"; then
// the areas in book order (headed "Your areas" below suggestions, or the hint when there is none).
std::vector<ListRow> areaRows(const AreasInputs& inputs);

// Open links and things to keep, those due for a look first.
std::vector<ListRow> resourceRows(const std::vector<Find>& resources, const Names& names, const QDateTime& now);

// How many closed callouts the archive lists (its heading counts them all).
inline constexpr qsizetype archiveShown = 100;
// Closed callouts (the first archiveShown, counted in full), parked and stopped projects.
std::vector<ListRow> archiveRows(const std::vector<Find>& archived, const std::vector<SteeringItem>& parked,
                                 const std::vector<SteeringItem>& stopped, const Names& names);
// "Review date 2025-03-01 · " and the vision's first 100 characters, each when there.
QString archivedProjectSubtitle(const SteeringItem& item);

struct ProjectsInputs {
    const ParaProjects& projects;
    const ParaBook& para;
    const std::vector<Find>& finds; // for each project's newest open callout
    // The project's open goal, when goals are kept.
    std::function<std::optional<QString>(const QString& path)> openGoal;
};
std::vector<ListRow> projectRows(const ProjectsInputs& inputs);

// The route of the first selectable line; none when there is none.
std::optional<QString> firstRoute(const std::vector<ListRow>& rows);

} // namespace tavrin::paraListRows
