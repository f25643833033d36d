#pragma once

// The git steps of a deep batch taken ahead of their lanes. While a lane waits for the
// provider, the git step of a project still waiting for a lane runs beside it on the I/O pool,
// so that the lane that takes the project next finds its input ready instead of running the
// step after the previous analysis ended. The provider is still asked for at most `lanes`
// projects at once, in batch order; each project's step is started at most once, and only
// while a lane is asking, so that at most `lanes` run ahead.

#include "Tavrin/Analyses/GitStepResult.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace tavrin {

class GitStepsAhead final {
public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    using Step = std::function<std::function<GitStepResult()>(const DiscoveredProject&)>;

    // `work` in the order the lanes take it; `step` makes a project's blocking git step.
    GitStepsAhead(std::vector<DiscoveredProject> work, int lanes, Step step);
    GitStepsAhead(const GitStepsAhead&) = delete;
    GitStepsAhead& operator=(const GitStepsAhead&) = delete;

    // The lane of `id` is asking the provider: the project `lanes` places after it, which a
    // lane takes once one of those under way ends, starts its git step.
    void asking(const QUuid& id);
    // The step started ahead for `id`, handed over once; absent when none was started.
    std::optional<std::shared_future<GitStepResult>> take(const QUuid& id);

private:
    std::vector<DiscoveredProject> m_work;
    int m_lanes;
    Step m_step;
    QSet<QUuid> m_begun;
    QHash<QUuid, std::shared_future<GitStepResult>> m_started;
};

} // namespace tavrin
