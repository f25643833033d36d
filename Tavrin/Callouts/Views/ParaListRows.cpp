/*
 * Builds the lines of the PARA lists as row data from the inputs handed in; it draws nothing and
 * keeps nothing between calls. areaRows(), resourceRows(), archiveRows() and projectRows() each
 * make one whole list, hints for an empty one included. They share calloutRow() and projectLine()
 * for single lines and addSection() for headed groups. firstRoute() reads a finished list and
 * names the route that may be opened without a click.
 */
#include "Tavrin/Callouts/Views/ParaListRows.h"

#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "common/Formatters.h"
#include "common/PlatformText.h"
#include "common/Text.h"

#include <QHash>
#include <QLocale>
#include <QTextBoundaryFinder>

namespace tavrin::paraListRows {

namespace {

const QString dot = QStringLiteral(" · ");

// QUuid writes lower-case letters. The callout, area and suggestion strings below all pass through
// here, so one id has one spelling in keys and routes, which are compared as text.
QString upperId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The first `count` characters as the reader sees them: a letter with its accents or an emoji
// is never split.
QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // toNextBoundary() gives -1 once the end is passed. For "abc" and a count of 120, three steps
    // reach the end, the fourth fails and the text comes back whole. No ellipsis marks a cut.
    for (qsizetype seen = 0; seen < count; ++seen)
        if (finder.toNextBoundary() < 0)
            return text;
    return text.left(finder.position());
}

QString titleOf(const Find& find)
{
    return CalloutText::rowWords(find.title.value_or(find.rawValue));
}

// The project wins over the area. An area id that the book no longer knows gives no place rather
// than an error.
std::optional<QString> placeOf(const Find& find, const Names& names)
{
    if (find.project)
        return CalloutNames::projectName(find.project, names.folders);
    if (find.area)
        if (const ParaBook::Area* area = names.para.areaWithId(*find.area))
            return area->name;
    return std::nullopt;
}

void addSection(std::vector<ListRow>& rows, const QString& key, const QString& title, const std::vector<ListRow>& items)
{
    // No heading without lines, so callers can pass every group without testing it.
    if (items.empty())
        return;
    rows.push_back(ListRow::section(key, title));
    rows.insert(rows.end(), items.begin(), items.end());
}

// A negative limit means all. The order of `finds` is kept, so a limit keeps the first ones.
std::vector<ListRow> calloutRows(const std::vector<Find>& finds, const Names& names, qsizetype limit = -1)
{
    std::vector<ListRow> rows;
    for (const Find& find : finds) {
        if (limit >= 0 && qsizetype(rows.size()) >= limit)
            break;
        rows.push_back(calloutRow(find, true, names));
    }
    return rows;
}

// A project without a decision passes nullopt on, and VerdictLook picks the mark for that case
// too.
RowMark decisionMark(const SteeringItem& item)
{
    return VerdictLook::mark(item.decision ? std::optional(item.decision->verdict) : std::nullopt);
}

ListRow projectLine(const SteeringItem& item, const QString& subtitle)
{
    return ListRow::item(QStringLiteral("row:") + MainRoute::ofProject(item.id), item.name, subtitle,
                         decisionMark(item), MainRoute::ofProject(item.id));
}

QString areaSubtitle(const ParaBook::Area& area, const AreasInputs& inputs)
{
    QStringList names;
    // first() must not be asked for more than the list holds, hence the min: an area with two
    // projects names two, one with six names the first four.
    for (const QString& path : area.projectPaths.first(std::min<qsizetype>(4, area.projectPaths.size())))
        names << *CalloutNames::projectName(path, inputs.folders);
    QString subtitle = names.isEmpty() ? QStringLiteral("no projects yet") : names.join(QStringLiteral(", "));
    // Built from all the area's projects, not just the four named, so the open count covers the
    // unnamed ones too. Six projects with three open callouts read "A, B, C, D · 3 open".
    const QSet<QString> paths(area.projectPaths.begin(), area.projectPaths.end());
    qsizetype open = 0;
    for (const Find& find : calloutLists::forArea(inputs.finds, area.id, paths))
        open += calloutLists::isOpen(find) ? 1 : 0;
    if (open > 0)
        subtitle += dot + QString::number(open) + QStringLiteral(" open");
    return subtitle;
}

} // namespace

QString calloutRoute(const QUuid& id)
{
    return QStringLiteral("find:") + upperId(id);
}

QString areaRoute(const QUuid& id)
{
    return QStringLiteral("area:") + upperId(id);
}

// Only a key, never a route: a suggestion has no page to open.
QString suggestionKey(const QUuid& id)
{
    return QStringLiteral("suggestion:") + upperId(id);
}

