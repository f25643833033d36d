/*
 * Builds the readable text of a failed sync call from its kind: a fixed sentence, one completed
 * with the path or the status code, or the stored message unchanged.
 */
#include "HarniskRunApp/GraphSync/GraphSyncClientError.h"

namespace tavrin::runapp {

QString GraphSyncClientError::description() const
{
    switch (kind) {
    case Kind::invalidURL:
        return QStringLiteral("Invalid sync URL path: ") + path;
    case Kind::http:
        // The message goes in last, so a place marker inside it stays as text: 404 with "no %1"
        // gives "Sync server error (404): no %1".
        return QStringLiteral("Sync server error (%1): %2").arg(statusCode).arg(message);
    case Kind::invalidResponse:
        return QStringLiteral("Sync server returned an invalid response");
    case Kind::requestEncodingFailed:
        return QStringLiteral("Failed to encode sync request payload");
    case Kind::insecureBase:
        return QStringLiteral("Sync tokens go only to https addresses");
    case Kind::transport:
    case Kind::decoding:
        return message;
    }
    return message;
}

} // namespace tavrin::runapp
