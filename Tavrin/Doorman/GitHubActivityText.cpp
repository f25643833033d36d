/*
 * Starts from a text that knows only the slug and, when an entry's id equals the whole route,
 * fills in age, name and address from it.
 */
#include "Tavrin/Doorman/GitHubActivityText.h"

#include <algorithm>

namespace tavrin {

GitHubActivityText GitHubActivityText::of(const QString& route, const std::vector<ActivityFeed::Entry>& entries,
                                          const QDateTime& now)
{
    const QString slug = route.mid(3); // after "gh-"
    GitHubActivityText text{{}, slug, slug, std::nullopt};
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&route](const ActivityFeed::Entry& candidate) { return candidate.id == route; });
    if (entry == entries.end())
        return text;
    text.when = ActivityFeed::text(entry->source) + QStringLiteral(" · ") + ActivityFeed::ageText(entry->date, now);
    text.title = entry->name;
    if (entry->url) {
        // A relative address has no scheme and a mailto one is not web, so both leave the address
        // absent while title and age still show.
        const QUrl address(*entry->url, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        if (address.isValid() && (scheme == u"https" || scheme == u"http") && !address.host().isEmpty())
            text.address = address;
    }
    return text;
}

} // namespace tavrin
