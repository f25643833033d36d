#pragma once

// The forgiving reading of the money overview: every field has a default, so a partial or
// differently shaped answer still reads.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon::moneyFields {

// A JSON integer, else a number cut toward zero, else `fallback` (missing, null, text, boolean,
// object, or a number outside the 64-bit range).
qint64 integerOr(const QJsonValue& value, qint64 fallback);
// A text, else `fallback`.
QString textOr(const QJsonValue& value, const QString& fallback);
// An internet date-time with or without fractional seconds (Z or a numeric offset), or a full
// date alone as the start of that day in UTC; anything else is absent.
std::optional<QDateTime> parseDate(const QString& text);

} // namespace tavrin::quillon::moneyFields
