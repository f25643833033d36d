/*
 * Builds the app list of a permission scan from raw grants. Grants are grouped by client, then
 * each client is located on disk, classified by origin, tied to a project and named, in that order
 * because later steps use the results of earlier ones. The finished list is sorted so that apps of
 * dormant projects and vanished apps come first.
 */
#include "Tavrin/Hygiene/FreigabenApps.h"

#include "Tavrin/Hygiene/Autostart.h"
#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "Tavrin/Hygiene/FreigabenGrouping.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::Freigaben {

namespace {

// The name the app's own desktop entry gives, else the last part of its path, else its id.
QString nameOf(const App& app)
{
    if (!app.path)
        return app.client;
    // Flatpak exports an app's desktop entry below its active deployment; the entry is named after
    // the app id.
    const QString entry = *app.path + QStringLiteral("/current/active/export/share/applications/") + app.client
        + QStringLiteral(".desktop");
    if (const std::optional<QString> name = Autostart::entryValue(entry, QStringLiteral("Desktop Entry"),
                                                                  QStringLiteral("Name"));
        name && !name->isEmpty())
        return *name;
    const QFileInfo file(*app.path);
    // An id such as org.example.Viewer keeps its full name, since "Viewer" would otherwise be
    // dropped as a file suffix. Paths and .app bundles do lose theirs.
    return app.isPath || file.suffix() == u"app" ? file.completeBaseName() : file.fileName();
}

void tieToProject(App& app, const std::vector<AgentRights::Project>& projects,
                  const QHash<QString, QStringList>& appIds)
{
    auto owner = std::ranges::find_if(projects, [&](const AgentRights::Project& project) {
        // The added slash keeps a project in /work/foo from claiming an app in /work/foobar.
        return app.path && !project.path.isEmpty() && app.path->startsWith(project.path + u'/');
    });
    // Location wins; the application id is tried only when no project folder contains the app, and
    // not for clients that are paths.
    if (owner == projects.end() && !app.isPath)
        owner = std::ranges::find_if(projects, [&](const AgentRights::Project& project) {
            return !project.path.isEmpty() && appIds.value(project.path).contains(app.client);
        });
    if (owner == projects.end())
        return;
    app.project = owner->name;
    app.verdict = owner->verdict;
    app.projectDormant = owner->dormant;
    // These two origins survive the tie, because `App::revocable` and `Report::missing` depend on
    // them; the project fields are set all the same.
    if (app.origin != App::Origin::apple && app.origin != App::Origin::fehlt)
        app.origin = App::Origin::projekt;
}

} // namespace

std::optional<QString> appLocation(const QString& client, const QString& home)
{
    // The id is appended to a folder path, so it has to be a single plain name: an empty one would
    // match the root itself, and "../x" would lead out of it.
    if (client.isEmpty() || client.contains(u'/') || client.startsWith(u'.'))
        return std::nullopt;
    const QStringList roots{home + QStringLiteral("/.local/share/flatpak/app/"),
                            FlatpakOverrides::systemInstallation() + QStringLiteral("/app/")};
    for (const QString& root : roots)
        if (QFileInfo(root + client).isDir())
            return root + client;
    return std::nullopt;
}

std::vector<App> apps(const std::vector<Grant>& grants, const QString& home,
                      const std::vector<AgentRights::Project>& projects, const QHash<QString, QStringList>& appIds)
{
    std::vector<App> found;
    for (auto& [client, list] : group(grants)) {
        // `front` is valid because a group exists only once a grant was added to it.
        App app{.client = client, .isPath = list.front().isPath, .grants = list};
        if (app.isPath)
            app.path = QFileInfo::exists(client) ? std::optional(client) : std::nullopt;
        else
            app.path = appLocation(client, home);
        app.origin = origin(client, app.path, home);
        tieToProject(app, projects, appIds);
        app.name = nameOf(app);
        found.push_back(std::move(app));
    }
    // Dormant first, then gone, then by name regardless of case; ties keep the order by client id
    // that the map gave them.
    std::ranges::stable_sort(found, [](const App& a, const App& b) {
        if (a.projectDormant != b.projectDormant)
            return a.projectDormant;
        const bool goneA = a.origin == App::Origin::fehlt;
        const bool goneB = b.origin == App::Origin::fehlt;
        if (goneA != goneB)
            return goneA;
        return a.name.toLower() < b.name.toLower();
    });
    return found;
}

} // namespace tavrin::Freigaben
