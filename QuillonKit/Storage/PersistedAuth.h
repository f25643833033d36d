#pragma once

// The signed-in identity as the kit keeps it between launches (in the credential store).

#include <QJsonObject>
#include <QString>

namespace tavrin::quillon {

struct PersistedAuth {
    QString accessToken;
    QString testerId;
    QString testerCode;
    QString projectId;

    static PersistedAuth fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
