#pragma once

// The orchestrator: one Claude Code session in a folder of its own that watches the user's other
// sessions and relays short messages to them. This namespace defines that session from the
// application's side: its folder and the files written there on every use, its start script,
// how it is recognised among the running sessions, the context text about the other sessions
// and the temporary MCP configuration of its runs. Qt Core only; no state.

#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"
#include "common/Result.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace tavrin::Orchestrator {

// "<support folder>/orchestrator", or "orchestrator-<bundle id>" outside the release build.
QString folder();

// Writes CLAUDE.md and .claude/settings.json (creating the folder), and removes
// .claude/settings.local.json, so that hand edits never outlast a use. Throws
// OrchestratorFileError at the first step that fails; nothing is rolled back.
// `user`: the name the instructions call the user by.
void prepare(const QString& user, const QString& folder = Orchestrator::folder());

// The fixed instructions of CLAUDE.md, speaking of the user as `user`.
QString instructions(const QString& user);
// The permission settings: read-only tools allowed, everything that acts denied.
QJsonObject settings();
// What the new session is first asked.
QString startPrompt();

// claude://code/new?folder=…&q=… for the desktop application.
QUrl desktopLink(const QString& folder);

// Where the start script goes: the cache folder, owner-only (0700).
QString startScriptPath();
// The start script: a shell line that enters the folder and replaces itself with `claude`.
QString startScript(const QString& folder, const QString& claudePath);
// Writes the start script owner-only; a failure says why it could not.
Result<void> writeStartScript(const QString& path, const QString& folder, const QString& claudePath);

// The first session working in the folder, or none.
std::optional<ClaudeSession> running(const std::vector<ClaudeSession>& sessions, const QString& folder);
// Whether the session works in the folder.
bool worksIn(const ClaudeSession& session, const QString& folder);

// The description of the sessions that goes with each question, keyed by ClaudeSession::id().
QString context(const std::vector<ClaudeSession>& sessions, const QHash<QString, SessionPeek>& peeks,
                const QHash<QString, QString>& projects, const QDateTime& now);

// A fresh name in the cache folder for one run's MCP configuration; nothing is written.
QString newMCPConfigFile();
// Copies the "brain" and "brummholt" servers of the user's Claude configuration into
// `destination` (0600 from the start). False, with nothing at `destination`, when the
// configuration is missing or has neither server. Throws OrchestratorFileError when the
// configuration cannot be read or parsed or the file cannot be written.
bool writeMCPConfig(const QString& destination, const QString& claudeConfig);

} // namespace tavrin::Orchestrator