// The subtitle runs type, place, words, and a missing part leaves no stray dot because the parts
// are joined at the end. Key and route are the same text.
ListRow calloutRow(const Find& find, bool showProject, const Names& names)
{
    QStringList parts;
    if (find.type)
        parts << CalloutNames::typeLabel(*find.type);
    if (showProject)
        if (std::optional<QString> place = placeOf(find, names))
            parts << *place;
    // The summary goes before the callout's own text. The capture time is the last resort, used
    // only when no other part was found, so that the line is not left bare.
    if (std::optional<QString> words = find.summary ? find.summary : find.text)
        parts << firstCharacters(*words, 120);
    else if (parts.isEmpty())
        parts << CalloutText::captureTime(find.capturedAt);
    return ListRow::item(calloutRoute(find.id), titleOf(find), parts.join(dot), std::nullopt, calloutRoute(find.id));
}

// The note comes first, then at most six project names; with neither, the subtitle is empty.
QString suggestionSubtitle(const ParaBook::Area& suggestion, const std::vector<FolderCache>& folders)
{
    QStringList names;
    for (const QString& path : suggestion.projectPaths.first(std::min<qsizetype>(6, suggestion.projectPaths.size())))
        names << *CalloutNames::projectName(path, folders);
    QStringList parts;
    if (suggestion.note && !suggestion.note->isEmpty())
        parts << *suggestion.note;
    if (!names.isEmpty())
        parts << names.join(QStringLiteral(", "));
    return parts.join(dot);
}

std::vector<ListRow> areaRows(const AreasInputs& inputs)
{
    std::vector<ListRow> rows;
    rows.push_back(ListRow::item(QStringLiteral("vocab"), QStringLiteral("Project Vocabulary"),
                                 QStringLiteral("%1 of %2 projects — short names, synonyms, tags")
                                     .arg(inputs.projectsWithVocabulary)
                                     .arg(inputs.folders.size()),
                                 std::nullopt, vocabRoute));
    // While suggestions are being made the heading shows even with none to list yet, and it gives
    // no count because the number may still change.
    if (inputs.suggesting || !inputs.suggestions.empty())
        rows.push_back(ListRow::section(QStringLiteral("suggestions"),
                                        inputs.suggesting ? QStringLiteral("Tavrin is suggesting areas …")
                                                          : QStringLiteral("Suggestions · ")
                                                + QString::number(inputs.suggestions.size())));
    for (const ParaBook::Area& suggestion : inputs.suggestions) {
        // Never selected: its two actions are all a click on it does.
        ListRow row = ListRow::item(suggestionKey(suggestion.id), suggestion.name,
                                    suggestionSubtitle(suggestion, inputs.folders), std::nullopt, {});
        // A press reports only the row's key and the button's caption, so the key has to carry the
        // suggestion's id.
        row.actions = RowAction::offered(QStringList{acceptAction, dismissAction});
        rows.push_back(std::move(row));
    }
    // The hint needs both lists empty: with a suggestion on show, the reader already sees what an
    // area is.
    if (inputs.para.areas.empty() && inputs.suggestions.empty()) {
        rows.push_back(
            ListRow::emptyLine(QStringLiteral("An area bundles projects that belong together — callouts "
                                              "about them land there when they belong to no single project."),
                               QStringLiteral("square.grid.2x2")));
        return rows;
    }
    // This heading only parts the areas from the suggestions above; without suggestions the areas
    // follow the vocabulary line directly.
    if (!inputs.suggestions.empty())
        rows.push_back(ListRow::section(QStringLiteral("areas"), QStringLiteral("Your areas")));
    for (const ParaBook::Area& area : inputs.para.areas)
        rows.push_back(
            ListRow::item(areaRoute(area.id), area.name, areaSubtitle(area, inputs), std::nullopt, areaRoute(area.id)));
    return rows;
}

std::vector<ListRow> resourceRows(const std::vector<Find>& resources, const Names& names, const QDateTime& now)
{
    std::vector<Find> followUp;
    std::vector<Find> links;
    // Each callout goes into exactly one group, in the order given, and all are judged against the
    // same `now`.
    for (const Find& find : resources)
        (find.isDue(now) ? followUp : links).push_back(find);
    std::vector<ListRow> rows;
    addSection(rows, QStringLiteral("followUp"), QStringLiteral("Follow-up"), calloutRows(followUp, names));
    // The links are counted only when they stand alone: five links with none due read "Links · 5",
    // while two due and three others read "Follow-up" and "Links".
    addSection(rows, QStringLiteral("links"),
               followUp.empty() ? QStringLiteral("Links · ") + QString::number(links.size()) : QStringLiteral("Links"),
               calloutRows(links, names));
    if (resources.empty())
        rows.push_back(
            ListRow::emptyLine(PlatformText::shown(QStringLiteral("Links, repos and videos — shared from the iPhone or "
                                                                  "captured here from the clipboard with ⌘⇧M. Tavrin "
                                                                  "explains them and says which project they fit.")),
                               QStringLiteral("link")));
    return rows;
}

QString archivedProjectSubtitle(const SteeringItem& item)
{
    // A missing vision becomes empty text, so the checks below need only one case.
    const QString vision = item.vision.value_or(QString()).left(100);
    if (!item.decision || !item.decision->reviewAt)
        return vision;
    // Ten characters hold the date of an ISO timestamp; a time after it is dropped.
    QString subtitle = QStringLiteral("Review date ") + item.decision->reviewAt->left(10);
    if (!vision.isEmpty())
        subtitle += dot + vision;
    return subtitle;
}

