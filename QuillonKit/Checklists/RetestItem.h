#pragma once

// A bug the service asks this tester to check again; `id` is the bug's, for verify and reopen.

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct RetestItem {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<QString> expectedBehavior;
    std::optional<QString> actualBehavior;
    std::optional<QString> fixedInVersion;
    QString status;
    std::optional<QString> severity;
    std::optional<QString> type;
    std::optional<QString> retestAssignedAt;
    QString createdAt;
    QString projectId;
    std::optional<QString> screenshotPath;
    std::optional<std::vector<QString>> acceptanceSteps;

    static RetestItem fromJson(const QJsonValue& value);
    bool operator==(const RetestItem&) const = default;
};

} // namespace tavrin::quillon
