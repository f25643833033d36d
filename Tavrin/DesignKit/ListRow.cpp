/*
 * Builds list rows through one factory per sort of row, each filling the fields that sort needs
 * and leaving the rest at their defaults.
 */
#include "Tavrin/DesignKit/ListRow.h"

namespace tavrin {

ListRow ListRow::item(QString key, QString title, QString subtitle, std::optional<RowMark> mark, QString route)
{
    ListRow row;
    row.key = std::move(key);
    row.title = std::move(title);
    row.subtitle = std::move(subtitle);
    row.mark = std::move(mark);
    row.route = std::move(route);
    return row;
}

ListRow ListRow::section(QString key, QString title)
{
    ListRow row;
    // The prefix keeps a heading apart from an item of the same key: "a" becomes "section:a".
    row.key = QStringLiteral("section:") + key;
    row.kind = Kind::section;
    row.title = std::move(title);
    return row;
}

ListRow ListRow::emptyLine(QString text, QString icon)
{
    ListRow row;
    // The key is fixed, so two such rows in one list would share it.
    row.key = QStringLiteral("empty");
    row.kind = Kind::empty;
    row.title = std::move(text);
    row.icon = std::move(icon);
    return row;
}

ListRow ListRow::warningLine(QString text)
{
    ListRow row;
    row.key = QStringLiteral("warning");
    row.kind = Kind::warning;
    row.title = std::move(text);
    return row;
}

ListRow ListRow::link(QString key, QString caption)
{
    ListRow row;
    row.key = std::move(key);
    row.kind = Kind::link;
    // Made before the caption is moved into the title, which may leave it empty.
    row.actions = {RowAction::offered(caption)};
    row.title = std::move(caption);
    return row;
}

} // namespace tavrin
