#pragma once

// A folder in which the user keeps project repositories. The list of them lives in the
// application configuration; the MCP server reads the same JSON (keys "path" and "enabled"),
// so the key names are shared between the two programs.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct WatchFolder {
    QUuid id;
    QString path;
    bool enabled = true;
    // Seconds since 2001-01-01 in JSON; carried through load and save unchanged.
    std::optional<QDateTime> lastScanned;
    // Only true is ever stored: allowing the adviser again removes the value.
    std::optional<bool> advisorOff;

    // A new folder: fresh id, enabled, never scanned, adviser allowed.
    static WatchFolder create(const QString& path);

    // Strict: a missing "id", "path" or "enabled", or a wrong type anywhere, throws json::DecodeError.
    static WatchFolder fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const WatchFolder&) const = default;
};

size_t qHash(const WatchFolder& folder, size_t seed = 0);

} // namespace tavrin
