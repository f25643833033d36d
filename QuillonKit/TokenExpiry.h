#pragma once

// Whether a bearer token runs out within a day: its second dot-separated piece is base64url JSON
// whose number "exp" is the expiry in seconds since 1970. A token that cannot be read never
// counts as expiring; the signature is never checked.

#include <QDateTime>
#include <QString>

namespace tavrin::quillon::tokenExpiry {

bool expiresSoon(const QString& token, const QDateTime& now);

} // namespace tavrin::quillon::tokenExpiry
