#pragma once
// One row of the storage overview: a kind of developer tooling that takes space, or the build
// leftovers of dormant projects, with its size and a line of detail; and how much each
// confidence tier could free. Computed afresh from the reports on every call.
#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tavrin {

struct StorageArea final {
    // The pages draw each hue in the platform's own shade.
    enum class Hue { purple, indigo, green, orange, cyan, brown };

    // Also the route of the row's page: "dev:" and a kind, or "left:all".
    QString id;
    QString title;
    // For places with little room (the stacked bar's legend).
    QString shortName;
    qint64 bytes = 0;
    Hue hue = Hue::purple;
    QString subtitle;
    bool operator==(const StorageArea&) const = default;
};

namespace storageAreas {

// The rows, largest first; equal sizes keep the kinds' order, then the leftovers row.
std::vector<StorageArea> of(const std::optional<DevSpace::Report>& devSpace,
                            const std::optional<DiskWatch::Report>& diskReport, const QDateTime& now);
// What `tier` could free over the developer space, the build leftovers (safe to remove only)
// and the offers.
qint64 tierBytes(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                 const std::optional<DiskWatch::Report>& diskReport, const std::vector<DiskOffer>& offers,
                 const QDateTime& now);
// The same as a page shows it as a fact: nothing while the developer space, which every tier
// holds, has not been measured since the start, as the offers and the leftovers then tell only a
// part of it.
std::optional<qint64> measuredTierBytes(DevSpace::Tier tier, const std::optional<DevSpace::Report>& devSpace,
                                        const std::optional<DiskWatch::Report>& diskReport,
                                        const std::vector<DiskOffer>& offers, const QDateTime& now);

} // namespace storageAreas
} // namespace tavrin
