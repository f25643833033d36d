#include "Tavrin/AI/SubscriptionLimit.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/UsageLimitText.h"

#include <QString>

#include <optional>

namespace tavrin::SubscriptionLimit {

namespace {

// Only a run that failed with the tool's own words can name a used-up limit.
bool isToolFailure(const std::exception& error)
{
    if (const auto* claude = dynamic_cast<const ClaudeCodeCLI::CLIError*>(&error))
        return claude->kind() == ClaudeCodeCLI::CLIError::Kind::failed;
    if (const auto* codex = dynamic_cast<const CodexCLI::CLIError*>(&error))
        return codex->kind() == CodexCLI::CLIError::Kind::failed;
    return false;
}

} // namespace

bool isExhausted(const std::exception& error)
{
    return isToolFailure(error) && UsageLimitText::namesUsedUpLimit(QString::fromUtf8(error.what()));
}

} // namespace tavrin::SubscriptionLimit
