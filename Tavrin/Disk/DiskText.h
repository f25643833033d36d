#pragma once

// The texts the disk pages show, as pure functions of what the store holds.

#include "Tavrin/DevSpace/FreeQueue.h"
#include "Tavrin/Disk/DiskArea.h"
#include "Tavrin/Disk/DiskVolume.h"
#include "Tavrin/Platform/LocalNotification.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::diskText {

// "0 B" for 0, else the file-style byte count.
QString bytes(qint64 count);
// What the area holds.
QString areaLine(DiskArea area, bool fullAccess);
// What an area's offers could free: the bytes of those safe to remove, and how many have gone
// unused for a long time (probably unneeded); offers in use count for neither.
struct AreaFigures {
    qint64 safeBytes = 0;
    int unusedCount = 0;
    bool operator==(const AreaFigures&) const = default;
};
AreaFigures areaFigures(DiskArea area, const std::vector<DiskOffer>& offers);
// The row's line: "N unused for a long time · ", "X safe to remove · " before the area's line.
QString areaRowLine(DiskArea area, bool fullAccess, qint64 safeBytes, int unusedCount);
// The size an area row or page shows; the hidden area's is an estimate ("≈ ").
QString areaSize(DiskArea area, qint64 count);
// The area page's line under its title.
QString pageMeta(DiskArea area, qint64 count, qint64 safeBytes);
// The area page's explanation.
QString guidance(DiskArea area, bool hasMap, bool fullAccess);

// "42 s", "1 min 0 s", "62 min 5 s"; "—" for a figure no clock could show.
QString minutes(double seconds);
// The measurement's steps in order, and which of them runs.
const QStringList& measureSteps();
int stepIndex(const std::optional<QString>& step);

// A folder row's name: fixed names for pseudo-paths, "~/…" at the top, the last component below.
QString folderLabel(const QString& path, int depth, const QString& home);

struct MeasureState {
    bool diskMeasuring = false;
    bool mapMeasuring = false;
    std::optional<QString> mapStep;
    std::optional<QDateTime> mapStartedAt;
    // When the reports that exist were measured.
    std::vector<QDateTime> measured;
    bool devSpaceMeasuring = false;
    // Items measured of the items found; no total while the inventory is read.
    int devSpaceProgress = 0;
    int devSpaceTotal = 0;
    // Projects whose build leftovers are measured of those to measure; no total before the count.
    int diskProgress = 0;
    int diskTotal = 0;
    // When the whole disk's map was measured (one of `measured`): a map kept from an earlier
    // run is older than the free space read at this start, and says its own age.
    std::optional<QDateTime> mapMeasured;
};
// "measuring … build leftovers 2 of 5 projects · whole disk: Home folder for 2 min · developer space 3 of 7
// items", "measured 5 minutes ago", "measured now · whole disk 31 minutes ago", "not measured yet".
QString storageMeasureLine(const MeasureState& state, const QDateTime& now);

// "good", "low", "critical"; the automation snapshot says "ok" for good.
QString levelWord(DiskLevel level);
QString snapshotLevel(DiskLevel level);
// "34.2 GB free of 494.4 GB".
QString freeOfTotal(qint64 free, qint64 total);

struct CardTexts {
    QString title;
    QString subtitle;
    QString button;
    bool operator==(const CardTexts&) const = default;
};
// The advice card: shown while there is advice or a left-behind browser.
std::optional<CardTexts> adviceCard(qint64 adviceBytes, std::size_t browsers);
// The Trash card: shown from `shownFrom` on (100 MB beside the volume, anything at all in the
// protected area, where the Trash is the one thing to empty); it empties only what the map
// could see whole.
std::optional<CardTexts> trashCard(qint64 trashBytes, bool canEmpty, qint64 shownFrom = 100'000'000);
// The question before the Trash is emptied: its size, and that everything in it goes, also
// what other programs put there.
struct QuestionTexts {
    QString question;
    QString message;
    bool operator==(const QuestionTexts&) const = default;
};
QuestionTexts emptyTrashQuestion(qint64 trashBytes);
// The advice page's head line of the browsers.
QString browsersHeading(std::size_t count);

// A volume row's line: free of total, then what could be freed safely or probably.
QString volumeSubtitle(const DiskVolume& volume, qint64 ready, qint64 idle);
// The storage section's advice row: its title and line; none without advice or browsers.
std::optional<std::pair<QString, QString>> adviceRow(qint64 adviceBytes, std::size_t works, std::size_t browsers);

// The status line after stopping browsers (a failure's text, without the status line's mark).
QString stoppedBrowsers(int count, int failures);
// What the low-disk notification offers beside the fullest volume: the build leftovers of
// dormant projects, the first project holding some, and what the storage advice would free.
struct DiskAlertOffer {
    qint64 leftoverBytes = 0;
    std::optional<QString> topProject;
    qint64 adviceBytes = 0;
};
// The low-disk notification for the fullest volume: a recommendation of a gigabyte or more opens
// the advice; else the leftovers, or the plain reminder, open the machine's page.
LocalNotification diskAlert(const QString& volume, qint64 freeBytes, const DiskAlertOffer& offer = {});

// A removal job's chip: "freed · 2 GB", "in the Trash · 1 GB", "waiting", "removing",
// "cancelled", or "skipped: " and the reason cut after 40 visible characters; a reason that names
// a path says why first and the path after it, cut in its middle, so that the reason shows.
QString freeChipLabel(const FreeState& state);
// The whole text of a skip, for the chip's tool tip; empty for every other state.
QString freeChipTip(const FreeState& state);
// The removal queue page's top line: "running — 2 open" or "nothing open".
QString freeQueueWhen(std::size_t open);
// "2 GB freed today in 1 job".
QString freeQueueMeta(const FreeQueue::Freed& today);
// The volume page's line under the queue: "Freed today: 1.4 GB in 2 jobs".
QString freedTodayLine(const FreeQueue::Freed& today);
// The storage section's queue row, title and subtitle ("Freeing Up", "1.4 GB freed today · 2 open"),
// while jobs are open or one was freed today; none otherwise.
std::optional<std::pair<QString, QString>> queueRow(std::size_t open, const FreeQueue::Freed& today);

} // namespace tavrin::diskText
