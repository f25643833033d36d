#pragma once

// One step of a task preset, as the service lists it.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct TaskStep {
    qint64 order = 0;
    QString title;
    std::optional<QString> description;
    std::optional<qint64> estimatedMinutes;

    static TaskStep fromJson(const QJsonValue& value);
    bool operator==(const TaskStep&) const = default;
};

} // namespace tavrin::quillon
