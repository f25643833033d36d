/*
 * Finds virtual devices and tool caches, gives each a status from the projects that use it,
 * measures them and deletes single ones on request. A scan first builds the inventory with 0
 * bytes, then fills in the sizes, drops the small items and sorts the rest. Removal trusts neither
 * the path nor the status it is handed alone: it compares the path with the same folder rules the
 * inventory was built from and looks again for a running device. Those rules read the environment
 * on each call, so finding and removing agree only while it stays the same.
 */
#include "Tavrin/DevSpace/DevSpaceInventory.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DevSpaceOwnership.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/PathFence.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "common/RemovalWalker.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::DevSpaceInventory {

namespace {

using DevSpace::Ecosystem;
using DevSpace::Item;

std::optional<QDateTime> modified(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? std::optional(info.lastModified().toUTC()) : std::nullopt;
}

} // namespace

// Also the list of what may be deleted as a cache: insideRoot accepts a cache only if its path
// equals one of these, so a new row widens the removal as well as the scan.
std::vector<Cache> caches(const QString& home)
{
    return {
        {home + QStringLiteral("/.gradle/caches"), QStringLiteral("Gradle"), Ecosystem::android},
        {home + QStringLiteral("/.pub-cache"), QStringLiteral("Dart/Flutter packages"), Ecosystem::flutter},
        {home + QStringLiteral("/.npm/_cacache"), QStringLiteral("npm"), Ecosystem::node},
        {home + QStringLiteral("/.cache/pnpm"), QStringLiteral("pnpm"), Ecosystem::node},
        {home + QStringLiteral("/.cache/yarn"), QStringLiteral("Yarn"), Ecosystem::node},
        {home + QStringLiteral("/.cache/pip"), QStringLiteral("pip"), Ecosystem::python},
        {home + QStringLiteral("/.cache/uv"), QStringLiteral("uv"), Ecosystem::python},
    };
}

// Cleaning the paths lets equal folders collapse: for the home /home/u, an ANDROID_USER_HOME of
// "/home/u/.android/" gives /home/u/.android/avd, the same as the default. The default is appended
// unconditionally, so the list is never empty and avdFolder can take its front.
QStringList avdFolders(const QString& home)
{
    QStringList folders;
    if (const QString avdHome = qEnvironmentVariable("ANDROID_AVD_HOME"); !avdHome.isEmpty())
        folders.append(QDir::cleanPath(avdHome));
    if (const QString userHome = qEnvironmentVariable("ANDROID_USER_HOME"); !userHome.isEmpty())
        folders.append(QDir::cleanPath(userHome + QStringLiteral("/avd")));
    folders.append(home + QStringLiteral("/.android/avd"));
    folders.removeDuplicates();
    return folders;
}

QString avdFolder(const QString& home)
{
    return avdFolders(home).front();
}

// Reads both ways of naming a device: "emulator -avd Pixel_7" and "emulator @Pixel_7" each give
// Pixel_7. An "-avd" at the end of the line or a lone "@" names nothing and is passed over.
QSet<QString> runningEmulators(const QString& listing)
{
    QSet<QString> names;
    for (const QString& line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.contains(QStringLiteral("emulator")) && !line.contains(QStringLiteral("qemu")))
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i] == QLatin1String("-avd") && i + 1 < words.size())
                names.insert(words[i + 1]);
            else if (words[i].startsWith(u'@') && words[i].size() > 1)
                names.insert(words[i].mid(1));
        }
    }
    return names;
}

std::vector<Item> emulators(const std::vector<DevSpace::Project>& projects, const QSet<QString>& runningNames,
                            const QDateTime& now, const QString& home)
{
    std::vector<Item> items;
    const QString location = avdFolder(home);
    for (const QString& entry : QDir(location).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!entry.endsWith(QStringLiteral(".avd")))
            continue;
        const QString name = entry.chopped(4);
        const QString folder = location + u'/' + entry;
        // Either sign is enough: the lock file in the device's folder, or the name in the process
        // listing.
        const bool running = QFileInfo::exists(folder + QStringLiteral("/hardware-qemu.ini.lock"))
            || runningNames.contains(name);
        // A folder's own time changes when entries come or go, not when a file in it is written,
        // so the data image tells the last use better; the folder is the fallback.
        const QString image = folder + QStringLiteral("/userdata-qemu.img");
        const std::optional<QDateTime> lastUsed = modified(QFileInfo::exists(image) ? image : folder);
        Item item{DevSpace::Kind::emulator,
                  folder,
                  name,
                  0,
                  lastUsed,
                  DevSpaceOwnership::status(DevSpaceOwnership::byName(name, projects), lastUsed, running, now),
                  name};
        items.push_back(item);
    }
    return items;
}

std::vector<Item> cacheItems(const std::vector<DevSpace::Project>& projects, const QString& home)
{
    std::vector<Item> items;
    for (const Cache& cache : caches(home)) {
        if (!QFileInfo::exists(cache.path))
            continue;
        QStringList users;
        // Only active projects count as users, so a cache is active or orphan, never dormant. Its
        // time of last change is recorded but does not affect the status.
        for (const DevSpace::Project& project : projects)
            if (project.active && project.ecosystems.contains(cache.eco))
                users.append(project.name);
        const DevSpace::Status status = users.isEmpty()
            ? DevSpace::Status::orphan(QStringLiteral("no active project needs this"))
            : DevSpace::Status::active(users);
        items.push_back(
            {DevSpace::Kind::cache, cache.path, cache.title, 0, modified(cache.path), status, std::nullopt});
    }
    return items;
}

