/*
 * Builds a list row from one callout. The captured words stand in when no title is set; a title
 * that is set but empty does not fall back.
 */
#include "Tavrin/Callouts/Views/CalloutRow.h"

#include "Tavrin/Callouts/CalloutText.h"

namespace tavrin {

ListRow calloutRow(const Find& find, const std::optional<QString>& place, const QDateTime& now, bool notPrepared)
{
    const QString route = CalloutText::route(find.id);
    ListRow row = ListRow::item(route, CalloutText::rowWords(find.title.value_or(find.rawValue)),
                                CalloutText::rowSubtitle(find, place), std::nullopt, route);
    row.trailing = CalloutText::rowSigns(find, now, notPrepared);
    return row;
}

} // namespace tavrin
