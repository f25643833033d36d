/*
 * Wraps another provider and counts the analyses that are under way at the same time. An analysis
 * registers itself under the mutex, is held on the condition variable by one of two gates, and
 * then runs on the inner provider without the lock. Each arrival wakes those already held, so that
 * they look at the counts again.
 */
#include "tests/support/store/ConcurrencyMeter.h"

#include "Tavrin/Records/Report/Capability.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

namespace tavrin::test {

ConcurrencyMeter::ConcurrencyMeter(std::shared_ptr<AIProvider> inner, int openAt, std::chrono::milliseconds patience)
    : m_inner(std::move(inner)), m_openAt(openAt), m_patience(patience)
{
}

// Uses the two constructor values differently: `expected` becomes the count to reach and `grace`
// the time held after that. The mode is set before the meter is handed out, so no analysis can see
// it change.
std::shared_ptr<ConcurrencyMeter> ConcurrencyMeter::expecting(std::shared_ptr<AIProvider> inner, int expected,
                                                              std::chrono::milliseconds grace)
{
    auto meter = std::make_shared<ConcurrencyMeter>(std::move(inner), expected, grace);
    meter->m_expecting = true;
    return meter;
}

int ConcurrencyMeter::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

QStringList ConcurrencyMeter::analysed() const
{
    std::lock_guard lock(m_mutex);
    return m_analysed;
}

ReEntryReport ConcurrencyMeter::analyze(const AnalysisInput& input, const QString& model, bool deep,
                                        std::stop_token stop)
{
    {
        // The lock ends with this block, before the inner call, or the analyses would run one
        // after another. While one is held, the wait gives up the mutex and lets others arrive.
        std::unique_lock lock(m_mutex);
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
        m_analysed << input.folder();
        if (m_expecting)
            holdUntilExpectedAndGrace(lock);
        else
            holdUntilOpen(lock);
    }
    // Counts the analysis out after the inner call, also when that throws. It takes the mutex
    // itself, so it must stay outside the block above.
    struct Leave {
        ConcurrencyMeter& meter;
        ~Leave()
        {
            std::lock_guard lock(meter.m_mutex);
            --meter.m_running;
        }
    } leave{*this};
    return m_inner->analyze(input, model, deep, stop);
}

void ConcurrencyMeter::holdUntilOpen(std::unique_lock<std::mutex>& lock)
{
    m_opened.notify_all();
    // Asks for the highest count, which never falls, so the gate stays open once reached. With
    // `openAt` 3, two analyses wait, and the third wakes them and does not wait itself.
    m_opened.wait_for(lock, m_patience, [this] { return m_mostAtOnce >= m_openAt; });
}

void ConcurrencyMeter::holdUntilExpectedAndGrace(std::unique_lock<std::mutex>& lock)
{
    // Noted once, by the analysis that completes the expected number; later ones keep that time.
    if (!m_expectedReachedAt && m_running >= m_openAt)
        m_expectedReachedAt = Clock::now();
    m_opened.notify_all();
    m_opened.wait_for(lock, std::chrono::minutes(1), [this] { return m_expectedReachedAt.has_value(); });
    // The end is counted from that shared time, so all held analyses leave together however late
    // each came. One too many ends the hold early: with 2 expected, a third raises the highest
    // count to 3. After a minute without the expected number, this step is skipped.
    if (m_expectedReachedAt)
        m_opened.wait_until(lock, *m_expectedReachedAt + m_patience, [this] { return m_mostAtOnce > m_openAt; });
}

// Takes no lock and is not counted, so held analyses do not delay it.
QString ConcurrencyMeter::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    return m_inner->complete(prompt, model, stop);
}

QString ConcurrencyMeter::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    return m_inner->research(prompt, model, stop);
}

bool ConcurrencyMeter::searchesWeb() const
{
    return m_inner->searchesWeb();
}

std::vector<Capability> ConcurrencyMeter::capabilities(const QString& projectPath, const QString& model,
                                                       std::stop_token stop)
{
    return m_inner->capabilities(projectPath, model, stop);
}

std::optional<DemandVerdict> ConcurrencyMeter::demandVerdict(const QString& projectPath,
                                                             const std::optional<QString>& tasteAnchors,
                                                             const QString& model, std::stop_token stop)
{
    return m_inner->demandVerdict(projectPath, tasteAnchors, model, stop);
}

std::optional<ImplementationAudit> ConcurrencyMeter::implementationAudit(const QString& projectPath,
                                                                         const QString& model, std::stop_token stop)
{
    return m_inner->implementationAudit(projectPath, model, stop);
}

} // namespace tavrin::test