std::vector<Item> inventory(const std::vector<DevSpace::Project>& projects, const QDateTime& now, const QString& home,
                            std::stop_token stop)
{
    const std::optional<ProcessResult> listing = ToolRun::run({QStringLiteral("ps"),
                                                               {QStringLiteral("-axo"), QStringLiteral("command")},
                                                               {},
                                                               std::chrono::seconds(10),
                                                               stop});
    // If the listing could not be had, an empty text takes its place and only the lock files mark
    // devices as running.
    std::vector<Item> items = emulators(projects, runningEmulators(listing ? listing->output : QString()), now, home);
    for (Item& item : cacheItems(projects, home))
        items.push_back(std::move(item));
    // Has to come last, since it takes back the orphan statuses that both lists give when no
    // project is known.
    return DevSpaceOwnership::withoutPortfolio(std::move(items), projects);
}

DevSpace::Report scan(const std::vector<DevSpace::Project>& projects, const QDateTime& now, const QString& home,
                      std::stop_token stop, const ScanProgress& progress)
{
    std::vector<Item> items = inventory(projects, now, home, stop);
    QStringList paths;
    for (const Item& item : items)
        paths.append(item.path);
    const int found = int(items.size());
    if (progress)
        progress(0, found);
    const QHash<QString, qint64> sizes = DiskUsage::sizes(paths, stop);
    if (progress)
        progress(found, found);
    // A path without a measured size counts as 0 bytes and so falls to the size limit in the next
    // step; an item of exactly 50,000,000 bytes stays.
    for (Item& item : items)
        item.bytes = sizes.value(item.path, 0);
    std::erase_if(items, [](const Item& item) { return item.bytes < smallestItem; });
    // An offered item of 60 MB comes before an active one of 5 GB. Equal items keep the
    // inventory's order, devices before caches.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.status.offered() != b.status.offered())
            return a.status.offered();
        return a.bytes > b.bytes;
    });
    return {items, now};
}

// A check on the text of the path alone; links are left to the PathFence check in remove. A device
// has to be a direct child: under the devices' folder "Pixel.avd" passes and "Pixel.avd/data" does
// not. Kinds other than cache and emulator are refused.
bool insideRoot(const Item& item, const QString& home)
{
    const QString name = QFileInfo(item.path).fileName();
    if (item.path.contains(QStringLiteral("/../")) || name.isEmpty() || name == QLatin1String("..")
        || name == QLatin1String("."))
        return false;
    if (item.kind == DevSpace::Kind::cache) {
        const std::vector<Cache> table = caches(home);
        return std::any_of(table.begin(), table.end(), [&item](const Cache& cache) { return cache.path == item.path; });
    }
    if (item.kind != DevSpace::Kind::emulator)
        return false;
    const QString root = avdFolder(home) + u'/';
    return item.path.startsWith(root) && !item.path.mid(root.size()).contains(u'/');
}

namespace {

// The folder an item was found under: the devices' folder, or the home folder for a cache,
// whose exact path the table holds.
QString rootOf(const Item& item, const QString& home)
{
    return item.kind == DevSpace::Kind::emulator ? avdFolder(home) : home;
}

} // namespace

Removal remove(const Item& item, bool force, const QString& home)
{
    // Force lifts the need for a dormant or orphan status, but not the bar on running items. This
    // is the status recorded in the item, which is why the lock file is looked up again below.
    const bool allowed = force ? item.status.which != DevSpace::Status::Case::running : item.status.offered();
    const QString root = rootOf(item, home);
    if (!allowed || !insideRoot(item, home))
        return {};
    if (!PathFence::inside(item.path, {root, {}}))
        return {0, QStringLiteral("a link, or outside ") + root + QStringLiteral(" once links are followed")};
    if (item.kind == DevSpace::Kind::emulator) {
        // The handle has to match the folder's name because the path of the .ini file is built
        // from it; a mismatch would delete another device's .ini.
        if (!item.handle || item.path != avdFolder(home) + u'/' + *item.handle + QStringLiteral(".avd")
            || QFileInfo::exists(item.path + QStringLiteral("/hardware-qemu.ini.lock")))
            return {};
    }
    const RemovalWalker::Report report = RemovalWalker::removeBelow(root, item.path);
    if (!report.removed) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Developer space: ") + item.path
                + QStringLiteral(" not removed: ") + report.summary();
        return {0, report.summary()};
    }
    // The .ini beside the folder goes only after the folder has gone, so a device that could not
    // be removed keeps it.
    if (item.kind == DevSpace::Kind::emulator)
        RemovalWalker::removeBelow(root, avdFolder(home) + u'/' + *item.handle + QStringLiteral(".ini"));
    return {report.freedOf(item.bytes), {}};
}

} // namespace tavrin::DevSpaceInventory
