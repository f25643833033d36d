#pragma once

// A weekly submission queued and not yet delivered ("submission_pending"): its outbox row, when
// it was queued and the counters it carries. On delivery those counters are taken off the held
// ones (what arrived meanwhile stays for the next week) and the week counts as submitted.

#include "QuillonKit/Weekly/RawMetrics.h"

#include <QJsonObject>
#include <QString>

namespace tavrin::quillon {

struct PendingWeek {
    QString localId;
    QString createdAt;
    RawMetrics sent;

    static QString storageKey() { return QStringLiteral("submission_pending"); }
    // Throws json::DecodeError.
    static PendingWeek fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

// `held` less what `sent` carried: each counter less the sent one (never below zero), the
// screen names that the sent counters did not hold.
RawMetrics withoutDelivered(const RawMetrics& held, const RawMetrics& sent);

} // namespace tavrin::quillon
