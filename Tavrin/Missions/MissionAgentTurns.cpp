// The agent side of MissionRunner's run loop: which agent works the mission, the first turn of a
// Claude Code session, one turn, and the usage check between steps that may switch the agent.

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/AI/SubscriptionLimit.h"
#include "Tavrin/AI/SubscriptionProvider.h"
#include "Tavrin/Missions/MissionPlanner.h"
#include "Tavrin/Missions/MissionRunner.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/CodexLimits.h"
#include "common/Cancelled.h"
#include "common/Concurrently.h"
#include "common/Locations.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/ToolLocator.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

#include <utility>

namespace tavrin {

namespace {

// Limits the opening of a Claude session, at the start and on the way back from Codex; working
// turns bring their own limit.
constexpr int bootstrapSeconds = 600;

const QString claudeProvider = QStringLiteral("claude");
const QString codexProvider = QStringLiteral("codex");

// A run can switch only between these two, so any other provider setting rules switching out.
bool isSubscription(const QString& provider)
{
    return provider == claudeProvider || provider == codexProvider;
}

// "N. title: status — evidence" (numbered) or "title: status — evidence", one line per step.
QString stepStates(const Mission& mission, bool numbered)
{
    QStringList lines;
    for (qsizetype index = 0; index < std::ssize(mission.steps); ++index) {
        const MissionStep& step = mission.steps[std::size_t(index)];
        // Numbers start at 1 while the index starts at 0. A step without evidence still gets its
        // line, which ends after the dash.
        lines << (numbered ? QString::number(index + 1) + QStringLiteral(". ") : QString()) + step.title
                + QStringLiteral(": ") + enumToString(step.status) + QStringLiteral(" — ")
                + step.evidence.value_or(QString());
    }
    return lines.join(u'\n');
}

// Holds what opening requests and working turns have in common. turn adds the tools and the
// session to resume, so a setting meant for every Claude call belongs here.
ClaudeCodeCLI::Request claudeRequest(const QString& prompt, const WibbeltConfig& config, const QString& cwd,
                                     bool subscriptionOnly, int timeoutSeconds)
{
    ClaudeCodeCLI::Request request;
    request.prompt = prompt;
    request.subscriptionOnly = subscriptionOnly;
    request.model = config.claudeModelDeep;
    request.cwd = cwd;
    request.persist = true;
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

} // namespace

bool MissionRunner::switchingStillAllowed(const Run& run) const
{
    const WibbeltConfig& config = m_store.state().config;
    // Reads the live settings, so the answer can change during any wait and is asked again
    // afterwards. A run that started with "claude" may no longer switch once the setting says
    // "codex", even with the fallback still on.
    return config.subscriptionFallback && isSubscription(config.aiProvider)
        && config.aiProvider == run.agent.providerAtStart;
}

// Gathers everything slow in one pool job and fills run.agent only after it has returned. Throws
// if the chosen program is missing or Claude is not signed in, so the run does not begin with an
// agent that cannot work.
QCoro::Task<> MissionRunner::setUpAgent(Run& run, std::stop_token stop)
{
    throwIfCancelled(stop);
    // The runner may be destroyed while this coroutine waits. self is then null, and the check
    // after the wait must come before any member is used.
    QPointer self(this);
    MissionAgentState& agent = run.agent;
    const WibbeltConfig& config = m_store.state().config;
    const bool withCodex = config.aiProvider == codexProvider;
    // The agents, the sign-in and the project's context in one trip to the pool: each trip is a
    // wait of its own on a loaded machine.
    struct Found {
        std::optional<QString> claude;
        std::optional<QString> codex;
        bool loggedIn = false;
        ProjectContext context;
    };
    // The path is copied into the job, which therefore does not reach into run from another
    // thread.
    auto find = [withCodex, path = run.project.path] {
        Found found{ClaudeCodeCLI::discover(), ToolLocator::find(QStringLiteral("codex")), false, {}};
        // The sign-in question and the project's git history each wait for a program of their
        // own: side by side, the run starts after the slower of the two, not after both.
        std::vector<std::function<void()>> questions{[&found, path] { found.context = ProjectContext::gather(path); }};
        // Asked only if Claude is to work and was found; with Codex loggedIn stays false and is
        // not looked at. Each question writes its own field of found, so the two need no lock
        // between them.
        if (!withCodex && found.claude)
            questions.emplace_back([&found] { found.loggedIn = ClaudeCodeCLI::isLoggedIn(*found.claude); });
        runConcurrently(std::move(questions));
        return found;
    };
    Found found = co_await runOnIoPool(std::move(find));
    if (!self)
        throw Cancelled();
    agent.claudePath = found.claude;
    agent.codexPath = found.codex;
    agent.providerAtStart = config.aiProvider;
    agent.switchingAllowedAtStart = config.subscriptionFallback && isSubscription(config.aiProvider);
    agent.subscriptionOnly = config.subscriptionFallback;
    // Every provider setting other than Codex leads to Claude here.
    if (withCodex) {
        if (!found.codex)
            throw CodexCLI::CLIError::failed(QStringLiteral("Codex not found"));
        agent.backend = {MissionBackend::Kind::codex, *found.codex};
    } else {
        if (!found.claude)
            throw ClaudeCodeCLI::CLIError::notFound();
        if (!found.loggedIn)
            throw ClaudeCodeCLI::CLIError::notLoggedIn();
        agent.backend = {MissionBackend::Kind::claude, *found.claude};
    }
    agent.context = std::move(found.context);
    // bootstrap opens the session for Claude. Codex turns need none, as they carry the whole
    // context themselves.
    agent.sessionId.reset();
}

QCoro::Task<> MissionRunner::bootstrap(Run& run, std::stop_token stop)
{
    QPointer self(this);
    MissionAgentState& agent = run.agent;
    // Counted before the request goes out, so an opening that fails has used a turn too.
    run.mission.turnsUsed += 1;
    const ClaudeCodeCLI::Request request = claudeRequest(MissionPlanner::bootstrapPrompt(run.mission, agent.context),
                                                         m_store.state().config, run.project.path,
                                                         agent.subscriptionOnly, bootstrapSeconds);
    // The error of the run, as a value: the switch to Codex below decides on its kind.
    auto open = [request, path = agent.backend.path, stop]() -> std::optional<QString> {
        // Tested before the prompt is sent: a run bound to the subscription must not go out over
        // another kind of sign-in.
        if (request.subscriptionOnly && !ClaudeCodeCLI::usesSubscription(path))
            throw ClaudeCodeCLI::CLIError::notLoggedIn();
        const ClaudeCodeCLI::Response response = ClaudeCodeCLI::run(request, path, {}, stop);
        if (!response.sessionId)
            throw ClaudeCodeCLI::CLIError::failed(QStringLiteral("no session opened"));
        return response.sessionId;
    };
    // The error is kept here so that self can be checked first; the switch to Codex uses members
    // of the runner.
    std::exception_ptr failure;
    try {
        agent.sessionId = co_await runOnIoPool(std::move(open));
    } catch (const Cancelled&) {
        // A cancel passes straight through, so it is not weighed as a failure that might switch
        // the agent.
        throw;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        throw Cancelled();
    if (!failure)
        co_return;
    bool limitReached = false;
    try {
        // Thrown again only to get at the exception object, whose kind decides whether a limit was
        // the cause.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        limitReached = SubscriptionLimit::isExhausted(error);
    }
    // Switching must have been allowed at the start and still be allowed now, the cause must be
    // the limit, and Codex must have been found. If one of these fails, the original error goes on
    // to the caller below.
    if (agent.switchingAllowedAtStart && switchingStillAllowed(run) && limitReached && agent.codexPath) {
        agent.backend = {MissionBackend::Kind::codex, *agent.codexPath};
        agent.sessionId.reset();
        setLiveLine(QStringLiteral("Claude limit reached — continuing with Codex at the next step."));
        co_return;
    }
    std::rethrow_exception(failure);
}

// Runs one turn with the agent in use. Claude continues its session and gets only the prompt,
// while Codex gets the full context each time. before and after run inside the job, around the
// agent's call, so they must not rely on the runner's thread; what after returns travels back with
// the reply.
QCoro::Task<MissionRunner::TurnEnd> MissionRunner::turn(Run& run, QString prompt, int timeoutSeconds, QString label,
                                                        std::stop_token stop, std::function<void()> before,
                                                        AfterTurn after)
{
    throwIfCancelled(stop);
    QPointer self(this);
    MissionAgentState& agent = run.agent;
    QElapsedTimer started;
    started.start();
    const QString cwd = run.project.path;
    if (agent.backend.kind == MissionBackend::Kind::claude) {
        ClaudeCodeCLI::Request request = claudeRequest(prompt, m_store.state().config, cwd, agent.subscriptionOnly,
                                                       timeoutSeconds);
        request.tools = ClaudeCodeCLI::Tools::work;
        request.resume = agent.sessionId;
        const ProgressRelay<QString> progress(this, [this](const QString& line) { setLiveLine(line); });
        // A reply without a session stops the mission, so nothing may be settled from it.
        const bool sessionKnown = agent.sessionId.has_value();
        // All captures are copies, taken before the wait, so the job needs neither run nor agent.
        auto work = [request, path = agent.backend.path, progress, stop, before, after, sessionKnown] {
            if (before)
                before();
            if (request.subscriptionOnly && !ClaudeCodeCLI::usesSubscription(path))
                throw ClaudeCodeCLI::CLIError::notLoggedIn();
            ClaudeCodeCLI::Response response = ClaudeCodeCLI::run(request, path, progress, stop);
            std::optional<Settled> settled;
            if (after && (sessionKnown || response.sessionId))
                settled = after(response.text);
            return std::pair(std::move(response), std::move(settled));
        };
        auto [response, settled] = co_await m_jobs.run(std::move(work));
        if (!self)
            throw Cancelled();
        // A reply that names no session leaves the earlier id in place; the turn fails only if
        // there is neither.
        if (response.sessionId)
            agent.sessionId = response.sessionId;
        if (!agent.sessionId)
            throw ClaudeCodeCLI::CLIError::failed(QStringLiteral("no session opened — mission stopped"));
        // The division drops fractions: 61900 ms is logged as 61s.
        mLog(label + QStringLiteral(": reply after %1s").arg(started.elapsed() / 1000));
        co_return TurnEnd{std::move(response.text), std::move(settled)};
    }
    // No session is resumed for Codex, so the recorded states are what tells it which steps are
    // finished. The actual prompt comes last.
    const QString whole = MissionPlanner::bootstrapPrompt(run.mission, agent.context)
        + QStringLiteral("\n\nRecorded step states (do not repeat completed work):\n") + stepStates(run.mission, true)
        + QStringLiteral("\n\n") + prompt;
    auto work = [whole, path = agent.backend.path, cwd, timeoutSeconds, stop, before, after] {
        if (before)
            before();
        // Asked on each Codex turn, whatever subscriptionOnly says.
        if (!CodexCLI::usesChatGPTLogin(path))
            throw CodexCLI::CLIError::failed(QStringLiteral("Sign in with ChatGPT to use the subscription."));
        TurnEnd end{CodexCLI::missionTurn(whole, path, cwd, timeoutSeconds, stop), std::nullopt};
        if (after)
            end.settled = after(end.reply);
        return end;
    };
    TurnEnd end = co_await m_jobs.run(std::move(work));
    if (!self)
        throw Cancelled();
    mLog(label + QStringLiteral(": Codex replied after %1s").arg(started.elapsed() / 1000));
    co_return end;
}

MissionRunner::AgentLimits MissionRunner::readAgentLimits(const QDateTime& at)
{
    // Uses no member of the runner, so a pool job can call it without holding on to one.
    return {ClaudeUsage::readLimits(at),
            ClaudeUsage::readCodexLimits(locations::homeDir() + QStringLiteral("/.codex/sessions"), at)};
}

// First tries to leave an agent whose limit is used up, then stops the run if the agent now in use
// has nothing left. One set of readings serves both parts.
QCoro::Task<> MissionRunner::checkUsageBetweenSteps(Run& run, std::stop_token stop)
{
    QPointer self(this);
    MissionAgentState& agent = run.agent;
    // The readings the verdict's save took along, else a trip of the check's own.
    AgentLimits limits;
    if (run.limits) {
        // The exchange empties run.limits, so a set of readings serves one check and the next
        // cannot decide on old figures.
        limits = *std::exchange(run.limits, std::nullopt);
    } else {
        auto read = [at = now()] { return readAgentLimits(at); };
        limits = co_await runOnIoPool(std::move(read));
        if (!self)
            throw Cancelled();
    }
    throwIfCancelled(stop);
    const auto usedUp = [&](const std::optional<ClaudeUsage::Limits>& readings) {
        return SubscriptionProvider::readingsExhausted(readings, now());
    };
    if (agent.switchingAllowedAtStart && switchingStillAllowed(run)) {
        if (agent.backend.kind == MissionBackend::Kind::claude && usedUp(limits.claude) && agent.codexPath) {
            auto probe = [path = *agent.codexPath] { return CodexCLI::usesChatGPTLogin(path); };
            const bool chatGPT = co_await runOnIoPool(std::move(probe));
            if (!self)
                throw Cancelled();
            // The settings may have changed during the probe, so permission is asked again. Codex
            // needs room of its own, or the switch would only lead to another used-up agent.
            if (chatGPT && switchingStillAllowed(run) && !usedUp(limits.codex)) {
                // The Claude session is given up here; a later return opens a new one through
                // rebootstrapClaude.
                agent.sessionId.reset();
                const QString line = QStringLiteral("Claude limit reached — switching to Codex between steps.");
                setLiveLine(line);
                setStatus(line);
                agent.backend = {MissionBackend::Kind::codex, *agent.codexPath};
            }
        } else if (agent.backend.kind == MissionBackend::Kind::codex && usedUp(limits.codex) && agent.claudePath) {
            auto probe = [path = *agent.claudePath] { return ClaudeCodeCLI::usesSubscription(path); };
            const bool subscription = co_await runOnIoPool(std::move(probe));
            if (!self)
                throw Cancelled();
            if (subscription && switchingStillAllowed(run) && !usedUp(limits.claude)) {
                QCoro::Task<> back = rebootstrapClaude(run, stop);
                // A failed return throws out of this check while the backend is still Codex.
                co_await back;
            }
        }
    }
    const QString stopped = QStringLiteral("Usage limit reached; mission paused before the next step");
    // Looks at the backend as the switches left it. With Claude used up and Codex taking over,
    // neither test throws; with both used up the run is still on its old agent and stops here.
    if (agent.backend.kind == MissionBackend::Kind::claude && usedUp(limits.claude))
        throw ClaudeCodeCLI::CLIError::failed(stopped);
    if (agent.backend.kind == MissionBackend::Kind::codex && usedUp(limits.codex))
        throw CodexCLI::CLIError::failed(stopped);
}

// Opens a new Claude session for a mission that Codex has been working on. The recorded steps go
// into the prompt, since this session has seen none of them.
QCoro::Task<> MissionRunner::rebootstrapClaude(Run& run, std::stop_token stop)
{
    QPointer self(this);
    MissionAgentState& agent = run.agent;
    const QString prompt = MissionPlanner::bootstrapPrompt(run.mission, agent.context)
        + QStringLiteral("\n\nRecorded steps:\n") + stepStates(run.mission, false);
    // Bound to the subscription in every case; the caller has just probed for it.
    const ClaudeCodeCLI::Request request = claudeRequest(prompt, m_store.state().config, run.project.path, true,
                                                         bootstrapSeconds);
    auto open = [request, path = *agent.claudePath, stop] { return ClaudeCodeCLI::run(request, path, {}, stop); };
    const ClaudeCodeCLI::Response response = co_await runOnIoPool(std::move(open));
    if (!self)
        throw Cancelled();
    // The opening may take up to 600 seconds, time enough for the settings to change. Nothing in
    // agent has been touched yet, so the throw leaves it as it was.
    if (!switchingStillAllowed(run))
        throw CodexCLI::CLIError::failed(QStringLiteral("Automatic switching was turned off before the next step."));
    if (!response.sessionId)
        throw ClaudeCodeCLI::CLIError::failed(QStringLiteral("no session opened"));
    agent.sessionId = response.sessionId;
    const QString line = QStringLiteral("Codex limit reached — switching to Claude between steps.");
    setLiveLine(line);
    setStatus(line);
    // Set only once the session id is in place, with no wait between the two, so the next turn
    // finds Claude together with its session.
    agent.backend = {MissionBackend::Kind::claude, *agent.claudePath};
}

} // namespace tavrin
