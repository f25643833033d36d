/*
 * Chooses the picker lines for the developer-space, tier and leftovers pages and writes the
 * sentences around them. The functions keep no state: reports, offers and the current moment come
 * in as arguments, and a missing report leads to no lines, zero figures or no text. tierLines() is
 * the shared selection, which tierDescription() counts so that its words match the list. The size
 * limits come from the constants of the classes that apply them, so the floors stated here follow
 * those values.
 */
#include "Tavrin/Disk/FreePageText.h"

#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DevSpaceInventory.h"
#include "Tavrin/DevSpace/DiskCandidates.h"
#include "Tavrin/DevSpace/ProjectOffers.h"
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FreeConfirm.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin {

// A project in use is kept as long as it has leftover bytes; FreePick shows it as not selectable
// and tierMeta() leaves it out of its count.
std::vector<DiskWatch::ProjectSpace> FreePageText::leftoverProjects(const std::optional<DiskWatch::Report>& report)
{
    std::vector<DiskWatch::ProjectSpace> projects;
    if (report)
        for (const DiskWatch::ProjectSpace& project : report->projects)
            if (project.leftoverBytes() > 0)
                projects.push_back(project);
    return projects;
}

QString FreePageText::devSpaceTitle(DevSpace::Kind kind)
{
    switch (kind) {
    case DevSpace::Kind::emulator:
        return QStringLiteral("Android Emulators");
    case DevSpace::Kind::cache:
        return QStringLiteral("Package Caches");
    case DevSpace::Kind::derivedData:
    case DevSpace::Kind::simulator:
    case DevSpace::Kind::deviceSupport:
        break; // not on this system: no page shows them
    }
    return {};
}

std::optional<QString> FreePageText::devSpaceMeta(const std::optional<DevSpace::Report>& report, DevSpace::Kind kind,
                                                  const QDateTime& now)
{
    if (!report)
        return std::nullopt;
    const qint64 used = report->bytes(kind);
    // Both branches are turned into QString because string concatenation may yield a
    // QStringBuilder expression, whose type differs with the number of parts, and the conditional
    // needs one common type.
    const QString usedText = used > 0
        ? QString(diskText::bytes(used) + QStringLiteral(" used"))
        : QString(QStringLiteral("nothing of ") + diskText::bytes(DevSpaceInventory::smallestItem)
                  + QStringLiteral(" or more"));
    // What is in use gets no figure of its own, so the two amounts can add up to less than the
    // used total.
    return usedText + QStringLiteral(" \u00B7 ") + diskText::bytes(report->bytesAt(DevSpace::Tier::kannWeg, kind, now))
        + QStringLiteral(" safe to remove \u00B7 ")
        + diskText::bytes(report->bytesAt(DevSpace::Tier::wahrscheinlich, kind, now))
        + QStringLiteral(" probably unneeded");
}

QString FreePageText::devSpaceExplanation(DevSpace::Kind kind)
{
    // Caches are explained by whether a project is active, other kinds by how long the item itself
    // has been unused. In both returns arg() belongs to the literal alone, so the sentence from
    // consequence() is not searched for placeholders.
    if (kind == DevSpace::Kind::cache)
        return FreeConfirm::consequence(kind)
            + QStringLiteral(" A cache counts as in use while an active project needs it \u2014 active means "
                             "\u201CContinue\u201D, or a commit or Claude session in the last %1 days.")
                  .arg(14);
    // The 30 days are written out here, in tierDescription() and in the notes of FreeConfirm; the
    // three texts have to change together.
    return FreeConfirm::consequence(kind)
        + QStringLiteral(" Safe to remove: belongs to dormant projects or to none at all. Probably unneeded: the "
                         "project is active, but this item has not been used for %1 days.")
              .arg(30);
}

FreePick FreePageText::devSpaceLines(const std::optional<DevSpace::Report>& report, DevSpace::Kind kind)
{
    FreePick lines;
    if (report)
        lines.items = report->itemsOf(kind);
    return lines;
}

// Developer items are placed by their tier at the given moment, while offers carry a fixed one.
// Leftovers have no tier and are listed under kannWeg only.
FreePick FreePageText::tierLines(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                                 const std::optional<DiskWatch::Report>& diskReport,
                                 const std::vector<DiskOffer>& offers, const QDateTime& now)
{
    FreePick lines;
    if (devSpace)
        lines.items = devSpace->itemsAt(tier, std::nullopt, now);
    if (tier == DevSpace::Tier::kannWeg)
        lines.leftovers = leftoverProjects(diskReport);
    for (const DiskOffer& offer : offers)
        if (offer.tier == tier)
            lines.offers.push_back(offer);
    return lines;
}

// The bytes are the caller's; only the count is worked out here. Two items, three leftover
// projects of which one is in use, and one offer give 2 + 2 + 1 = 5 items.
QString FreePageText::tierMeta(qint64 tierBytes, const FreePick& lines)
{
    // A project in use is listed but neither counted in the bytes nor removable: not one of them.
    const auto free = std::count_if(lines.leftovers.begin(), lines.leftovers.end(),
                                    [](const DiskWatch::ProjectSpace& project) { return !project.inUse; });
    const auto count = qint64(lines.items.size() + std::size_t(free) + lines.offers.size());
    return diskText::bytes(tierBytes) + QStringLiteral(" in ")
        + text::counted(count, QStringLiteral("item"), QStringLiteral("items"));
}

// Passing both texts to one arg() call fills the placeholders in a single pass, so the first text
// is never searched for the second placeholder.
QString FreePageText::leftoversFloor()
{
    return QStringLiteral("Only projects of %1 and more are looked at, and only leftovers of %2 and more are listed.")
        .arg(diskText::bytes(DiskCandidates::smallestProject), diskText::bytes(BuildLeftovers::smallestLeftover));
}

QString FreePageText::devSpaceFloor()
{
    return QStringLiteral("Only items of %1 and more are listed.")
        .arg(diskText::bytes(DevSpaceInventory::smallestItem));
}

// An area without a size limit gives none rather than an empty text, so the caller can tell that
// there is nothing to say.
std::optional<QString> FreePageText::areaFloor(DiskArea area)
{
    switch (area) {
    case DiskArea::programme:
        return QStringLiteral("Only apps of %1 and more are offered for removal.")
            .arg(diskText::bytes(AppOffers::smallestApp));
    case DiskArea::projekte:
        return QStringLiteral("A project's build files are offered for removal from %1 on.")
            .arg(diskText::bytes(ProjectOffers::smallestBuildFiles));
    case DiskArea::agenten:
        return QStringLiteral("An agent's session logs older than %1 days are offered for removal from %2 on.")
            .arg(SessionLogOffers::oldDays)
            .arg(diskText::bytes(SessionLogOffers::smallestLogs));
    default:
        return std::nullopt;
    }
}

// Without a report this names the text for zero bytes and "0 projects"; it does not say that
// nothing has been measured.
QString FreePageText::leftoversMeta(const std::optional<DiskWatch::Report>& report)
{
    const std::size_t projects = leftoverProjects(report).size();
    return diskText::bytes(report ? report->reclaimable() : 0) + QStringLiteral(" in ") + QString::number(projects)
        + (projects == 1 ? QStringLiteral(" project") : QStringLiteral(" projects"));
}

QString FreePageText::tierDescription(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                                      const std::optional<DiskWatch::Report>& diskReport,
                                      const std::vector<DiskOffer>& offers, const QDateTime& now)
{
    // Returns before any lines are chosen: this tier is described without counts, and its text
    // points to the area pages instead.
    if (tier == DevSpace::Tier::inGebrauch)
        return QStringLiteral("used recently, running now, or a cache of an active project \u2014 tick it in its area "
                              "to free it anyway");
    const QString description = tier == DevSpace::Tier::kannWeg
        ? QStringLiteral("belongs to dormant projects or to none at all")
        : QStringLiteral("belongs to active projects but unused for %1 days \u2014 test devices after %2 days")
              .arg(30)
              .arg(3);
    // Uses the same selection as the tier page, so a project in use is part of the leftovers
    // number here, unlike in tierMeta().
    const FreePick lines = tierLines(tier, devSpace, diskReport, offers, now);
    QStringList parts{DevSpace::countLine(lines.items), DiskOffers::countLine(lines.offers)};
    if (const std::size_t projects = lines.leftovers.size(); projects > 0)
        parts << QStringLiteral("build leftovers in %1 ").arg(projects)
                + (projects == 1 ? QStringLiteral("project") : QStringLiteral("projects"));
    // A count line can be empty; removing those avoids stray commas. If nothing remains, the
    // description stands without a colon.
    parts.removeAll(QString());
    return parts.isEmpty() ? description : description + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString FreePageText::packageText(std::size_t ticked, std::size_t lines, bool measuring)
{
    // Has to come first: with no lines, 0 >= 0 would hold below and the text would claim that
    // everything is ticked.
    if (lines == 0)
        return measuring ? QStringLiteral("Measuring \u2026")
                         : QStringLiteral("Everything you could safely do without is already free \u2014 or not "
                                          "measured yet.");
    const QString free = QStringLiteral("then choose \u201CFree Up\u2026\u201D. ");
    QString lead;
    // With five lines, five ticked gives the first lead, none the second, and three gives "3 of 5
    // are ticked".
    if (ticked >= lines)
        lead = QStringLiteral("Everything is ticked. Untick what should stay, ") + free;
    else if (ticked == 0)
        lead = QStringLiteral("Nothing is ticked. Tick what should go, ") + free;
    else
        lead =
            QStringLiteral("%1 of %2 are ticked. Tick what should go, untick what should stay, ").arg(ticked).arg(lines)
            + free;
    return lead
        + QStringLiteral("The package holds what belongs to dormant projects or to none at all, and what comes back "
                         "on its own: test devices, unused Docker images, left-behind Chrome copies.");
}

std::optional<QString> FreePageText::tierRoute(DevSpace::Tier tier, qint64 bytes)
{
    // The In Use line leads to its list too: what is ticked there is freed anyway.
    if (bytes < 1)
        return std::nullopt;
    return QStringLiteral("tier:") + enumToString(tier);
}

} // namespace tavrin
