#pragma once

// An audit of a code sample in six dimensions, with concrete findings.

#include "Tavrin/Records/Report/DimensionScore.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct ImplementationAudit {
    std::vector<DimensionScore> dimensions;
    std::optional<std::vector<QString>> befunde;

    static ImplementationAudit fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ImplementationAudit&) const = default;
};

} // namespace tavrin
