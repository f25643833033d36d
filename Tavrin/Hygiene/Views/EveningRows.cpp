/*
 * Turns the end-of-day report into list rows and names the route to select first. The report's own
 * split into open() and safe() entries decides the section, and both sections build their rows
 * through entryRow(). The project's route serves as the row key, which is what lets the list trace
 * a button press back to its entry.
 */
#include "Tavrin/Hygiene/Views/EveningRows.h"

#include "Tavrin/MainWindow/MainRoute.h"

namespace tavrin::EveningRows {

namespace {

ListRow entryRow(const Feierabend::Entry& entry, const MarkOf& mark)
{
    const QString route = MainRoute::ofProject(entry.projectId);
    ListRow row = ListRow::item(route, entry.name, entry.summary(), mark ? mark(entry.path) : std::nullopt, route);
    // An unknown count is taken as 0, so it offers no button by itself: uncommitted unknown with 2
    // unpushed offers it, both unknown does not.
    if (entry.uncommitted.value_or(0) >= 1 || entry.unpushed.value_or(0) >= 1)
        row.actions = {RowAction::offered(
            saveWithClaude,
            QStringLiteral("Opens Claude Code in a terminal: create commits and push — you see every step"))};
    return row;
}

void addSection(std::vector<ListRow>& rows, const QString& key, const QString& title,
                const std::vector<Feierabend::Entry>& entries, const MarkOf& mark)
{
    if (entries.empty())
        return;
    rows.push_back(ListRow::section(key, title));
    for (const Feierabend::Entry& entry : entries)
        rows.push_back(entryRow(entry, mark));
}

} // namespace

std::vector<ListRow> rows(const std::optional<Feierabend::Report>& report, const MarkOf& mark)
{
    if (!report)
        return {};
    std::vector<ListRow> shown;
    const QString check = QStringLiteral("checkmark.circle");
    // With no entries this line stands alone; when everything is saved, the second line is
    // followed by the "Saved" section.
    if (report->entries.empty())
        shown.push_back(ListRow::emptyLine(QStringLiteral("You haven’t touched any project today."), QString()));
    else if (report->open().empty())
        shown.push_back(ListRow::emptyLine(QStringLiteral("Everything is saved. Enjoy your evening."), check));
    addSection(shown, QStringLiteral("open"), QStringLiteral("Not saved yet"), report->open(), mark);
    addSection(shown, QStringLiteral("safe"), QStringLiteral("Saved"), report->safe(), mark);
    return shown;
}

std::optional<QString> firstRoute(const std::optional<Feierabend::Report>& report)
{
    if (!report)
        return std::nullopt;
    // Follows the order of the sections in rows(), so the first route belongs to the topmost
    // project row.
    const std::vector<Feierabend::Entry> open = report->open();
    const std::vector<Feierabend::Entry> safe = report->safe();
    if (!open.empty())
        return MainRoute::ofProject(open.front().projectId);
    if (!safe.empty())
        return MainRoute::ofProject(safe.front().projectId);
    return std::nullopt;
}

} // namespace tavrin::EveningRows
