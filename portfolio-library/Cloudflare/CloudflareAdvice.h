#pragma once

// One piece of setting advice for one zone, with the one-click change that carries it out
// (an act name or "setting:<key>=<value>") when there is one.

#include "common/EnumText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::Cloudflare {

struct Advice {
    // Ordered by their values: heavier is larger.
    enum class Weight { Info = 0, Recommended = 1, Important = 2 };

    QString id; // zone id, ":" and the rule's key
    QString zoneId;
    QString zoneName;
    Weight weight = Weight::Info;
    QString title;
    QString what;
    QString why;
    QString risk;
    QString undo;
    std::optional<QString> action;
    std::optional<QString> actionLabel;

    static Advice fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Advice&) const = default;
};

} // namespace tavrin::Cloudflare
