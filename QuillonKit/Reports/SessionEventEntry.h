#pragma once

// One event of the tester's session (a screen view, a tap) as the service receives it.

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct SessionEventEntry {
    QString eventType;
    QMap<QString, QString> eventData;
    std::optional<QString> screenRoute;
    QString timestamp;

    QJsonObject toJson() const;
    bool operator==(const SessionEventEntry&) const = default;
};

} // namespace tavrin::quillon
