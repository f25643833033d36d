/*
 * Works out a project's standing by taking the slug from its remote URL, classifying the owner and
 * looking up the fork flag in the inventory.
 */
#include "Tavrin/Lifecycle/RepoStanding.h"

#include "Tavrin/Lifecycle/ProjectLifecycle.h"

namespace tavrin {

RepoStanding RepoStanding::of(const std::optional<QString>& githubUrl, const QString& username, const QStringList& orgs,
                              const std::vector<GitHubRepo>& inventory)
{
    const auto slug = githubUrl ? RepoOwnership::repoSlug(*githubUrl) : std::nullopt;
    RepoStanding standing;
    // For "acme/tool" the owner passed on is "acme"; without a slug it is absent.
    standing.origin = RepoOwnership::classify(
        slug ? std::optional<QString>(slug->section(QLatin1Char('/'), 0, 0)) : std::nullopt, username, orgs);
    // The first match decides, ignoring case. A repository the inventory does not list keeps
    // isFork false.
    if (slug)
        for (const GitHubRepo& repo : inventory)
            if (repo.slug.compare(*slug, Qt::CaseInsensitive) == 0) {
                standing.isFork = repo.isFork;
                break;
            }
    return standing;
}

} // namespace tavrin
