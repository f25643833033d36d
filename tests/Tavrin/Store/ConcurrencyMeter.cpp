/*
 * Wraps another provider and measures how many analyze() calls overlap. A call counts itself in,
 * waits at a gate, then runs the inner analysis without holding the lock, and counts itself out at
 * the end. One mutex guards the counters and the folder list; the remaining operations touch
 * neither.
 */
#include "ConcurrencyMeter.h"

#include "Tavrin/Records/Report/Capability.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

namespace tavrin::test {

ConcurrencyMeter::ConcurrencyMeter(std::shared_ptr<AIProvider> inner, int openAt, std::chrono::milliseconds patience)
    : m_inner(std::move(inner)), m_openAt(openAt), m_patience(patience)
{
}

int ConcurrencyMeter::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

// Returns a copy made under the lock, so the caller's list is unaffected by analyses that begin
// later.
QStringList ConcurrencyMeter::analysed() const
{
    std::lock_guard lock(m_mutex);
    return m_analysed;
}

ReEntryReport ConcurrencyMeter::analyze(const AnalysisInput& input, const QString& model, bool deep,
                                        std::stop_token stop)
{
    {
        // A unique_lock, because wait_for has to release the mutex while it sleeps; otherwise no
        // second call could get in to open the gate.
        std::unique_lock lock(m_mutex);
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
        m_analysed << input.folder();
        m_opened.notify_all();
        // Tests the highest count, which never falls, so the gate stays open once opened, even if
        // calls have left before a waiter wakes. With m_openAt = 2 the first call waits at 1; the
        // second raises the count to 2, wakes it and passes without waiting. After a timeout the
        // call goes on as well.
        m_opened.wait_for(lock, m_patience, [this] { return m_mostAtOnce >= m_openAt; });
    }
    // Counts the call out on return and on an exception alike, after the inner analysis has ended.
    // It locks the mutex itself, so the block above must have released it first.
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
