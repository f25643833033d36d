#pragma once

// What the developer-space, tier and leftovers pages list and say: each page chooses the
// picker's lines from the developer space, the disk report and the offers, and names them.

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/Disk/DiskArea.h"
#include "Tavrin/Disk/FreePick.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct FreePageText final {
    // The projects of the report that have leftovers, in report order; none without a report.
    static std::vector<DiskWatch::ProjectSpace> leftoverProjects(const std::optional<DiskWatch::Report>& report);

    // The title of a kind's page and storage row; empty for a kind this system lacks.
    static QString devSpaceTitle(DevSpace::Kind kind);
    // None without a developer-space report; with nothing listed it says what the floor left out
    // rather than "0 B used".
    static std::optional<QString> devSpaceMeta(const std::optional<DevSpace::Report>& report, DevSpace::Kind kind,
                                               const QDateTime& now);
    // What removing one of the kind costs, and how its tiers are decided.
    static QString devSpaceExplanation(DevSpace::Kind kind);
    static FreePick devSpaceLines(const std::optional<DevSpace::Report>& report, DevSpace::Kind kind);

    static FreePick tierLines(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                              const std::optional<DiskWatch::Report>& diskReport, const std::vector<DiskOffer>& offers,
                              const QDateTime& now);
    static QString tierMeta(qint64 tierBytes, const FreePick& lines);

    static QString leftoversMeta(const std::optional<DiskWatch::Report>& report);
    // What the pages with a size floor leave out, said on them: the leftovers page, the
    // developer-space pages and the areas whose offers have one (Apps, Projects, Agents).
    static QString leftoversFloor();
    static QString devSpaceFloor();
    static std::optional<QString> areaFloor(DiskArea area);

    // The volume page's line of a tier: what belongs to it, and what it holds of each sort.
    static QString tierDescription(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                                   const std::optional<DiskWatch::Report>& diskReport,
                                   const std::vector<DiskOffer>& offers, const QDateTime& now);
    // What the advice page says of its package: how many of the lines that may be ticked are
    // (`ticked` of `lines`), or, with none listed, whether it is being measured.
    static QString packageText(std::size_t ticked, std::size_t lines, bool measuring);
    // The tier page a line links to; none for "In Use" and for a tier that holds nothing.
    static std::optional<QString> tierRoute(DevSpace::Tier tier, qint64 bytes);
};

} // namespace tavrin
