#include "Tavrin/AI/SubscriptionLimit.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/CodexCLI.h"

#include <QString>

#include <optional>

namespace tavrin::SubscriptionLimit {

namespace {

const char* const limitPhrases[] = {
    "you've hit your weekly limit",    "you've hit your 5-hour limit",      "usage limit reached",
    "usage limit has been reached",    "you've hit your limit",             "you have reached your usage limit",
    "you have hit your usage limit",   "your usage limit has been reached", "you've reached your usage limit",
    "you have reached your limit",     "out of usage",                      "hit your usage limit",
};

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
    if (!message)
        return false;
    const QString lower = message->toLower();
    for (const char* phrase : limitPhrases)
        if (lower.contains(QLatin1String(phrase)))
            return true;
    return false;
}

} // namespace tavrin::SubscriptionLimit
