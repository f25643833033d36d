#pragma once

// One entry of the tester's own bug report list, as the service lists it.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct MyBugItem {
    QString id;
    QString title;
    QString status;
    QString createdAt;
    std::optional<QString> severity;
    std::optional<QString> type;
    std::optional<QString> description;
    std::optional<QString> currentScreen;
    std::optional<QString> submittedAt;

    static MyBugItem fromJson(const QJsonValue& value);
    bool operator==(const MyBugItem&) const = default;
};

} // namespace tavrin::quillon
