#pragma once

// The storage advice's engine: the process table, the swap in use, the automation browsers
// (Chrome and Chromium driven over a remote-debugging channel) that agents or test tools
// left running, who started each, stopping one safely, and the folders that grew between
// two disk maps. Pure functions, and blocking ones for the I/O pool.

#include "Tavrin/DevSpace/FreeWork.h"
#include "Tavrin/Disk/DiskMapReport.h"
#include "common/ProcessEnd.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <unistd.h>
#include <vector>

namespace tavrin::StorageAdvice {

// A browser counts as left behind from this age on.
inline constexpr qint64 leftBehindSeconds = 6 * 3600;

struct PsRow final {
    qint32 pid = 0;
    qint32 ppid = 0;
    qint64 rssKB = 0;
    std::optional<QDateTime> started;
    QString command;
    bool operator==(const PsRow&) const = default;
};

struct Browser final {
    qint32 pid = 0;
    QDateTime started;
    // Resident bytes of the browser and five generations of its descendants.
    qint64 memory = 0;
    QString owner;
    bool operator==(const Browser&) const = default;
};

struct Growth final {
    QString path;
    DiskArea area = DiskArea::sonstiges;
    qint64 delta = 0;
    bool operator==(const Growth&) const = default;
};

// procps ps -A -o pid=,ppid=,rss=,lstart=,command=, in the C locale; empty when it cannot start.
std::vector<PsRow> psTable();
std::vector<PsRow> parsePs(const QString& text);
// The swap in use (SwapTotal − SwapFree of /proc/meminfo); 0 when unknown.
qint64 swapBytes();
std::optional<qint64> parseSwap(const QString& meminfo);
// Browsers six hours old or older that no agent or terminal session holds, oldest first.
std::vector<Browser> leftBehind(const std::vector<PsRow>& rows, const QDateTime& now);
QString ownerLabel(const QString& parent, const QString& browser);
// "~/…" for a path in the home folder, a name for a pseudo-path, else the path.
QString label(const QString& path, const QString& home);
std::vector<Growth> growth(const DiskMapReport& older, const DiskMapReport& newer, qint64 min);
// Whether the process now under the browser's id may be stopped as that browser: an id from 2
// on, not this program, a process of `user`'s own, started when the browser was (to 2 s).
bool mayStop(const Browser& browser, const std::optional<QDateTime>& startedNow, std::optional<uid_t> owner,
             qint64 self, uid_t user);
// Ends the browser (SIGTERM, SIGKILL after about 5 s) through a process descriptor, each signal
// only while mayStop holds; true when the browser is gone, false when it runs on or belongs to
// another user.
bool stop(const Browser& browser, uid_t user = ::getuid(),
          ProcessEnd::Timing timing = {std::chrono::milliseconds(100), 50, std::chrono::milliseconds(200)});
// The recommended clean-up, largest first: dormant and ownerless developer items, stale
// builds and throw-away devices, every project's build leftovers, and the offers that are safe
// (or probably unneeded runtimes, Docker images and browser clones) and not blocked or foreign.
std::vector<FreeWork> recommended(const std::optional<DevSpace::Report>& dev,
                                  const std::vector<DiskWatch::ProjectSpace>& leftovers,
                                  const std::vector<DiskOffer>& offers, const QDateTime& now);

} // namespace tavrin::StorageAdvice
