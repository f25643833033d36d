#pragma once

// The service's answer to opening the live link: the WebSocket address to connect to.

#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct LiveLinkResponse {
    QString wsUrl;

    static LiveLinkResponse fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
