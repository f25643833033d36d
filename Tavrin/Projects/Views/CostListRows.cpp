/*
 * Builds the list as plain data from top to bottom: project rows in the order given, a line if
 * there are none, and the closing note.
 */
#include "Tavrin/Projects/Views/CostListRows.h"

#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Projects/CostRadar.h"

#include <QStringList>

namespace tavrin::CostListRows {

QString itemText(const CostItem& item)
{
    if (!item.sharedWith.isEmpty())
        return item.provider + QStringLiteral(" (shared)");
    return item.provider + QStringLiteral(": ") + item.detail;
}

// No value in `sorted` gives the note alone; an empty list gives the "No dormant project" line and
// the note. The two must stay apart, because only the second says that a scan found nothing. An
// empty `markOf` leaves the rows without marks.
std::vector<ListRow> rows(const std::optional<std::vector<CostProject>>& sorted, const CostBook& book,
                          const MarkOf& markOf)
{
    std::vector<ListRow> made;
    if (sorted) {
        for (const CostProject& project : *sorted) {
            QStringList parts;
            for (const CostItem& item : project.items)
                parts << itemText(item);
            // The state comes last: the provider Vercel with the detail shop-web and a state
            // "paused" read "Vercel: shop-web · paused".
            parts << project.state;
            const QString route = MainRoute::ofProject(project.id);
            ListRow row = ListRow::item(route, project.name, parts.join(QStringLiteral(" · ")),
                                        markOf ? markOf(project.path) : std::nullopt, route);
            row.trailing = CostRadar::shortText(CostRadar::sum(project.items, book.amountsOf(project.path)));
            row.trailingFigure = true;
            made.push_back(std::move(row));
        }
        if (sorted->empty())
            made.push_back(ListRow::emptyLine(QStringLiteral("No dormant project still holds cloud services."),
                                              QStringLiteral("checkmark.circle")));
    }
    ListRow note = ListRow::emptyLine(
        QStringLiteral("Only your account knows the amounts — enter them once on the project page, “?” means unknown. "
                       "Tavrin deletes nothing in the cloud."),
        QString());
    note.key = QStringLiteral("note");
    note.titleLines = 4;
    made.push_back(std::move(note));
    return made;
}

} // namespace tavrin::CostListRows
