/*
 * Serves analyses, completions and audits through the Claude command-line tool. Each public call
 * fills a Request with its tools and time limit and hands it to run, which adds the subscription
 * rule and the current handlers before starting the tool. Reports and audits are then decoded by
 * AgentAnalysis, which calls back into run for a second attempt or a follow-up question. The mutex
 * guards only the two handlers, which may be replaced while a run is going on.
 */
#include "Tavrin/AI/ClaudeBridge.h"

#include "Tavrin/AI/AgentAnalysis.h"
#include "Tavrin/AI/AnalysisPrompt.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/SubscriptionLimit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

namespace tavrin {

namespace {

using ClaudeCodeCLI::Request;
using ClaudeCodeCLI::Tools;

// Time limits of one run each, not of a whole call; a call that asks twice can take two of them.
constexpr int claudeCompleteSeconds = 300;
constexpr int claudeWorkSeconds = 900;
constexpr int fastSeconds = 120;
constexpr int claudeAuditSeconds = 600;
constexpr int claudeFollowUpSeconds = 300;

const QString claudeContextIntro = QStringLiteral(
    "\n\nProject context (use ONLY this data, you have NO tools — answer right away with the JSON):\n");

Request makeRequest(const QString& prompt, const QString& model, Tools tools, int timeoutSeconds)
{
    Request request;
    request.prompt = prompt;
    request.model = model;
    request.tools = tools;
    // The default folder is not the project; callers that need the project's files set cwd or
    // addDirs afterwards.
    request.cwd = ClaudeCodeCLI::workFolder();
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

} // namespace

ClaudeBridge::ClaudeBridge(QString claudePath, bool subscriptionOnly, ClaudeCodeCLI::ProgressHandler progress)
    : m_claudePath(std::move(claudePath)), m_subscriptionOnly(subscriptionOnly), m_progress(std::move(progress))
{
}

void ClaudeBridge::setProgressHandler(ClaudeCodeCLI::ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_progress = std::move(handler);
}

void ClaudeBridge::setLimitEventHandler(ClaudeCodeCLI::LimitEventHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_limitEvents = std::move(handler);
}

ClaudeCodeCLI::Response ClaudeBridge::run(Request request, const std::stop_token& stop)
{
    // Checked before every run, so a login that changed in the meantime is noticed, and nothing is
    // started when the subscription is not in use.
    if (m_subscriptionOnly) {
        if (!ClaudeCodeCLI::usesSubscription(m_claudePath))
            throw ClaudeCodeCLI::CLIError::notLoggedIn();
        request.subscriptionOnly = true;
    }
    // The handlers are copied under the lock, which is released before the tool starts. A setter
    // therefore never waits for a long run, and a run keeps the handlers it began with.
    ClaudeCodeCLI::ProgressHandler progress;
    {
        std::lock_guard lock(m_mutex);
        progress = m_progress;
        request.limitEvents = m_limitEvents;
    }
    return ClaudeCodeCLI::run(request, m_claudePath, progress, stop);
}

QString ClaudeBridge::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    return run(makeRequest(prompt, model, Tools::none, claudeCompleteSeconds), stop).text;
}

QString ClaudeBridge::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    return run(makeRequest(prompt, model, Tools::web, claudeCompleteSeconds), stop).text;
}

QString ClaudeBridge::completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop)
{
    Request request = makeRequest(prompt, model, Tools::work, claudeWorkSeconds);
    // Work happens in the caller's folder, with the longer limit.
    request.cwd = path;
    return run(request, stop).text;
}

std::vector<Capability> ClaudeBridge::capabilities(const QString&, const QString&, std::stop_token)
{
    // Starts no run; this back end reports no capabilities.
    return {};
}

ReEntryReport ClaudeBridge::analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop)
{
    const QString prompt = AnalysisPrompt::forDepth(input, deep, claudeContextIntro);
    // Applies to each attempt: two deep attempts may take 300 seconds each, two fast ones 120
    // each.
    const int seconds = deep ? claudeCompleteSeconds : fastSeconds;
    return AgentAnalysis::twoAttempts(
        prompt, [&](const QString& text) { return run(makeRequest(text, model, Tools::none, seconds), stop).text; });
}

std::optional<DemandVerdict> ClaudeBridge::demandVerdict(const QString& projectPath,
                                                         const std::optional<QString>& tasteAnchors,
                                                         const QString& model, std::stop_token stop)
{
    const QString answer = complete(EvaluationPrompts::demandVerdictPrompt(projectPath, tasteAnchors), model, stop);
    return JSONRepair::decode<DemandVerdict>(answer);
}

std::optional<ImplementationAudit> ClaudeBridge::implementationAudit(const QString& projectPath, const QString& model,
                                                                     std::stop_token stop)
{
    // A used-up subscription reaches the caller instead of being logged as a missing audit.
    return AgentAnalysis::auditOrNothing(
        QStringLiteral("Claude"), [&] { return auditWithFollowUp(projectPath, model, stop); },
        [](const std::exception& error) { return SubscriptionLimit::isExhausted(error); });
}

std::optional<ImplementationAudit> ClaudeBridge::auditWithFollowUp(const QString& projectPath, const QString& model,
                                                                   const std::stop_token& stop)
{
    Request request = makeRequest(implementationAuditPrompt(projectPath), model, Tools::readOnly, claudeAuditSeconds);
    request.addDirs = {projectPath};
    // Keeps the session so that the follow-up can resume it.
    request.persist = true;
    const auto response = run(request, stop);
    // An empty function means no follow-up, so the audit is returned as first decoded.
    if (!response.sessionId) // the follow-up continues the audit's conversation
        return AgentAnalysis::auditWithFollowUp(response.text, {});
    // Reuses the audit's request, so model, read-only tools and project folder stay the same; only
    // the question, session and time limit change.
    return AgentAnalysis::auditWithFollowUp(response.text, [&](const QString& question) {
        request.prompt = question;
        request.resume = response.sessionId;
        request.timeoutSeconds = claudeFollowUpSeconds;
        return run(request, stop).text;
    });
}

QString ClaudeBridge::implementationAuditPrompt(const QString& projectPath)
{
    // The shared audit prompt with a first line that names the repository and a shorter close.
    QStringList lines = EvaluationPrompts::implementationAuditPrompt().split(QLatin1Char('\n'));
    lines[0] = QStringLiteral(
                   "You are a tough code reviewer for AI-generated projects. Read the real code in the repo ")
        + projectPath
        + QStringLiteral(" (samples of the largest/most important files, README/docs for comparison) and rate the "
                         "IMPLEMENTATION on 6 dimensions (0–100, 100 = exemplary) plus the 3–5 most concrete "
                         "findings with the file (1 line of English each).");
    lines.resize(lines.indexOf(QStringLiteral(" \"befunde\":[\"<finding with file>\",\"<…>\"]}")) + 3);
    lines.last() = QStringLiteral(
        "Keep the JSON COMPACT — \"g\" max. 10 words, \"befunde\" max. 4 entries of max. 80 characters each.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace tavrin
