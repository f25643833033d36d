#pragma once

// What the client reads of an agent's messages and answers for it on its own: the ids of its
// answers, the progress line of a notification and the permission policy. Pure functions over the
// agent's JSON, so any message, however malformed, gives an answer and never throws.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::ACPMessages {

// The id of an answer as the client numbers its requests; absent for any other value.
std::optional<qint64> requestId(const QJsonValue& id);
// The short progress line of one agent notification, if it yields one.
std::optional<QString> progressLine(const QJsonObject& message);
// Whether `path` lies at or below `root`, after standardising both (no symbolic links resolved).
bool isUnder(const QString& path, const QString& root);
// The "result" of an answer to "session/request_permission" under the given write root.
QJsonObject permissionAnswer(const QJsonObject& params, const std::optional<QString>& writeRoot);

} // namespace tavrin::ACPMessages
