#pragma once

// The knowledge base's answer to a tester's question, with the passages it rests on.

#include "QuillonKit/Wire/KnowledgeBaseCitation.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct KnowledgeBaseAnswer {
    QString answer;
    std::vector<KnowledgeBaseCitation> citations;
    QString projectId;
    std::optional<QString> model;

    static KnowledgeBaseAnswer fromJson(const QJsonValue& value);
    bool operator==(const KnowledgeBaseAnswer&) const = default;
};

} // namespace tavrin::quillon
