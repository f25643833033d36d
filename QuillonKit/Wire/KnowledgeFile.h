#pragma once

// One file of the project's knowledge base with its text.

#include "QuillonKit/Wire/KnowledgeFileSummary.h"

#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct KnowledgeFile {
    KnowledgeFileSummary summary;
    QString content;

    static KnowledgeFile fromJson(const QJsonValue& value);
    bool operator==(const KnowledgeFile&) const = default;
};

} // namespace tavrin::quillon
