/*
 * Turns the sorted Inbox sections into one flat list of rows, top to bottom. rows() chooses the
 * opening line, a warning or the empty hint, and fixes the order of the four groups. addGroup()
 * then writes each group as a heading and its callouts, with RowFacts handing it the lookups and
 * the time.
 */
#include "Tavrin/Callouts/Views/InboxRows.h"

#include "Tavrin/Callouts/Views/CalloutRow.h"
#include "common/StatusText.h"

namespace tavrin::InboxRows {

namespace {

// Holds references only, so it must not outlive the rows() call whose arguments it points to.
struct RowFacts {
    const std::function<std::optional<QString>(const Find&)>& placeOf;
    const std::function<bool(const Find&)>& notPrepared;
    const QDateTime& now;
};

void addGroup(std::vector<ListRow>& rows, const QString& key, const QString& title, const std::vector<Find>& finds,
              const RowFacts& facts, bool placed)
{
    // An empty group leaves no heading behind.
    if (finds.empty())
        return;
    rows.push_back(ListRow::section(key, title));
    for (const Find& find : finds) {
        // Both lookups may be empty functions, and calling an empty std::function throws, so each
        // is tested before it is called.
        ListRow row = calloutRow(find, placed && facts.placeOf ? facts.placeOf(find) : std::nullopt, facts.now,
                                 facts.notPrepared && facts.notPrepared(find));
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
                          const std::function<std::optional<QString>(const Find&)>& placeOf, const QDateTime& now,
                          const std::function<bool(const Find&)>& notPrepared, const std::optional<QString>& unreadable)
{
    std::vector<ListRow> rows;
    // A failed read comes first: an empty waiting list proves nothing then. The groups below are
    // still added from whatever the sections hold.
    if (unreadable)
        rows.push_back(ListRow::warningLine(
            statusText::failure(QStringLiteral("The callouts could not be read (") + *unreadable + u')')));
    else if (sections.waiting.empty())
        rows.push_back(ListRow::emptyLine(
            QStringLiteral("Empty. What Tavrin can’t assign to a project waits here until you decide."),
            QStringLiteral("checkmark.circle")));
    const RowFacts facts{placeOf, notPrepared, now};
    addGroup(rows, QStringLiteral("waiting"), counted(QStringLiteral("Waiting for you"), sections.waiting.size()),
             sections.waiting, facts, false);
    addGroup(rows, QStringLiteral("new"), counted(QStringLiteral("Brand new"), sections.brandNew.size()),
             sections.brandNew, facts, false);
    addGroup(rows, QStringLiteral("thoughts"), counted(QStringLiteral("Thoughts"), sections.thoughts.size()),
             sections.thoughts, facts, false);
    // The one group that shows where a callout went; its heading carries no count.
    addGroup(rows, QStringLiteral("recent"), QStringLiteral("Recently assigned"), sections.recentlyAssigned, facts,
             true);
    return rows;
}

} // namespace tavrin::InboxRows
