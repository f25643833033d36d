/*
 * Sets up the kit's row list as a passive part of a page, and builds plain lines for it.
 * showNotices replaces all rows of the list it is given, so that list can hold nothing but
 * notices.
 */
#include "Tavrin/DesignKit/PageList.h"

#include "Tavrin/DesignKit/RowListView.h"

namespace tavrin {

RowListView* pageList(const QString& name)
{
    // Made without a parent: the caller owns it until it puts it into a layout.
    auto* list = new RowListView;
    list->setObjectName(name);
    list->fitRows();
    list->markRowsShowOnly(); // its lines name no route: a press selects nothing; their buttons act
    return list;
}

ListRow pageRow(const QString& key, const QString& text, const QString& note, const QString& action)
{
    ListRow row = ListRow::item(key, text, QString(), std::nullopt, QString());
    row.trailing = note;
    row.titleWeight = QFont::Normal;
    row.markSpace = false;
    if (!action.isEmpty())
        row.actions = RowAction::offered(QStringList{action});
    return row;
}

void showNotices(RowListView& list, const QStringList& notices)
{
    std::vector<ListRow> lines;
    for (const QString& notice : notices)
        lines.push_back(ListRow::warningLine(notice));
    list.rows().setRows(std::move(lines));
    list.setHidden(notices.isEmpty());
}

} // namespace tavrin
