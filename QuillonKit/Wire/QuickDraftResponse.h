#pragma once

// The service's draft of a quick report; any member may be missing. The kit hands it on as bug
// fields with the gaps filled (draftFields).

#include "QuillonKit/Reports/QVNQuickAction.h"
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct QuickDraftResponse {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> expectedBehavior;
    std::optional<QString> actualBehavior;
    std::optional<QString> frequency;
    std::optional<QString> classification;

    static QuickDraftResponse fromJson(const QJsonValue& value);
    // Empty texts for the missing fields, "sometimes" for a missing frequency; "looks broken"
    // is always a UI issue, whatever the service classified. The language is the caller's own.
    VoiceBugExtractResponse draftFields(QVNQuickAction action, const std::optional<QString>& givenLanguage) const;
};

} // namespace tavrin::quillon
