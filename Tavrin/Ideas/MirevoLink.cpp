/*
 * Finds a steering row's repository in the inventory and gives out its address only when it is
 * public.
 */
#include "Tavrin/Ideas/MirevoLink.h"

#include "Tavrin/ReadModel/RepoOwnership.h"

#include <algorithm>

namespace tavrin::MirevoLink {

namespace {

const InventoryRepo* matching(const SteeringItem& row, const std::vector<InventoryRepo>& inventory)
{
    const auto first = [&inventory](auto&& same) -> const InventoryRepo* {
        const auto found = std::find_if(inventory.begin(), inventory.end(), same);
        return found == inventory.end() ? nullptr : &*found;
    };
    // The slug is tried over the whole inventory before any name, so a repository that merely
    // shares the name cannot win over the right address. A slug without a match still falls
    // through to the name.
    if (const std::optional<QString> slug = row.githubUrl ? RepoOwnership::repoSlug(*row.githubUrl) : std::nullopt)
        if (const InventoryRepo* bySlug = first(
                [&slug](const InventoryRepo& repo) { return repo.slug.compare(*slug, Qt::CaseInsensitive) == 0; }))
            return bySlug;
    return first([&row](const InventoryRepo& repo) { return repo.name.compare(row.name, Qt::CaseInsensitive) == 0; });
}

} // namespace

QString fromInventory(const SteeringItem& row, const std::vector<InventoryRepo>& inventory)
{
    const InventoryRepo* repo = matching(row, inventory);
    // A private match ends the search with an empty string; no other repository is tried.
    return repo && !repo->isPrivate ? repo->url : QString();
}

} // namespace tavrin::MirevoLink
