#pragma once

// One stamp per scan stage; a stage that never ran has none. One broken stamp makes the
// whole set unreadable.

#include "Tavrin/Records/ScanStamp.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct ScanStatus {
    std::optional<ScanStamp> git;
    std::optional<ScanStamp> fast;
    std::optional<ScanStamp> deep;
    std::optional<ScanStamp> capability;
    std::optional<ScanStamp> demand;

    static ScanStatus fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ScanStatus&) const = default;
};

} // namespace tavrin
