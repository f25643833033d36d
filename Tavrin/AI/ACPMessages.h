#pragma once

// What the client reads of an agent's messages and answers for it on its own: the ids of its
// answers, the progress line of a notification and the permission policy. Functions over the
// agent's JSON, so any message, however malformed, gives an answer and never throws; the paths
// a permission names are resolved below their folders on the disk.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::ACPMessages {

// The id of an answer as the client numbers its requests; absent for any other value.
std::optional<qint64> requestId(const QJsonValue& id);
// The short progress line of one agent notification, if it yields one.
std::optional<QString> progressLine(const QJsonObject& message);
// Whether `path` lies at or below `root` as the kernel resolves it, no link or ".." leading out
// (common/BeneathRoot); "~" stands for the home folder.
bool isUnder(const QString& path, const QString& root);
// The "result" of an answer to "session/request_permission" under the given write root, for a
// session started for `readRoot` (none: a session of no folder's, whose reads name no file).
QJsonObject permissionAnswer(const QJsonObject& params, const std::optional<QString>& writeRoot,
                             const std::optional<QString>& readRoot = std::nullopt);

} // namespace tavrin::ACPMessages
