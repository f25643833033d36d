#pragma once

// One weekly submission as the service lists it, with its state and, once judged, its payout.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct WeeklySummaryResponse {
    QString id;
    QString projectId;
    QString testerId;
    QString deviceId;
    QString periodStart;
    QString periodEnd;
    QString integrityHash;
    QString status;
    QString createdAt;
    QString updatedAt;
    std::optional<QString> rejectionReason;
    std::optional<double> estimatedPayout;
    std::optional<double> actualPayout;
    std::optional<QString> submittedAt;
    std::optional<QString> validatedAt;

    static WeeklySummaryResponse fromJson(const QJsonValue& value);
    bool operator==(const WeeklySummaryResponse&) const = default;
};

} // namespace tavrin::quillon
