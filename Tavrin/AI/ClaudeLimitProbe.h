#pragma once

// The limit probe: one minimal, one-turn Claude Code run whose only purpose is the
// "rate_limit_event" lines of its output, which refresh the limits file when no other run
// has reported the limits lately.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace tavrin::ClaudeLimitProbe {

// The run's fixed arguments: stream-JSON, the smallest model, no tools, no settings, no MCP
// servers, one turn, nothing kept of the session.
const QStringList& arguments();

// Only the release application probes, and never under the automation bridge (WIBBELT_BRIDGE
// set to anything): a probe spends the user's quota.
bool allowedFor(const std::optional<QString>& bundleIdentifier, const QProcessEnvironment& environment);
// allowedFor() of this process.
bool allowed();

// Runs the probe in Claude Code's work folder with "ok" on its input, at most 60 s, without
// the ANTHROPIC_* variables (the subscription's limits are wanted, not an API key's), and
// records each rate-limit line into the limits file. Logs "Claude limits: probe ok" or
// "… failed"; without a `claude` it returns silently. Blocks; never throws.
void run(std::stop_token stop = {});

} // namespace tavrin::ClaudeLimitProbe
