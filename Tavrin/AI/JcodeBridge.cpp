/*
 * Each request becomes one child process of the jcode tool, whose printed output is then read as
 * the answer. The shared path is runJcode: it checks the prompt's size, builds the arguments,
 * waits for the gated run and turns a failure into a BridgeError or, when text was printed, into
 * an answer after all. Analysis, completion and audit sit on top of it and differ in prompt,
 * working folder, tool grant and decoding. The tool's path is the one piece of state, so calls
 * share nothing that changes. Discovery is static and can supply that path before an instance
 * exists.
 */
#include "Tavrin/AI/JcodeBridge.h"

#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/AnalysisPrompt.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/PromptArgument.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/RunOnIoPool.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/ToolLocator.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin {

namespace {

constexpr int fastRunSeconds = 60;
// A deep run gets more time because the model reads the project through its tools before it
// answers.
constexpr int deepRunSeconds = 150;
constexpr int warmUpSeconds = 300;
constexpr qsizetype messageLength = 200;
// Counts the first try, so an unreadable audit is repeated once.
constexpr int auditAttempts = 2;

// The report in a run's output, tried strictly in the order of the envelope's text, its
// fenced block, its brace slice; without an envelope, the whole output. An envelope is never
// read as the report itself: the answer is its text.
std::optional<ReEntryReport> reportIn(const QString& output)
{
    // Output that is not a JSON object needs no test of its own: the failed parse gives an empty
    // object, the lookup an undefined value, and isString() is then false.
    const QJsonValue text = QJsonDocument::fromJson(output.toUtf8()).object().value(QStringLiteral("text"));
    // Once an envelope is found the choice is final: if its text holds no report, the result is
    // absent and the raw output is not tried.
    if (text.isString())
        return JSONRepair::decodeWrapped<ReEntryReport>(text.toString());
    return JSONRepair::detail::tryDecode<ReEntryReport>(output);
}

} // namespace

JcodeBridge::BridgeError::BridgeError(Kind kind, const QString& description)
    : std::runtime_error(description.toStdString()), m_kind(kind)
{
}

JcodeBridge::BridgeError JcodeBridge::BridgeError::executionFailed(const QString& message)
{
    return BridgeError(Kind::executionFailed, QStringLiteral("jcode execution failed: ") + message);
}

JcodeBridge::BridgeError JcodeBridge::BridgeError::timeout()
{
    return BridgeError(Kind::timeout, QStringLiteral("jcode call timed out"));
}

JcodeBridge::JcodeBridge(QString jcodePath) : m_jcodePath(std::move(jcodePath))
{
}

QString JcodeBridge::providerFor(const QString& model)
{
    // Lower-casing makes "GPT-4o" match "gpt". Only the start of the name counts, so "my-gpt" ends
    // as "auto".
    const QString lower = model.toLower();
    if (lower.startsWith(QStringLiteral("deepseek")))
        return QStringLiteral("deepseek");
    for (const char* prefix : {"gpt", "o1", "o3", "o4"})
        if (lower.startsWith(QLatin1String(prefix)))
            return QStringLiteral("openai");
    if (lower.startsWith(QStringLiteral("claude")))
        return QStringLiteral("claude");
    if (lower.startsWith(QStringLiteral("gemini")))
        return QStringLiteral("gemini");
    return QStringLiteral("auto");
}

QStringList JcodeBridge::runArguments(const QString& model, const QString& prompt, bool deep)
{
    QStringList arguments{"run", "--model", model};
    const QString provider = providerFor(model);
    if (provider != QStringLiteral("auto"))
        arguments << "--provider" << provider;
    // Even the deep grant names only tools that read and search; the fast run gets none and must
    // answer from the prompt alone.
    if (deep)
        arguments << "--tools"
                  << "read,grep,glob";
    else
        arguments << "--tool-profile"
                  << "none";
    arguments << "--json"
              << "--quiet"
              << "--no-update" << secretMask::masked(prompt); // the prompt leaves the program here
    return arguments;
}

QString JcodeBridge::answerText(const QString& output)
{
    // Unlike reportIn, this falls back to the whole output, so callers get text even when the tool
    // printed no envelope.
    const QJsonValue text = QJsonDocument::fromJson(output.toUtf8()).object().value(QStringLiteral("text"));
    return text.isString() ? text.toString() : output;
}

std::optional<QString> JcodeBridge::objectText(const QString& answer)
{
    if (!answer.contains(QLatin1Char('{')) || !answer.contains(QLatin1Char('}')))
        return answer;
    // A closing brace before every opening one holds no object.
    return JSONRepair::braceSpan(answer);
}

QString JcodeBridge::runJcode(const QString& model, const QString& prompt, bool deep, const QString& cwd,
                              std::stop_token stop) const
{
    // The prompt travels as a command-line argument, whose size the system limits; testing first
    // gives a clear message instead of a failed launch.
    if (!PromptArgument::fits(prompt))
        throw BridgeError::executionFailed(PromptArgument::tooLongMessage(QStringLiteral("jcode"), prompt));
    ProcessResult result;
    try {
        // The limit is 150 seconds for a deep run and 60 for a fast one. The stop token is moved
        // in, so it must not be used after this call.
        result = ProcessRunner::run({.program = m_jcodePath,
                                     .arguments = runArguments(model, prompt, deep),
                                     .folder = cwd,
                                     .timeout = std::chrono::seconds(deep ? deepRunSeconds : fastRunSeconds),
                                     .stop = std::move(stop),
                                     .gated = true});
    } catch (const Cancelled&) {
        // Cancellation passes through unchanged, so callers can tell it from a failed run.
        throw;
    } catch (const std::exception& error) { // a launch failure, or the gate's own
        throw BridgeError::executionFailed(QString::fromUtf8(error.what()));
    }
    const QString output = result.output.trimmed();
    // A successful run returns its output even when that is empty; judging the content is left to
    // the caller.
    if (result.succeeded())
        return output;
    // Tested before the printed output is considered: a run ended at its limit may have written
    // half an answer, which must not pass for a whole one.
    if (result.timedOut)
        throw BridgeError::timeout();
    // Some failing runs still print their answer.
    if (!output.isEmpty())
        return output;
    // Reached only when the run failed and printed nothing, so the error stream is all that can
    // explain it. Secrets are masked before the final cut to 200 graphemes.
    throw BridgeError::executionFailed(
        text::graphemePrefix(secretMask::maskedHead(result.errorOutput, messageLength), messageLength));
}

