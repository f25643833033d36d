#pragma once

// The tester the service signed in: id, invite code and project.

#include <QJsonObject>
#include <QString>

namespace tavrin::quillon {

struct AnonymousTester {
    QString id;
    QString code;
    QString projectId;

    static AnonymousTester fromJson(const QJsonValue& value);
    bool operator==(const AnonymousTester&) const = default;
};

} // namespace tavrin::quillon
