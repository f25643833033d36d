#pragma once

// One file of the project's knowledge base, listed without its text.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct KnowledgeFileSummary {
    QString id;
    QString fileName;
    qint64 byteLength = 0;
    std::optional<QString> description;
    QString createdAt;
    QString updatedAt;

    static KnowledgeFileSummary fromJson(const QJsonValue& value);
    bool operator==(const KnowledgeFileSummary&) const = default;
};

} // namespace tavrin::quillon
