#pragma once

// A weekly summary posted directly, outside the outbox: eight texts, all always written.

#include <QJsonObject>
#include <QString>

namespace tavrin::quillon {

struct WeeklySummaryRequest {
    QString id;
    QString projectId;
    QString testerId;
    QString deviceId;
    QString periodStart;
    QString periodEnd;
    QString integrityHash;
    QString status;

    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
