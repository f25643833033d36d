#pragma once

// The two Claude Code runs of the orchestrator: a question, which continues the orchestrator's
// conversation with a fresh context block, and the one-shot messenger run that passes a
// message to another session's messaging socket; and what the messenger's output proves.

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/Orchestrator/SessionSend.h"
#include "Tavrin/Usage/ClaudeSession.h"

#include <QString>

#include <optional>

namespace tavrin::OrchestratorRuns {

inline constexpr int questionTimeoutSeconds = 240;
inline constexpr int messageTimeoutSeconds = 90;

// The orchestrator's system prompt, speaking of the user as `user`.
QString persona(const QString& user);
// "<<<CONTEXT", the context, "CONTEXT>>>", an empty line, the user's name, ": " and the question.
QString questionPrompt(const QString& context, const QString& question, const QString& user);

ClaudeCodeCLI::Request questionRequest(const QString& context, const QString& question, const QString& user,
                                       const QString& model, const std::optional<QString>& resume,
                                       const std::optional<QString>& mcpConfig);
// The messenger run: SendMessage exactly once to "uds:<socket>", the text between <<< and >>>.
ClaudeCodeCLI::Request sendRequest(const QString& text, const ClaudeSession& target);

// What a finished messenger run made of the message `text` to `target`:
// - failed with the reply (cut to 200 characters) when the reply does not begin with "sent";
// - failed when the run's SendMessage call carried other words or went elsewhere;
// - sent when every SendMessage call carried the text unchanged to the target;
// - relayed when the reply says "sent" but the output shows no SendMessage call to check.
SessionSend::State deliveryState(const ClaudeCodeCLI::Response& response, const QString& text,
                                 const ClaudeSession& target);

} // namespace tavrin::OrchestratorRuns
