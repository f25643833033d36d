#pragma once

// What the transcript of a running session shows at a glance: its last request, its last
// answer and the tool use that still waits for its result.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct SessionPeek {
    std::optional<QString> lastPrompt;
    std::optional<QDateTime> lastPromptAt;
    std::optional<QString> lastAnswer;
    std::optional<QDateTime> lastAnswerAt;
    std::optional<QString> pending; // label of the tool use still without result

    bool operator==(const SessionPeek&) const = default;
};

} // namespace tavrin
