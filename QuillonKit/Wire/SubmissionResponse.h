#pragma once

// The service's answer to a weekly summary posted directly.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct SubmissionResponse {
    QString id;
    QString status;
    std::optional<QString> message;

    static SubmissionResponse fromJson(const QJsonValue& value);
    bool operator==(const SubmissionResponse&) const = default;
};

} // namespace tavrin::quillon
