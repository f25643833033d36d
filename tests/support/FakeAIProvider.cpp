/*
 * Turns values supplied by a test into the replies of an AI back end. The answer methods and fail
 * wrap a value or an exception in a closure and queue it under its operation. Provider methods
 * that take a stop token pack their arguments into a Call and pass it through next, which runs the
 * front closure of that queue, and the result is cast back to the method's return type. One mutex
 * guards the queues, the call list, the hook and the web flag. An answer must be queued by the
 * time next looks for it, since next does not wait.
 */
#include "tests/support/FakeAIProvider.h"

#include "common/Cancelled.h"

#include <stdexcept>
#include <utility>

namespace tavrin::test {

namespace {

const char* operationName(FakeAIProvider::Operation operation)
{
    using Operation = FakeAIProvider::Operation;
    switch (operation) {
    case Operation::Analyze:
        return "analyze";
    case Operation::Complete:
        return "complete";
    case Operation::CompleteIn:
        return "completeIn";
    case Operation::Research:
        return "research";
    case Operation::Capabilities:
        return "capabilities";
    case Operation::DemandVerdict:
        return "demandVerdict";
    case Operation::ImplementationAudit:
        return "implementationAudit";
    }
    return "?";
}

} // namespace

void FakeAIProvider::answerAnalyze(ReEntryReport report)
{
    enqueue(Operation::Analyze, [report = std::move(report)] { return std::any(report); });
}

void FakeAIProvider::answerText(Operation operation, QString text)
{
    // The other operations cast their answer to a different type, so text queued for them would
    // surface later as std::bad_any_cast. Throwing here points at the setup call instead.
    if (operation != Operation::Complete && operation != Operation::CompleteIn && operation != Operation::Research)
        throw std::logic_error(std::string("no text answers for ") + operationName(operation));
    enqueue(operation, [text = std::move(text)] { return std::any(text); });
}

void FakeAIProvider::answerCapabilities(std::vector<Capability> capabilities)
{
    enqueue(Operation::Capabilities, [capabilities = std::move(capabilities)] { return std::any(capabilities); });
}

void FakeAIProvider::answerDemandVerdict(std::optional<DemandVerdict> verdict)
{
    // The optional itself goes into the any, so a queued std::nullopt is an answer that
    // demandVerdict returns, unlike an empty queue, which throws.
    enqueue(Operation::DemandVerdict, [verdict = std::move(verdict)] { return std::any(verdict); });
}

void FakeAIProvider::answerImplementationAudit(std::optional<ImplementationAudit> audit)
{
    enqueue(Operation::ImplementationAudit, [audit = std::move(audit)] { return std::any(audit); });
}

void FakeAIProvider::fail(Operation operation, std::exception_ptr error)
{
    // Failures share the queue with answers: one answer followed by one failure makes the first
    // call return and the second throw. The pointer must not be null, as std::rethrow_exception
    // requires.
    enqueue(operation, [error]() -> std::any { std::rethrow_exception(error); });
}

void FakeAIProvider::setSearchesWeb(bool searchesWeb)
{
    const std::lock_guard lock(m_mutex);
    m_searchesWeb = searchesWeb;
}

void FakeAIProvider::setBeforeAnswer(std::function<void(const Call&)> hook)
{
    const std::lock_guard lock(m_mutex);
    m_beforeAnswer = std::move(hook);
}

std::vector<FakeAIProvider::Call> FakeAIProvider::calls() const
{
    const std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeAIProvider::enqueue(Operation operation, Answer answer)
{
    const std::lock_guard lock(m_mutex);
    m_answers[operation].push_back(std::move(answer));
}

std::any FakeAIProvider::next(Call call, const std::stop_token& stop)
{
    const Operation operation = call.operation;
    // Copied under the lock but run after its release: a hook that blocks would otherwise stall
    // other workers, and one that reads calls() would deadlock.
    std::function<void(const Call&)> beforeAnswer;
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before anything can throw, so cancelled and unanswered calls appear in calls()
        // too.
        m_calls.push_back(call);
        beforeAnswer = m_beforeAnswer;
    }
    if (beforeAnswer)
        beforeAnswer(call);
    // Tested after the hook, so a stop requested while the hook holds the call counts, and before
    // the queue is touched, so a cancelled call leaves its answer for the next one.
    if (stop.stop_requested())
        throw Cancelled();
    Answer answer;
    {
        const std::lock_guard lock(m_mutex);
        auto& queue = m_answers[operation];
        if (queue.empty())
            throw std::logic_error(std::string("FakeAIProvider has no recorded answer for ")
                                   + operationName(operation));
        answer = std::move(queue.front());
        queue.pop_front();
    }
    // A queued failure is rethrown here, already off the queue and outside the lock, so it hits a
    // single call.
    return answer();
}

ReEntryReport FakeAIProvider::analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop)
{
    return nextAs<ReEntryReport>({Operation::Analyze, model, input.folder(), {}, deep, input.templateText}, stop);
}

QString FakeAIProvider::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    return nextAs<QString>({Operation::Complete, model, prompt}, stop);
}

QString FakeAIProvider::completeIn(const QString& path, const QString& prompt, const QString& model,
                                   std::stop_token stop)
{
    return nextAs<QString>({Operation::CompleteIn, model, prompt, path}, stop);
}

QString FakeAIProvider::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    return nextAs<QString>({Operation::Research, model, prompt}, stop);
}

bool FakeAIProvider::searchesWeb() const
{
    const std::lock_guard lock(m_mutex);
    return m_searchesWeb;
}

std::vector<Capability> FakeAIProvider::capabilities(const QString& projectPath, const QString& model,
                                                     std::stop_token stop)
{
    return nextAs<std::vector<Capability>>({Operation::Capabilities, model, projectPath}, stop);
}

std::optional<DemandVerdict> FakeAIProvider::demandVerdict(const QString& projectPath,
                                                           const std::optional<QString>& tasteAnchors,
                                                           const QString& model, std::stop_token stop)
{
    Call call{Operation::DemandVerdict, model, projectPath};
    // Set by name because deep and templateText stand before it in Call.
    call.tasteAnchors = tasteAnchors;
    return nextAs<std::optional<DemandVerdict>>(std::move(call), stop);
}

std::optional<ImplementationAudit> FakeAIProvider::implementationAudit(const QString& projectPath, const QString& model,
                                                                       std::stop_token stop)
{
    return nextAs<std::optional<ImplementationAudit>>({Operation::ImplementationAudit, model, projectPath}, stop);
}

} // namespace tavrin::test
