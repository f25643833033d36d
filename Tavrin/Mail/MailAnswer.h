#pragma once

// An AI's answer read leniently: the JSON object between its first "{" and its last "}", so
// that a code fence or a sentence around it does no harm.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::MailAnswer {

// None when there is no such object.
std::optional<QJsonObject> object(const QString& answer);
// The trimmed text of `key`; none when it is missing, no text or empty.
std::optional<QString> field(const QJsonObject& object, const QString& key);

} // namespace tavrin::MailAnswer