void JcodeBridge::prewarm(const QString& model)
{
    // Path and model are captured by value and the bridge itself is not, so the task may outlive
    // this object. The run passes the same gate as real requests, and an exception from it ends
    // inside the task.
    startOnIoPool([path = m_jcodePath, model] {
        try {
            ProcessRunner::run({.program = path,
                                .arguments = runArguments(model, QStringLiteral("warm"), false),
                                .timeout = std::chrono::seconds(warmUpSeconds),
                                .gated = true});
        } catch (const std::exception&) {
        }
    });
}

ReEntryReport JcodeBridge::analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop)
{
    throwIfCancelled(stop);
    // The deep run reads the project itself with its tools; the fast one gets the digest.
    const QString prompt = AnalysisPrompt::forDepth(input, deep, std::nullopt);
    // The deep run starts in the project's folder, where its tools look; the fast run gets an
    // empty folder because its prompt already carries the digest.
    const QString output = runJcode(model, prompt, deep, deep ? input.folder() : QString(), stop);
    if (auto report = reportIn(output))
        return *report;
    throw UnreadableAnswer();
}

QString JcodeBridge::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    throwIfCancelled(stop);
    // Without deep the run has no tools, and the empty folder ties it to no project.
    return answerText(runJcode(model, prompt, false, {}, stop));
}

QString JcodeBridge::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    // No search is added: the model answers from what it knows and what the prompt says.
    return complete(prompt, model, stop);
}

std::vector<Capability> JcodeBridge::capabilities(const QString&, const QString&, std::stop_token)
{
    return {};
}

std::optional<DemandVerdict> JcodeBridge::demandVerdict(const QString& projectPath,
                                                        const std::optional<QString>& tasteAnchors,
                                                        const QString& model, std::stop_token stop)
{
    // The answer arrives already taken out of its envelope. A failed or timed-out run throws from
    // here, so an absent verdict means only that the text did not decode.
    const QString answer = complete(EvaluationPrompts::demandVerdictPrompt(projectPath, tasteAnchors), model, stop);
    auto verdict = JcodeBridge::decodeObject<DemandVerdict>(answer);
    if (!verdict)
        qCWarning(lcAi).noquote() << QStringLiteral("demandVerdict: unparseable result");
    return verdict;
}

std::optional<ImplementationAudit> JcodeBridge::implementationAudit(const QString& projectPath, const QString& model,
                                                                    std::stop_token stop)
{
    // Only an unreadable answer leads to another attempt. A BridgeError or a cancellation leaves
    // the loop at once.
    for (int attempt = 1; attempt <= auditAttempts; ++attempt) {
        throwIfCancelled(stop);
        // The prompt names no project; the working folder is what points the tools at it.
        const QString output = runJcode(model, EvaluationPrompts::implementationAuditPrompt(), true, projectPath, stop);
        if (auto audit = JcodeBridge::decodeObject<ImplementationAudit>(answerText(output)))
            return audit;
        qCWarning(lcAi).noquote()
            << QStringLiteral("implementationAudit: unparseable result (attempt %1)").arg(attempt);
    }
    return std::nullopt;
}

std::optional<QString> JcodeBridge::runWhichJcode(const QString& shell, const QStringList& arguments,
                                                  std::chrono::seconds limit)
{
    try {
        // This probe does not ask for the gate, so it is not held up by model runs.
        const auto result = ProcessRunner::run({.program = shell,
                                                .arguments = arguments,
                                                .timeout = limit,
                                                .decoding = ProcessRequest::Decoding::lenient});
        if (result.timedOut)
            return std::nullopt;
        const QString path = result.output.trimmed();
        // The exit status is not consulted; the existence test decides. It turns away zsh's "jcode
        // not found" text, and also a path mixed with lines printed by start-up files.
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
        return path;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> JcodeBridge::discoverJcode()
{
    // The search path comes first because it is cheaper than starting an interactive shell, which
    // may take up to the probe's ten seconds.
    if (auto found = ToolLocator::find(QStringLiteral("jcode"))) {
        qCInfo(lcAi).noquote() << QStringLiteral("jcode found on the tool search path: ") + *found;
        return found;
    }
    // A login shell's own PATH may name folders the application's environment lacks.
    if (auto found = runWhichJcode(QStringLiteral("/bin/zsh"), {"-i", "-c", "which jcode"})) {
        qCInfo(lcAi).noquote() << QStringLiteral("jcode found via zsh -i: ") + *found;
        return found;
    }
    qCCritical(lcAi).noquote() << QStringLiteral("jcode NOT FOUND");
    return std::nullopt;
}

} // namespace tavrin
