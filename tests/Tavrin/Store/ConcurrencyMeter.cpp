#include "ConcurrencyMeter.h"

#include "Tavrin/Records/Report/Capability.h"
#include "Tavrin/Records/Report/DemandVerdict.h"
#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <thread>

namespace tavrin::test {

ConcurrencyMeter::ConcurrencyMeter(std::shared_ptr<AIProvider> inner, std::chrono::milliseconds hold)
    : m_inner(std::move(inner)), m_hold(hold)
{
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
        std::lock_guard lock(m_mutex);
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_running);
        m_analysed << input.folder();
    }
    std::this_thread::sleep_for(m_hold);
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

std::optional<DemandVerdict> ConcurrencyMeter::demandVerdict(const QString& projectPath, const QString& model,
                                                             std::stop_token stop)
{
    return m_inner->demandVerdict(projectPath, model, stop);
}

std::optional<ImplementationAudit> ConcurrencyMeter::implementationAudit(const QString& projectPath,
                                                                         const QString& model, std::stop_token stop)
{
    return m_inner->implementationAudit(projectPath, model, stop);
}

} // namespace tavrin::test
