/*
 * Reads the expiry out of a token's second piece by decoding base64, then JSON, answering false at
 * the first step that fails.
 */
#include "QuillonKit/TokenExpiry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::quillon::tokenExpiry {

bool expiresSoon(const QString& token, const QDateTime& now)
{
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return false;
    QByteArray claim = pieces.at(1).toUtf8().replace('-', '+').replace('_', '/');
    // Base64 works in groups of four: a piece of 42 characters gets two "=" and one of 43 gets
    // one.
    while (claim.size() % 4 != 0)
        claim.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(claim, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QJsonDocument claims = QJsonDocument::fromJson(*decoded);
    const QJsonValue exp = claims.object().value(QStringLiteral("exp"));
    if (!claims.isObject() || !exp.isDouble())
        return false;
    constexpr double day = 86'400;
    // An expiry already past also counts: at 1,000,000 anything below 1,086,400 is true, and
    // exactly 1,086,400 is false.
    return exp.toDouble() < double(now.toSecsSinceEpoch()) + day;
}

} // namespace tavrin::quillon::tokenExpiry
