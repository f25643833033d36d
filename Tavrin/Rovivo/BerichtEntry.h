#pragma once

// The standing entries of the report list: the weekly digest, the monthly portfolio summary,
// the quarterly notices, the latest remote order and the state of the background service.
// Built afresh on every draw from the maintenance settings and the remote orders.

#include "Tavrin/Config/MaintenanceConfig.h"
#include "Tavrin/Rovivo/RemoteCard.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tavrin {

struct BerichtEntry {
    QString id; // "bericht:woche", "bericht:portfolio", "bericht:quartal", "bericht:fern", "bericht:dienst"
    QString section;
    QString title;
    QString subtitle;

    // The entries in display order; the service entry is always the last.
    static std::vector<BerichtEntry> entries(const MaintenanceConfig& maintenance, const std::vector<RemoteCard>& cards,
                                             const QDateTime& now);
    // The weekly digest while it is younger than a week; absent without text or date.
    static std::optional<QString> weeklyDigestIfFresh(const MaintenanceConfig& maintenance, const QDateTime& now);

    bool operator==(const BerichtEntry&) const = default;
};

} // namespace tavrin
