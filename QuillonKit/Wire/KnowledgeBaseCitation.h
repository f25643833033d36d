#pragma once

// One passage of the knowledge base that an answer rests on.

#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct KnowledgeBaseCitation {
    QString chunkId;
    QString content;
    double distance = 0;
    QString fileName;
    QString fileId;

    static KnowledgeBaseCitation fromJson(const QJsonValue& value);
    bool operator==(const KnowledgeBaseCitation&) const = default;
};

} // namespace tavrin::quillon
