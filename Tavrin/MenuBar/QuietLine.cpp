/*
 * Chooses at most one status line from a set of inputs. pick() tests the situations in turn and
 * returns at the first that holds, so a later input matters only when the earlier ones don't
 * apply. projectsToPick() cuts the project list down beforehand without changing the outcome,
 * which works as long as it uses the same tests as overlapLine() and missionEntry().
 */
#include "Tavrin/MenuBar/QuietLine.h"

#include <algorithm>

namespace tavrin {

namespace {

QuietLine overlapLine(const QuietLine::Overlap& overlap, const std::vector<FolderCache>& projects)
{
    QuietLine line{.kind = QuietLine::Kind::overlap,
                   .text = QStringLiteral("Claude Code and Codex are working in “") + overlap.name
                       + QStringLiteral("” at the same time — they can overwrite each other’s changes"),
                   .symbol = QStringLiteral("exclamationmark.triangle"),
                   .red = true,
                   .maxLines = 2,
                   .list = MainList::Arbeit,
                   .tooltip = QStringLiteral("Two AI tools in the same folder: what one writes, the other can "
                                             "overwrite. One waits, or one works in a copy of the folder (git "
                                             "worktree).")};
    // The selection stays unset when no known project has exactly the overlap's path; the line
    // still appears.
    for (const FolderCache& project : projects)
        if (project.path == overlap.path) {
            line.selection = project.id.toString(QUuid::WithoutBraces);
            break;
        }
    return line;
}

QuietLine missionLine(const FolderCache& project, const Mission& mission)
{
    // The click target is missionProject, so list keeps its default and selection stays empty.
    return {.kind = QuietLine::Kind::mission,
            .text = panelTexts::missionLabel(project.displayName, mission),
            .symbol = QStringLiteral("target"),
            .missionProject = project.id,
            .accessibility = panelTexts::missionAccessibility(project.displayName, mission)};
}

QuietLine plainLine(QuietLine::Kind kind, const QString& text, const QString& symbol, MainList list)
{
    return {.kind = kind, .text = text, .symbol = symbol, .list = list};
}

bool holdsOpenMission(const FolderCache& project)
{
    using State = Mission::State;
    // Both the record and its mission can be absent, and either one means no open mission.
    // missionEntry() relies on this test before it dereferences them.
    if (!project.data || !project.data->mission)
        return false;
    const State state = project.data->mission->state;
    return state == State::Planned || state == State::Running || state == State::Gated || state == State::Paused;
}

} // namespace

std::optional<std::pair<FolderCache, Mission>> QuietLine::missionEntry(const std::vector<FolderCache>& projects)
{
    const auto found = std::ranges::find_if(projects, holdsOpenMission);
    if (found == projects.end())
        return std::nullopt;
    // Copies both out, so the result doesn't depend on the vector's lifetime. The double
    // dereference is valid because holdsOpenMission() has found both values.
    return std::pair(*found, *found->data->mission);
}

std::vector<FolderCache> QuietLine::projectsToPick(const std::vector<FolderCache>& projects,
                                                   const std::optional<Overlap>& overlap)
{
    std::vector<FolderCache> kept;
    bool mission = false;
    // Without an overlap this half of the search counts as done from the start, so the loop can
    // stop at the first open mission and never dereferences an empty overlap.
    bool inOverlap = !overlap;
    for (auto project = projects.begin(); project != projects.end() && !(mission && inOverlap); ++project) {
        // Both tests run before the flags change, so a project that meets both is copied once.
        // With A plain, B in the overlap's folder and C and D on open missions, B and C are kept
        // and the loop ends before D.
        const bool firstMission = !mission && holdsOpenMission(*project);
        const bool firstInOverlap = !inOverlap && project->path == overlap->path;
        mission = mission || firstMission;
        inOverlap = inOverlap || firstInOverlap;
        if (firstMission || firstInOverlap)
            kept.push_back(*project);
    }
    return kept;
}

std::optional<QuietLine> QuietLine::pick(const Inputs& inputs)
{
    if (inputs.overlap)
        return overlapLine(*inputs.overlap, inputs.projects);
    if (const auto entry = missionEntry(inputs.projects))
        return missionLine(entry->first, entry->second);
    if (const auto advice = panelTexts::diskAdviceLine(inputs.disk)) {
        QuietLine line = plainLine(Kind::storage, *advice, QStringLiteral("externaldrive.badge.exclamationmark"),
                                   MainList::Mac);
        // Only the critical level turns the storage line red; other advice keeps the secondary
        // colour.
        line.red = inputs.disk.level == panelTexts::DiskAdvice::Level::kritisch;
        line.selection = QStringLiteral("advice");
        line.tooltip = QStringLiteral(
            "Recommended cleanup: Tavrin has gathered what is safe to remove — nothing happens without you.");
        return line;
    }
    if (inputs.underLoad)
        return plainLine(Kind::load, QStringLiteral("Mac under load — Rovivo Service paused"),
                         QStringLiteral("gauge.with.dots.needle.67percent"), MainList::Mac);
    // Zero removals fall through to the next situation; 3 gives “Freeing up · 3 left”.
    if (inputs.openRemovals > 0)
        return plainLine(Kind::freeing,
                         QStringLiteral("Freeing up · ") + QString::number(inputs.openRemovals)
                             + QStringLiteral(" left"),
                         QStringLiteral("externaldrive.badge.minus"), MainList::Mac);
    if (inputs.eveningLine)
        return plainLine(Kind::evening, *inputs.eveningLine, QStringLiteral("moon"), MainList::Feierabend);
    if (inputs.freshReport)
        return plainLine(Kind::report, QStringLiteral("New Rovivo Report"), QStringLiteral("newspaper"),
                         MainList::Bericht);
    if (inputs.tip) {
        QuietLine line = plainLine(Kind::tip,
                                   inputs.tip->text + QStringLiteral(" · ") + inputs.tip->action + QStringLiteral(" ›"),
                                   QStringLiteral("safari"), MainList::Mac);
        line.maxLines = 2;
        line.tip = inputs.tip;
        return line;
    }
    return std::nullopt;
}

} // namespace tavrin
