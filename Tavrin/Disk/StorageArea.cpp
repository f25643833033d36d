/*
 * Builds the storage overview's rows and the sums per confidence tier from the reports handed in,
 * keeping no state between calls. The row builder asks for one area per entry of kindRows, adds
 * the leftovers row when the disk report calls for it, and sorts by size. The tier sums draw on
 * the same reports plus the offers. The caller passes the time in, so calls given one time judge
 * ages alike.
 */
#include "Tavrin/Disk/StorageArea.h"

#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreePageText.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::storageAreas {
namespace {

// The order of kindRows decides which kind comes first when sizes are equal, as the rows are
// sorted stably.
struct KindRow {
    DevSpace::Kind kind;
    const char* shortName;
    StorageArea::Hue hue;
};

// Only the kinds this system has (DevSpace::kindsHere) get a row.
constexpr KindRow kindRows[] = {
    {DevSpace::Kind::emulator, "Android", StorageArea::Hue::green},
    {DevSpace::Kind::cache, "Caches", StorageArea::Hue::cyan},
};

std::optional<StorageArea> kindArea(const KindRow& row, const DevSpace::Report& report, const QDateTime& now)
{
    // A kind without items yields no area, so its row is left out rather than shown with a size of
    // zero.
    const std::vector<DevSpace::Item> items = report.itemsOf(row.kind);
    if (items.empty())
        return std::nullopt;
    // The units differ: safe is in bytes, probable is a number of items. Three items with nothing
    // safe and one probable read "3 items · 1 probably unneeded".
    const qint64 safe = report.bytesAt(DevSpace::Tier::kannWeg, row.kind, now);
    const std::size_t probable = report.itemsAt(DevSpace::Tier::wahrscheinlich, row.kind, now).size();
    QStringList parts{text::counted(qint64(items.size()), QStringLiteral("item"), QStringLiteral("items"))};
    if (safe > 0)
        parts << diskText::bytes(safe) + QStringLiteral(" safe to remove");
    if (probable > 0)
        parts << QString::number(probable) + QStringLiteral(" probably unneeded");
    if (safe <= 0 && probable == 0)
        parts << QStringLiteral("all in use");
    return StorageArea{QStringLiteral("dev:") + enumToString(row.kind),
                       FreePageText::devSpaceTitle(row.kind),
                       QString::fromUtf8(row.shortName),
                       report.bytes(row.kind),
                       row.hue,
                       parts.join(QStringLiteral(" · "))};
}

StorageArea leftoversArea(const DiskWatch::Report& report)
{
    // Counts the projects whose leftovers take space, split by whether inUse is set. Two free
    // ones, one held and one without leftovers give "2 projects · safe to remove · 1 in use".
    const auto withLeftovers = [&report](bool held) {
        return std::count_if(report.projects.begin(), report.projects.end(), [held](const DiskWatch::ProjectSpace& p) {
            return p.leftoverBytes() > 0 && p.inUse.has_value() == held;
        });
    };
    QStringList parts;
    if (const auto free = withLeftovers(false); free > 0)
        parts << text::counted(free, QStringLiteral("project"), QStringLiteral("projects"))
                + QStringLiteral(" · safe to remove");
    if (const auto held = withLeftovers(true); held > 0)
        parts << QString::number(held) + QStringLiteral(" in use");
    if (parts.isEmpty())
        parts << (report.projects.empty() ? QStringLiteral("not measured yet") : QStringLiteral("none found"));
    const QString subtitle = parts.join(QStringLiteral(" · "));
    return {QStringLiteral("left:all"),        QStringLiteral("Build Leftovers of Dormant Projects"),
            QStringLiteral("Build leftovers"), report.reclaimable(),
            StorageArea::Hue::brown,           subtitle};
}

} // namespace

std::vector<StorageArea> of(const std::optional<DevSpace::Report>& devSpace,
                            const std::optional<DiskWatch::Report>& diskReport, const QDateTime& now)
{
    std::vector<StorageArea> rows;
    if (devSpace)
        for (const KindRow& row : kindRows)
            if (std::optional<StorageArea> area = kindArea(row, *devSpace, now))
                rows.push_back(std::move(*area));
    // A disk report without projects gets a row just when the developer space has been measured;
    // that row reads "not measured yet".
    if (diskReport && (!diskReport->projects.empty() || devSpace))
        rows.push_back(leftoversArea(*diskReport));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const StorageArea& a, const StorageArea& b) { return a.bytes > b.bytes; });
    return rows;
}

qint64 tierBytes(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                 const std::optional<DiskWatch::Report>& diskReport, const std::vector<DiskOffer>& offers,
                 const QDateTime& now)
{
    qint64 total = devSpace ? devSpace->bytesAt(tier, std::nullopt, now) : 0;
    // With 5 GB of developer items, 1 GB of offers and 2 GB of leftovers, kannWeg gives 8 GB; for
    // another tier the leftovers stay out.
    if (tier == DevSpace::Tier::kannWeg && diskReport)
        total += diskReport->reclaimable();
    for (const DiskOffer& offer : offers)
        if (offer.tier == tier)
            total += offer.bytes;
    return total;
}

std::optional<qint64> measuredTierBytes(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                                        const std::optional<DiskWatch::Report>& diskReport,
                                        const std::vector<DiskOffer>& offers, const QDateTime& now)
{
    // A missing disk report does not hold the sum back; it then counts no leftovers.
    if (!devSpace)
        return std::nullopt;
    return tierBytes(tier, devSpace, diskReport, offers, now);
}

} // namespace tavrin::storageAreas
