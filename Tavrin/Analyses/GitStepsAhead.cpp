#include "Tavrin/Analyses/GitStepsAhead.h"

#include "common/RunOnIoPool.h"

#include <algorithm>
#include <memory>

namespace tavrin {

GitStepsAhead::GitStepsAhead(std::vector<DiscoveredProject> work, int lanes, Step step)
    : m_work(std::move(work)), m_lanes(lanes), m_step(std::move(step))
{
}

void GitStepsAhead::asking(const QUuid& id)
{
    const auto at = std::find_if(m_work.begin(), m_work.end(),
                                 [&id](const DiscoveredProject& project) { return project.id == id; });
    if (at == m_work.end() || m_work.end() - at <= m_lanes)
        return;
    const DiscoveredProject& ahead = *(at + m_lanes);
    if (m_begun.contains(ahead.id))
        return;
    m_begun.insert(ahead.id);
    auto result = std::make_shared<std::promise<GitStepResult>>();
    m_started.insert(ahead.id, result->get_future().share());
    startOnIoPool([result, job = m_step(ahead)] {
        try {
            result->set_value(job());
        } catch (...) {
            result->set_exception(std::current_exception());
        }
    });
}

std::optional<std::shared_future<GitStepResult>> GitStepsAhead::take(const QUuid& id)
{
    const auto found = m_started.constFind(id);
    if (found == m_started.cend())
        return std::nullopt;
    std::shared_future<GitStepResult> step = *found;
    m_started.erase(found);
    return step;
}

} // namespace tavrin
