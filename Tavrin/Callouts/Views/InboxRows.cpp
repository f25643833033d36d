#include "Tavrin/Callouts/Views/InboxRows.h"

#include "Tavrin/Callouts/Views/CalloutRow.h"

namespace tavrin::InboxRows {

namespace {

void addGroup(std::vector<ListRow>& rows, const QString& key, const QString& title, const std::vector<Find>& finds,
              const std::function<std::optional<QString>(const Find&)>& placeOf, const QDateTime& now)
{
    if (finds.empty())
        return;
    rows.push_back(ListRow::section(key, title));
    for (const Find& find : finds) {
        ListRow row = calloutRow(find, placeOf ? placeOf(find) : std::nullopt, now);
        // A callout may stand in two groups; its key stays unique per group.
        row.key = key + u':' + row.key;
        rows.push_back(std::move(row));
    }
}

QString counted(const QString& title, std::size_t count)
{
    return title + QStringLiteral(" · ") + QString::number(count);
}

} // namespace

std::vector<ListRow> rows(const InboxSections& sections,
                          const std::function<std::optional<QString>(const Find&)>& placeOf, const QDateTime& now)
{
    std::vector<ListRow> rows;
    if (sections.waiting.empty())
        rows.push_back(ListRow::emptyLine(
            QStringLiteral("Empty. What Tavrin can’t assign to a project waits here until you decide."),
            QStringLiteral("checkmark.circle")));
    addGroup(rows, QStringLiteral("waiting"), counted(QStringLiteral("Waiting for you"), sections.waiting.size()),
             sections.waiting, {}, now);
    addGroup(rows, QStringLiteral("new"), counted(QStringLiteral("Brand new"), sections.brandNew.size()),
             sections.brandNew, {}, now);
    addGroup(rows, QStringLiteral("thoughts"), counted(QStringLiteral("Thoughts"), sections.thoughts.size()),
             sections.thoughts, {}, now);
    addGroup(rows, QStringLiteral("recent"), QStringLiteral("Recently assigned"), sections.recentlyAssigned, placeOf,
             now);
    return rows;
}

} // namespace tavrin::InboxRows
