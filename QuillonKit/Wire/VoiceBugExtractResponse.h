#pragma once

// Bug fields the service drafted from a spoken report (or, with an empty transcript, from a
// quick report's screenshot).

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct VoiceBugExtractResponse {
    QString transcript;
    QString title;
    QString description;
    QString expectedBehavior;
    QString actualBehavior;
    QString frequency;
    std::optional<QString> preClassification;
    std::optional<QString> sourceLanguage;

    static VoiceBugExtractResponse fromJson(const QJsonValue& value);
    bool operator==(const VoiceBugExtractResponse&) const = default;
};

} // namespace tavrin::quillon
