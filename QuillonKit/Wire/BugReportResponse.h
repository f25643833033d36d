#pragma once

// The service's answer to a posted report: its id for the report (attachments go under it) and
// its state; the other members may be missing.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct BugReportResponse {
    QString id;
    QString status;
    std::optional<QString> createdAt;
    std::optional<QString> submittedAt;
    std::optional<QString> message;
    std::optional<bool> deduplicated;

    static BugReportResponse fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
