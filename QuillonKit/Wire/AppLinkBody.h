#pragma once

// The body of the phone-link request; both members always written.

#include <QJsonObject>
#include <QString>

namespace tavrin::quillon {

struct AppLinkBody {
    QString projectId;
    QString platform = QStringLiteral("ios");

    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
