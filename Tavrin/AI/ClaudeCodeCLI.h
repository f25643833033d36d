#pragma once

// Drives the Claude Code command-line tool (`claude`): one run in print mode with stream-JSON
// output, the prompt on standard input, progress lines and usage-limit events followed as
// they stream, the answer and session id taken from the final result event. Also finds the
// executable and probes its sign-in state.

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace tavrin::ClaudeCodeCLI {

// Tool presets: what the run may use, pre-approved.
enum class Tools { none, readOnly, work, web, orchestrator, messenger };

// Receives each usage-limit event line ("rate_limit_event") as it streams, on the reading
// thread; whoever keeps the limit readings records it.
using LimitEventHandler = std::function<void(const QString&)>;

struct Request {
    QString prompt; // goes to standard input, never onto the command line
    bool subscriptionOnly = false; // withhold every ANTHROPIC_* variable
    QString model; // empty = the tool's default
    std::optional<QString> systemPrompt;
    Tools tools = Tools::none;
    QString cwd;
    QStringList addDirs;
    std::optional<QString> resume; // session id to continue
    bool persist = false; // consulted only without `resume`
    int timeoutSeconds = 300;
    std::optional<QString> mcpConfig;
    LimitEventHandler limitEvents; // may be empty: the events are then dropped
};

// A tool call the model made during the run, as its stream shows it.
struct ToolUse {
    QString name;
    QJsonObject input;
    bool operator==(const ToolUse&) const = default;
};

struct Response {
    QString text; // trimmed
    std::optional<QString> sessionId;
    std::vector<ToolUse> toolUses; // in stream order
};

class CLIError final : public std::runtime_error {
public:
    enum class Kind { launch, failed, notFound, notLoggedIn, timeout };

    static CLIError launch(const QString& message);
    static CLIError failed(const QString& message);
    static CLIError notFound();
    static CLIError notLoggedIn();
    static CLIError timeout();

    Kind kind() const { return m_kind; }

private:
    CLIError(Kind kind, const QString& description);

    Kind m_kind;
};

// Outcome of the final result event: an answer text, or an error message, and the session.
struct FinalResult {
    std::optional<QString> text;
    std::optional<QString> sessionId;
    std::optional<QString> error;
};

using ProgressHandler = std::function<void(const QString&)>;

// "<support folder>/claude-work": the neutral folder in which runs without a project work.
QString workFolder();

// Runs the tool once. Throws CLIError (launch, failed, timeout), LaunchError for
// `work` runs that cannot start, and Cancelled when `stop` is requested. The progress handler
// is called on the reading thread.
Response run(const Request& request, const QString& claudePath, const ProgressHandler& progress = {},
             std::stop_token stop = {});

// The argument list of a run, without the executable.
QStringList arguments(const Request& request);
// Reads the last result event among the output lines.
FinalResult finalResult(const QStringList& lines);
// The tool calls of the assistant events among the output lines, in order.
std::vector<ToolUse> toolUses(const QStringList& lines);
// The short progress text of one stream-JSON line, if it yields one.
std::optional<QString> progressLine(const QString& line);

// The names of this process's environment variables that begin with "ANTHROPIC_": withheld
// from runs that must use the Claude subscription, never an API key.
QStringList anthropicVariables();
// The first executable among the usual install places, or absent.
std::optional<QString> discover();
// Whether the tool reports a sign-in at all (lenient: unreadable status counts as signed in).
bool isLoggedIn(const QString& claudePath);
// Whether the tool is signed in with a Claude account, API-key variables withheld.
bool usesSubscription(const QString& claudePath);

} // namespace tavrin::ClaudeCodeCLI
