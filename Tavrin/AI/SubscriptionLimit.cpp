#include "Tavrin/AI/SubscriptionLimit.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/UsageLimitText.h"

#include <QString>

#include <optional>

namespace tavrin::SubscriptionLimit {

namespace {

std::optional<QString> failedMessage(const std::exception& error)
{
    if (const auto* claude = dynamic_cast<const ClaudeCodeCLI::CLIError*>(&error))
        if (claude->kind() == ClaudeCodeCLI::CLIError::Kind::failed)
            return claude->message();
    if (const auto* codex = dynamic_cast<const CodexCLI::CLIError*>(&error))
        if (codex->kind() == CodexCLI::CLIError::Kind::failed)
            return codex->message();
    return std::nullopt;
}

} // namespace

bool isExhausted(const std::exception& error)
{
    const auto message = failedMessage(error);
    return message && UsageLimitText::namesUsedUpLimit(*message);
}

} // namespace tavrin::SubscriptionLimit
