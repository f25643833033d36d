#pragma once

// Measures the start disk into a DiskMapReport: the home folder and the system folders are
// sized in the process, as du -x counts them (common/SpaceWalker.h), swap files are read from
// /proc/swaps, and the sizes are attributed to the areas by a fixed table of folders, the user's
// watch folders and claiming rules that never count a folder twice. Blocking: run it on the I/O pool.
//
// Which Linux folders stand for which area:
//   projekte    the projects directly inside the watch folders under the home folder
//   werkzeuge   language and build tool folders (~/.cargo, ~/.gradle, ~/.npm, ~/.nvm, ~/Android …),
//               the caches ~/.cache, the container data of rootless Docker and Podman
//               (~/.local/share/docker, ~/.local/share/containers), /opt, /usr/local, /var/lib/docker
//   agenten     the coding agents' folders (~/.claude, ~/.codex, ~/.config/Claude …)
//   modelle     local model stores (~/.ollama, ~/.cache/huggingface …)
//   geschuetzt  the personal folders (~/Pictures, ~/Videos, ~/Music, ~/Documents, ~/Desktop,
//               ~/Downloads), the freedesktop Trash (~/.local/share/Trash) and the mail clients
//   system      /usr without /usr/local, /var without /var/lib/docker, swap files
//   programme   Flatpak (~/.local/share/flatpak, /var/lib/flatpak), Steam, /snap, ~/Applications
//   sonstiges   the rest of the home folder, /srv
//   unsichtbar  used space of the start volume no measured folder explains

#include "Tavrin/Disk/DiskMapReport.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace tavrin::DiskMap {

using Sizes = QHash<QString, qint64>;
using Step = std::function<void(const QString& text)>;

// The folders of each area that has roots, in the order they are claimed within the area.
std::vector<std::pair<DiskArea, QStringList>> roots(const QString& home);
// The container engines' data folders, claimed for the tools first.
QStringList containerData(const QString& home);
// The system-wide folders walked two levels deep.
const QStringList& systemRoots();

// The sizes of the paths that exist and of their folders down to DEPTH, as du -x -d DEPTH counts
// them; a folder whose name is not UTF-8 is not listed (its bytes count in the folder above it).
// Empty when the walk outlasts the time-out. A background walk (common/SpaceWalker.h) unless the
// user waits for it.
enum class Urgency { background, user };
Sizes walk(const QStringList& paths, int depth, int timeoutSeconds, Urgency urgency = Urgency::background);
// The system folders walked two levels deep, their sizes by the paths they have under "/". They
// are found under "/" unless TAVRIN_SYSTEM_ROOT names another folder (the tests' own, so that a
// measurement never depends on what the machine has installed).
Sizes walkSystem(int timeoutSeconds);
// The depth of the home walk: just deep enough for the deepest watch folder's projects, 3 to 5.
int homeDepth(const QString& home, const QStringList& watchFolders);

// The bytes of the swap files /proc/swaps lists (swap partitions take no folder's space).
qint64 swapFileBytes(const QString& procSwaps);

struct Inputs {
    QString home;
    Sizes sizes; // the home walk
    QStringList watchFolders;
    Sizes outside; // the system walk
    qint64 swapFiles = 0;
    qint64 dataUsed = 0; // what the start volume holds
    bool fullAccess = true;
};
DiskMapReport attribute(const Inputs& inputs);
// The sub-folders of `under` no claim covers, descending into those that hold a claim; largest first.
std::vector<DiskMapEntry> unclaimed(const QString& under, const Sizes& sizes, const QStringList& claimed);

// The whole measurement, not yet stamped (its owner stamps it on its own clock when it arrives);
// `step` hears "Home folder" and "System folders" as they start.
DiskMapReport measure(const QStringList& watchFolders, qint64 volumeUsed, const Step& step);
// The direct sub-folders of a folder, largest first; empty for a missing or empty folder.
std::vector<DiskMapEntry> children(const QString& folder);
// Whether every personal folder of the home folder can be listed.
bool hasFullAccess(const QString& home);

} // namespace tavrin::DiskMap
