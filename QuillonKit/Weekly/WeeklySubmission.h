#pragma once

// The payload of one weekly submission: the condensed counters with their quality flags, sealed
// with the integrity digest over the metrics, the period, the tester and the device.

#include "QuillonKit/Weekly/RawMetrics.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>

namespace tavrin::quillon {

struct WeeklySubmission {
    QString id;
    QString projectId;
    QString testerId;
    QString deviceId;
    QDateTime periodStart;
    QDateTime periodEnd;
    QDateTime createdAt;
    QJsonObject deviceMetadata;
    QMap<QString, QString> appMetadata;

    QJsonObject payload(const RawMetrics& counters) const;
};

} // namespace tavrin::quillon
