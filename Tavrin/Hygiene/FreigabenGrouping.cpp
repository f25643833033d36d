/*
 * Gathers grants by client and classifies a client by its id and path. Grouping takes its order
 * from the service priorities, and classification is a chain of tests in which the first match
 * decides, without any disk access.
 */
#include "Tavrin/Hygiene/FreigabenGrouping.h"

#include "Tavrin/Hygiene/FreigabenServices.h"

#include <algorithm>

namespace tavrin::Freigaben {

std::map<QString, std::vector<Grant>> group(const std::vector<Grant>& grants)
{
    std::map<QString, std::vector<Grant>> byClient;
    for (const Grant& grant : grants)
        byClient[grant.client].push_back(grant);
    for (auto& [client, list] : byClient)
        std::ranges::stable_sort(list, [](const Grant& a, const Grant& b) {
            // Services outside the far-reaching list share one priority, so among them the service
            // name decides.
            const int pa = priority(a.service);
            const int pb = priority(b.service);
            return pa != pb ? pa < pb : a.service < b.service;
        });
    return byClient;
}

App::Origin origin(const QString& client, const std::optional<QString>& path, const QString& home)
{
    using Origin = App::Origin;
    // Tested before the missing path, so a system app that could not be located is not reported as
    // gone.
    if (client.startsWith(u"com.apple."))
        return Origin::apple;
    if (!path)
        return Origin::fehlt;
    const QString& at = *path;
    if (at.startsWith(u"/System/"))
        return Origin::apple;
    if (at.contains(u"/Caskroom/") || at.startsWith(u"/opt/homebrew/") || at.startsWith(u"/usr/local/"))
        return Origin::homebrew;
    // The slash after each folder name limits the match to what lies inside it.
    for (const char16_t* folder : {u"/.codex/", u"/.claude/", u"/.agents/"})
        if (at.startsWith(home + QString::fromUtf16(folder)))
            return Origin::agent;
    // Must precede the application folders below, which would otherwise claim such paths as
    // ordinary programs.
    if (at.contains(u"/Claude.app/") || at.contains(u"Computer Use"))
        return Origin::agent;
    // Installed applications: the application folders, and on this platform the system's and the
    // user's Flatpak installations.
    if (at.startsWith(u"/Applications/") || at.startsWith(home + u"/Applications/")
        || at.startsWith(u"/var/lib/flatpak/app/") || at.startsWith(home + u"/.local/share/flatpak/app/"))
        return Origin::programme;
    return Origin::sonstiges;
}

} // namespace tavrin::Freigaben