std::vector<ListRow> archiveRows(const std::vector<Find>& archived, const std::vector<SteeringItem>& parked,
                                 const std::vector<SteeringItem>& stopped, const Names& names)
{
    std::vector<ListRow> rows;
    if (archived.empty() && parked.empty() && stopped.empty())
        rows.push_back(ListRow::emptyLine(
            QStringLiteral("Done callouts, parked and stopped projects land here — nothing disappears silently."),
            QStringLiteral("archivebox")));
    // The heading counts all archived callouts, while the rows stop at `archiveShown`, so the
    // number can be larger than the lines below it.
    addSection(rows, QStringLiteral("done"),
               QStringLiteral("Done and discarded callouts · ") + QString::number(archived.size()),
               calloutRows(archived, names, archiveShown));
    const auto projectLines = [](const std::vector<SteeringItem>& items) {
        std::vector<ListRow> lines;
        for (const SteeringItem& item : items)
            lines.push_back(projectLine(item, archivedProjectSubtitle(item)));
        return lines;
    };
    addSection(rows, QStringLiteral("parked"),
               QStringLiteral("Parked — resting until the review date · ") + QString::number(parked.size()),
               projectLines(parked));
    addSection(rows, QStringLiteral("stopped"), QStringLiteral("Stopped · ") + QString::number(stopped.size()),
               projectLines(stopped));
    return rows;
}

std::vector<ListRow> projectRows(const ProjectsInputs& inputs)
{
    // Each project's newest open callout, from one pass over the callouts (newest first).
    QHash<QString, const Find*> newestOpen;
    // The first open callout met for a project stays and later ones are skipped, which gives the
    // newest only while the input is sorted newest first. The map points into `inputs.finds`, so
    // that vector must not change while the rows are built.
    for (const Find& find : inputs.finds)
        if (find.project && calloutLists::isOpen(find) && !newestOpen.contains(*find.project))
            newestOpen.insert(*find.project, &find);

    const ParaProjects& projects = inputs.projects;
    const auto row = [&](const SteeringItem& item) {
        QStringList parts;
        if (const ParaBook::Area* area = inputs.para.areaOf(item.path))
            parts << QStringLiteral("Area ") + area->name;
        // The goal lookup is optional, and an empty function must not be called.
        if (inputs.openGoal)
            if (std::optional<QString> goal = inputs.openGoal(item.path))
                parts << QStringLiteral("Goal: ") + *goal;
        // value() gives a null pointer for a project without an open callout.
        if (const Find* find = newestOpen.value(item.path))
            parts << titleOf(*find);
        // The age of the last work shows only when area, goal and callout are all missing.
        if (parts.isEmpty() && item.staleDays)
            parts << QStringLiteral("worked on ") + formatters::daysAgo(*item.staleDays);
        ListRow line = projectLine(item, parts.join(dot));
        // The number comes from the inputs because the map above keeps just one callout per
        // project. At zero the right side stays blank.
        const qsizetype open = projects.openZurufe.value(item.path, 0);
        if (open >= 1)
            line.trailing = text::counted(open, QStringLiteral("callout"), QStringLiteral("callouts"));
        return line;
    };
    const auto lines = [&](const std::vector<SteeringItem>& items) {
        std::vector<ListRow> result;
        for (const SteeringItem& item : items)
            result.push_back(row(item));
        return result;
    };

    std::vector<ListRow> rows;
    // The 14 days are only words here; which projects count as recent is settled before the inputs
    // arrive, so the two must be changed together.
    if (projects.weiter.empty() && projects.withZurufe.empty() && projects.recent.empty())
        rows.push_back(ListRow::emptyLine(
            QStringLiteral("No active project: nothing on “Continue”, no open callouts, nothing in the last 14 days."),
            QStringLiteral("folder")));
    addSection(rows, QStringLiteral("weiter"),
               QStringLiteral("Continuing · ") + QString::number(projects.weiter.size()), lines(projects.weiter));
    addSection(rows, QStringLiteral("withCallouts"), QStringLiteral("With open callouts"), lines(projects.withZurufe));
    addSection(rows, QStringLiteral("recent"), QStringLiteral("Active, not decided yet"), lines(projects.recent));
    ListRow note = ListRow::emptyLine(
        QStringLiteral("Parked and stopped projects are in the Archive. Deciding happens under Steering."), {});
    note.key = QStringLiteral("note"); // beside the hint, which is "empty"
    rows.push_back(note);
    return rows;
}

// Headings, hints and suggestions are passed over because they cannot be selected. For the
// vocabulary line, a suggestion, a heading and an area, the area's route is returned; a list with
// nothing but the vocabulary line and the hint gives none.
std::optional<QString> firstRoute(const std::vector<ListRow>& rows)
{
    // The vocabulary line is opened by hand only.
    for (const ListRow& row : rows)
        if (row.selectable() && row.route != vocabRoute)
            return row.route;
    return std::nullopt;
}

} // namespace tavrin::paraListRows
