/*
 * Picks the projects a Trash run may offer. An undecided project has an empty verdict, which never
 * equals Stopp, so it drops out.
 */
#include "Tavrin/Lifecycle/TrashItem.h"

namespace tavrin {

std::vector<TrashItem> TrashItem::readyToTrash(const std::vector<TrashItem>& items)
{
    std::vector<TrashItem> ready;
    for (const TrashItem& item : items)
        if (!item.frozen && !item.isFork && item.origin != RepoOrigin::Foreign
            && item.verdict == PortfolioDecision::Verdict::Stopp)
            ready.push_back(item);
    return ready;
}

} // namespace tavrin
