#pragma once

// One testing session: the service's (or, kept local, a made-up) id, the project and, as texts,
// the tester and the start and end.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct TesterSession {
    QString id;
    QString projectId;
    std::optional<QString> testerId;
    std::optional<QString> startedAt;
    std::optional<QString> endedAt;

    static TesterSession fromJson(const QJsonValue& value);
    bool operator==(const TesterSession&) const = default;
};

} // namespace tavrin::quillon
