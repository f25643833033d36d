#include "Tavrin/DevSpace/KernelThreads.h"

namespace tavrin {

std::vector<KernelThreads::Known> KernelThreads::sift(const std::vector<Listed>& listed)
{
    std::vector<Known> known;
    known.reserve(listed.size());
    std::unordered_map<qint32, Memory> kept;
    const std::lock_guard lock(m_lock);
    for (const Listed& process : listed) {
        const auto memory = m_known.find(process.pid);
        if (memory == m_known.end() || memory->second.entry != process.entry) {
            known.push_back(Known::unknown);
            continue;
        }
        known.push_back(memory->second.kernelThread ? Known::kernelThread : Known::program);
        kept.emplace(process.pid, memory->second);
    }
    m_known = std::move(kept);
    return known;
}

void KernelThreads::note(const Listed& process, bool kernelThread)
{
    const std::lock_guard lock(m_lock);
    m_known[process.pid] = Memory{process.entry, kernelThread};
}

KernelThreads& KernelThreads::shared()
{
    // Never destroyed: a look that ran late (concurrentlyRedoingLate) may still note a process
    // on the pool as the program ends.
    static KernelThreads* const threads = new KernelThreads;
    return *threads;
}

} // namespace tavrin
