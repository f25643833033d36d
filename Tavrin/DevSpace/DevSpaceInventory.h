#pragma once

// The folders of the developer space on this system: the Android virtual devices and the tool
// caches, one item each with its owners and status, measured into a report; and their removal,
// only for a direct child of the devices' folder or an exact cache path.

#include "Tavrin/DevSpace/DevSpace.h"

#include <QSet>
#include <QString>

#include <functional>
#include <stop_token>
#include <vector>

namespace tavrin::DevSpaceInventory {

// Smaller items are not listed.
inline constexpr qint64 smallestItem = 50'000'000;

struct Cache final {
    QString path;
    QString title;
    DevSpace::Ecosystem eco;
};

// The tool caches, in order.
std::vector<Cache> caches(const QString& home);
// The folders the Android emulator may keep its devices in, in the order it looks:
// $ANDROID_AVD_HOME, $ANDROID_USER_HOME/avd, ~/.android/avd; each once.
QStringList avdFolders(const QString& home);
// The first of them: where the emulator keeps its devices.
QString avdFolder(const QString& home);
// The device names of the running emulators in a process listing.
QSet<QString> runningEmulators(const QString& listing);
std::vector<DevSpace::Item> emulators(const std::vector<DevSpace::Project>& projects, const QSet<QString>& runningNames,
                                      const QDateTime& now, const QString& home);
std::vector<DevSpace::Item> cacheItems(const std::vector<DevSpace::Project>& projects, const QString& home);
// Every item with 0 bytes, statuses set (none offered while no project is known).
std::vector<DevSpace::Item> inventory(const std::vector<DevSpace::Project>& projects, const QDateTime& now,
                                      const QString& home, std::stop_token stop = {});
// Items measured of the items found: (0, found) once the inventory is read, (found, found)
// once they are measured. Called on the scan's thread.
using ScanProgress = std::function<void(int done, int total)>;
// The items of at least 50,000,000 bytes, offered first, then by size.
DevSpace::Report scan(const std::vector<DevSpace::Project>& projects, const QDateTime& now, const QString& home,
                      std::stop_token stop = {}, const ScanProgress& progress = {});

bool insideRoot(const DevSpace::Item& item, const QString& home);
struct Removal final {
    // The item's recorded bytes when it went; 0 when it was refused or stayed.
    qint64 bytes = 0;
    // What of it stayed and why; empty when it went or was refused before anything was deleted.
    QString left;
};

// Deletes the item for good.
Removal remove(const DevSpace::Item& item, bool force, const QString& home);

} // namespace tavrin::DevSpaceInventory
