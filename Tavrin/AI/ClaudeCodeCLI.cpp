/*
 * Turns a Request into one `claude` process and the JSON lines it prints into a Response. run()
 * builds the arguments, checks their size and hands the prompt over on standard input; while the
 * process works, its lines feed the limit handler and the progress handler. Afterwards the output
 * is searched from its end for the result event, and one of two evaluators decides whether the
 * answer, an error or the exit status counts. Failures found there become a CLIError, whose kind
 * callers can branch on. The two sign-in probes are separate short runs of the same executable.
 */
#include "Tavrin/AI/ClaudeCodeCLI.h"

#include "Tavrin/AI/CrashReason.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/ToolLocator.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace tavrin::ClaudeCodeCLI {

namespace {

constexpr qsizetype errorMessageLength = 200;
constexpr qsizetype toolDetailLength = 90;
constexpr qsizetype textLineLength = 120;
constexpr std::chrono::seconds probeTimeout{20};
// Linux refuses a single argument longer than this (MAX_ARG_STRLEN, 32 pages, with its NUL).
constexpr qsizetype longestArgumentBytes = 131072 - 1;
// What `claude auth status` reports for a sign-in with a Claude account.
const QString claudeAccountAuthMethod = QStringLiteral("claude.ai");
const QString downloadAddress = QStringLiteral("https://docs.anthropic.com/en/docs/claude-code/setup");

// The names serve twice in arguments(): as the tools the run has and as those approved in advance.
// An empty list means a run without tools.
QStringList toolNames(Tools tools)
{
    switch (tools) {
    case Tools::none:
        return {};
    case Tools::readOnly:
        return {"Read", "Grep", "Glob"};
    case Tools::work:
        return {"Read", "Grep", "Glob", "Edit", "Write", "Bash"};
    case Tools::web:
        return {"WebSearch"};
    case Tools::orchestrator:
        return {"ListAgents", "Read", "Grep", "Glob"};
    case Tools::messenger:
        return {"ListAgents", "SendMessage"};
    }
    // Reached only by a value outside the enumerators. Without a default label, a compiler can
    // warn when a new preset has no case above.
    return {};
}

// These go to --allowedTools only; --tools gets just the names from toolNames().
const QStringList orchestratorMcpTools{
    "mcp__brain__recall",          "mcp__brain__timeline",
    "mcp__brain__projects",        "mcp__brain__decisions",
    "mcp__brain__machine_health",  "mcp__brummholt__list_projects",
    "mcp__brummholt__get_project", "mcp__brummholt__next_candidates",
};

QString firstCharacters(const QString& text, qsizetype count)
{
    return text::graphemePrefix(text, count);
}

// The first line of `text` that has more than spaces and tabs, cut to `count` characters.
std::optional<QString> firstContentLine(const QString& text, qsizetype count)
{
    // For " \n  Fixed it\nmore" the first piece is blank, so the result is "  Fixed it": the
    // indent stays, and later lines are dropped.
    for (const QString& piece : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool blank = true;
        for (const QChar c : piece)
            blank = blank && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
        if (!blank)
            return firstCharacters(piece, count);
    }
    return std::nullopt;
}

// A tool call becomes its name and one detail, so a Bash block with the command "ls -la" gives
// "Bash: ls -la". Text gives its first line with content. Other block types give nothing, which
// lets progressLine() move on to the block before.
std::optional<QString> progressOfBlock(const QJsonObject& block)
{
    const QString type = block.value(QLatin1String("type")).toString();
    if (type == QLatin1String("tool_use")) {
        const QJsonValue nameValue = block.value(QLatin1String("name"));
        const QString name = nameValue.isString() ? nameValue.toString() : QStringLiteral("Tool");
        const QJsonObject input = block.value(QLatin1String("input")).toObject();
        // The order is a priority: an input with both "pattern" and "path" shows the pattern. The
        // first key present decides, even when its value is not a string; then the name stands
        // alone.
        for (const char* key : {"command", "file_path", "pattern", "path"}) {
            if (!input.contains(QLatin1String(key)))
                continue;
            const QJsonValue detail = input.value(QLatin1String(key));
            if (detail.isString())
                return name + QStringLiteral(": ") + firstCharacters(detail.toString(), toolDetailLength);
            return name;
        }
        return name;
    }
    if (type == QLatin1String("text") && block.value(QLatin1String("text")).isString())
        return firstContentLine(block.value(QLatin1String("text")).toString(), textLineLength);
    return std::nullopt;
}

// Every argument must fit the kernel's limit for one argument; the prompt itself goes on
// standard input, so only a huge system prompt or folder list can exceed it.
void checkArgumentLengths(const QStringList& args)
{
    // The limit counts UTF-8 bytes, not characters: 70000 letters "ä" make 140000 bytes and are
    // refused. Checking before the start gives an error that names the cause.
    for (const QString& arg : args) {
        const qsizetype bytes = arg.toUtf8().size();
        if (bytes > longestArgumentBytes)
            throw CLIError::launch(QStringLiteral("an argument of %1 bytes exceeds the command-line limit of %2 bytes "
                                                  "(shorten the system prompt)")
                                       .arg(bytes)
                                       .arg(longestArgumentBytes));
    }
}

// Picks the most telling cause first: a recognised crash, then standard error, then the signal,
// then the exit code. The last two appear only when standard error is blank.
QString failureText(const ProcessResult& result)
{
    const QString trimmed = result.errorOutput.trimmed();
    if (const std::optional<QString> crash = crashReason(trimmed))
        return *crash;
    // Masking comes before the final cut, because a cut could leave part of a secret that the mask
    // no longer recognises.
    if (!trimmed.isEmpty())
        return firstCharacters(secretMask::maskedHead(trimmed, errorMessageLength), errorMessageLength);
    if (result.signal)
        return QStringLiteral("Ended by signal %1").arg(*result.signal);
    return QStringLiteral("Exit %1").arg(result.exitCode);
}

// `work` runs: the exit status counts even when a result arrived.
Response evaluateWorkRun(const ProcessResult& result)
{
    // Tested before the output is read, so a time-out wins even when a result event had already
    // arrived. These runs can change files, and an answer text alone does not show that the work
    // ended properly.
    if (result.timedOut)
        throw CLIError::timeout();
    const QStringList lines = result.output.split(QLatin1Char('\n'));
    const FinalResult final = finalResult(lines);
    // Comes before the exit status so that the tool's own message is reported instead of a bare
    // "Exit 1".
    if (final.error)
        throw CLIError::failed(firstCharacters(*final.error, errorMessageLength));
    // A clean exit without a result event fails here too; with nothing on standard error the
    // message then ends in "Exit 0".
    if (!result.succeeded() || !final.text)
        throw CLIError::failed(failureText(result));
    return {final.text->trimmed(), final.sessionId, toolUses(lines)};
}

// Other runs: a result text is the answer even after a time-out or a failing exit.
Response evaluateOtherRun(const ProcessResult& result)
{
    const QStringList lines = result.output.split(QLatin1Char('\n'));
    const FinalResult final = finalResult(lines);
    // An empty answer counts as well: finalResult() sets the text whenever the event reports no
    // error, so the test is for presence, not for content.
    if (final.text)
        return {final.text->trimmed(), final.sessionId, toolUses(lines)};
    if (final.error)
        throw CLIError::failed(firstCharacters(*final.error, errorMessageLength));
    if (result.timedOut)
        throw CLIError::timeout();
    throw CLIError::failed(failureText(result));
}

// The output of `claude auth status`, when it ran and exited with 0.
std::optional<QByteArray> authStatusOutput(const QString& claudePath, const QStringList& removing)
{
    // A failed start, a time-out and a non-zero exit all come back as absent, and both callers
    // read that as not signed in.
    try {
        const auto result = ProcessRunner::run({.program = claudePath,
                                                .arguments = {QStringLiteral("auth"), QStringLiteral("status")},
                                                .removeEnvironment = removing,
                                                .timeout = probeTimeout,
                                                .gated = true});
        if (!result.succeeded())
            return std::nullopt;
        return result.output.toUtf8();
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace

CLIError::CLIError(Kind kind, const QString& description) : std::runtime_error(description.toStdString()), m_kind(kind)
{
}

CLIError CLIError::launch(const QString& message)
{
    return {Kind::launch, QStringLiteral("Claude Code could not start: ") + message};
}

CLIError CLIError::failed(const QString& message)
{
    return {Kind::failed, QStringLiteral("Claude Code: ") + message};
}

CLIError CLIError::notFound()
{
    return {Kind::notFound, QStringLiteral("Claude Code not found — install it (%1).").arg(downloadAddress)};
}

CLIError CLIError::notLoggedIn()
{
    return {Kind::notLoggedIn,
            QStringLiteral("Claude Code is not signed in — run `claude` once in Terminal and sign in.")};
}

CLIError CLIError::timeout()
{
    return {Kind::timeout, QStringLiteral("Claude Code did not answer in time.")};
}

QString workFolder()
{
    return locations::supportDir() + QStringLiteral("/claude-work");
}

// A default Request gives -p --output-format stream-json --verbose, then --setting-sources and
// --tools with an empty value each, then --no-session-persistence. Every other option depends on a
// field of the request.
QStringList arguments(const Request& request)
{
    // In print mode the tool accepts stream-json only together with --verbose.
    QStringList args{"-p", "--output-format", "stream-json", "--verbose"};
    if (request.mcpConfig)
        args << "--mcp-config" << *request.mcpConfig;
    // Only `work` runs take in the project's own settings; the others name no source, so a
    // settings file cannot change how they behave.
    args << "--setting-sources" << (request.tools == Tools::work ? QStringLiteral("project") : QString());
    if (!request.model.isEmpty())
        args << "--model" << request.model;
    if (request.systemPrompt)
        args << "--system-prompt" << *request.systemPrompt;
    const QStringList tools = toolNames(request.tools);
    if (tools.isEmpty()) {
        args << "--tools" << QString();
    } else {
        // Approval in advance is needed because nobody can answer a permission question in print
        // mode.
        args << "--tools" << tools << "--allowedTools" << tools;
        // Must directly follow the --allowedTools values, since these names continue that list; an
        // option in between would end it.
        if (request.tools == Tools::orchestrator)
            args << orchestratorMcpTools;
    }
    if (request.tools == Tools::work)
        args << "--permission-mode"
             << "acceptEdits";
    for (const QString& folder : request.addDirs)
        args << "--add-dir" << folder;
    // A resumed run never gets --no-session-persistence, so the conversation can be resumed again
    // on the next turn.
    if (request.resume)
        args << "--resume" << *request.resume;
    else if (!request.persist)
        args << "--no-session-persistence";
    return args;
}

// Searching backwards makes the last result event win. A line that is not JSON parses to an empty
// object, whose type does not match, so it is skipped without a check of its own. Text and error
// are never both set, and without a result event all fields stay absent.
FinalResult finalResult(const QStringList& lines)
{
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QJsonObject event = QJsonDocument::fromJson(line->toUtf8()).object();
        if (event.value(QLatin1String("type")).toString() != QLatin1String("result"))
            continue;
        FinalResult final;
        if (event.value(QLatin1String("session_id")).isString())
            final.sessionId = event.value(QLatin1String("session_id")).toString();
        const QJsonValue result = event.value(QLatin1String("result"));
        if (event.value(QLatin1String("is_error")).toBool(false)) {
            // With no result string the subtype stands in: an error event with only the subtype
            // "error_max_turns" yields that word as the message.
            const QJsonValue subtype = event.value(QLatin1String("subtype"));
            QString message = result.isString() ? result.toString()
                : subtype.isString()            ? subtype.toString()
                                                : QStringLiteral("unknown error");
            // The notice goes in front because the evaluators cut the message at its end, so it
            // survives a long text.
            if (event.value(QLatin1String("api_error")).toString() == QLatin1String("usage_limit_reached"))
                message = QStringLiteral("Subscription usage limit reached: ") + message;
            final.error = message;
        } else {
            // The text is set even when the event carries no string, which tells the evaluators
            // that the run did deliver a result.
            final.text = result.isString() ? result.toString() : QString();
        }
        return final;
    }
    return {};
}

std::vector<ToolUse> toolUses(const QStringList& lines)
{
    std::vector<ToolUse> uses;
    for (const QString& line : lines) {
        // A cheap test that spares most parsing. It proves nothing by itself, as "tool_use_id"
        // matches too, so the event and block types are checked below.
        if (!line.contains(QLatin1String("tool_use")))
            continue;
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        if (event.value(QLatin1String("type")).toString() != QLatin1String("assistant"))
            continue;
        const QJsonArray content =
            event.value(QLatin1String("message")).toObject().value(QLatin1String("content")).toArray();
        for (const QJsonValue& block : content) {
            const QJsonObject object = block.toObject();
            if (object.value(QLatin1String("type")).toString() == QLatin1String("tool_use"))
                uses.push_back(
                    {object.value(QLatin1String("name")).toString(), object.value(QLatin1String("input")).toObject()});
        }
    }
    return uses;
}

std::optional<QString> progressLine(const QString& line)
{
    const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
    if (event.value(QLatin1String("type")).toString() != QLatin1String("assistant"))
        return std::nullopt;
    const QJsonArray content =
        event.value(QLatin1String("message")).toObject().value(QLatin1String("content")).toArray();
    // Goes from the newest block to the oldest: a text "Looking" followed by a Read of "a.cpp"
    // shows "Read: a.cpp". Blocks without a progress text are passed over.
    for (qsizetype index = content.size() - 1; index >= 0; --index)
        if (const auto text = progressOfBlock(content.at(index).toObject()))
            return text;
    return std::nullopt;
}

Response run(const Request& request, const QString& claudePath, const ProgressHandler& progress, std::stop_token stop)
{
    // Only the shared work folder is created on demand; any other folder must already exist.
    if (request.cwd == workFolder())
        locations::ensureDir(request.cwd);
    const QStringList args = arguments(request);
    checkArgumentLengths(args);
    const QStringList removing = request.subscriptionOnly ? anthropicVariables() : QStringList();
    // The lambda refers to the caller's request and handler without copying them, which works
    // because the process run is over before this function returns.
    const auto onLine = [&progress, &request](const QString& line) {
        if (line.isEmpty())
            return;
        // The handler gets the raw line and must parse it itself: the test is for the bare words,
        // so a message that merely mentions them is passed on too.
        if (request.limitEvents && line.contains(QLatin1String("rate_limit_event")))
            request.limitEvents(line);
        if (progress)
            if (const auto text = progressLine(line))
                progress(*text);
    };
    // Secrets in the prompt are masked before it leaves this process. The result event closes the
    // stream, so keeping the tail of the output is enough to find the answer.
    const auto result = ProcessRunner::run({.program = claudePath,
                                            .arguments = args,
                                            .folder = request.cwd,
                                            .removeEnvironment = removing,
                                            .input = secretMask::masked(request.prompt).toUtf8(),
                                            .timeout = std::chrono::seconds(request.timeoutSeconds),
                                            .onLine = onLine,
                                            .stop = std::move(stop),
                                            .outputTailBytes = ProcessRunner::longJobOutputBytes,
                                            .decoding = ProcessRequest::Decoding::lenient});
    if (request.tools == Tools::work)
        return evaluateWorkRun(result);
    return evaluateOtherRun(result);
}

// Collected afresh on each call, so a variable that this process sets later is caught too.
// ANTHROPIC_API_KEY matches, for example, while a name starting with CLAUDE_ does not.
QStringList anthropicVariables()
{
    QStringList names;
    for (const QString& name : QProcessEnvironment::systemEnvironment().keys())
        if (name.startsWith(QLatin1String("ANTHROPIC_")))
            names << name;
    return names;
}

std::optional<QString> discover()
{
    return ToolLocator::find(QStringLiteral("claude"));
}

bool isLoggedIn(const QString& claudePath)
{
    // Nothing is withheld here, unlike in usesSubscription(), so a sign-in that rests on an
    // ANTHROPIC_ variable may count.
    const auto output = authStatusOutput(claudePath, {});
    if (!output)
        return false;
    const QJsonValue loggedIn = QJsonDocument::fromJson(*output).object().value(QLatin1String("loggedIn"));
    return loggedIn.isBool() ? loggedIn.toBool() : true;
}

bool usesSubscription(const QString& claudePath)
{
    const auto output = authStatusOutput(claudePath, anthropicVariables());
    if (!output)
        return false;
    const QJsonObject status = QJsonDocument::fromJson(*output).object();
    // Strict where isLoggedIn() is lenient: a missing or unreadable field means no. A status of
    // {"loggedIn":true} without an authMethod passes there and fails here.
    return status.value(QLatin1String("loggedIn")) == QJsonValue(true)
        && status.value(QLatin1String("authMethod")).toString() == claudeAccountAuthMethod;
}

} // namespace tavrin::ClaudeCodeCLI
