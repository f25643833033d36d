/*
 * Sorts the callouts into the Inbox's sections in one pass that keeps their order, then picks the
 * route to select. The waiting list is taken over as handed in, without the check for closed
 * callouts that the other sections get.
 */
#include "Tavrin/Callouts/InboxSections.h"

#include "Tavrin/Callouts/CalloutText.h"

namespace tavrin {

namespace {

// Placed somewhere and worth recalling: links, things to keep, brand-new items and untyped
// non-text captures live in their own lists.
bool recallsAsAssigned(const Find& find)
{
    if (find.inEingang() || find.isClosed() || find.isLooseThought())
        return false;
    // A type decides alone; the kind of the capture counts only for a callout without one.
    if (find.type)
        return *find.type != ZurufType::Merken && *find.type != ZurufType::Neu && *find.type != ZurufType::Link;
    return find.kind == Find::Kind::Text;
}

} // namespace

InboxSections InboxSections::from(const std::vector<Find>& finds, std::vector<Find> waiting)
{
    InboxSections sections;
    sections.waiting = std::move(waiting);
    std::optional<QUuid> firstAssigned;
    for (const Find& find : finds) {
        if (find.isClosed())
            continue;
        if (find.type == ZurufType::Neu)
            sections.brandNew.push_back(find);
        if (find.type == ZurufType::Gedanke && !find.project && !find.area)
            sections.thoughts.push_back(find);
        if (recallsAsAssigned(find)) {
            if (!firstAssigned)
                firstAssigned = find.id;
            // With the input newest first, the cap keeps the eight newest. The loop still runs on,
            // since later callouts may belong to the sections above.
            if (sections.recentlyAssigned.size() < recentCount)
                sections.recentlyAssigned.push_back(find);
        }
    }
    if (!sections.waiting.empty())
        sections.firstRoute = CalloutText::route(sections.waiting.front().id);
    else if (firstAssigned)
        sections.firstRoute = CalloutText::route(*firstAssigned);
    return sections;
}

} // namespace tavrin
