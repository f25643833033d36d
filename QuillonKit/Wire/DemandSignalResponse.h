#pragma once

// The service's answer to a demand signal: whether it took it, and the project it went to.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct DemandSignalResponse {
    bool ok = false;
    std::optional<QString> projectId;

    static DemandSignalResponse fromJson(const QJsonValue& value);
    bool operator==(const DemandSignalResponse&) const = default;
};

} // namespace tavrin::quillon
