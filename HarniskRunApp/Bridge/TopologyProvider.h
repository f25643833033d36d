#pragma once

// The application's user-interface graph for debug clients. Every operation has a default that
// answers with no result, so a provider supplies only what it can. Like every provider, the
// defaults answer on the GUI thread: a caller on another thread resumes there. Such a caller runs
// an event loop and awaits the task before it returns to it (common/ThreadHop.h).

#include "HarniskRunApp/Bridge/UITopologyCoverage.h"
#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"
#include "HarniskRunApp/Bridge/UITopologyExploreStepResult.h"
#include "HarniskRunApp/Bridge/UITopologySnapshot.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavrin {

class TopologyProvider {
public:
    virtual ~TopologyProvider() = default;
    virtual QCoro::Task<std::optional<UITopologySnapshot>> snapshot();
    virtual QCoro::Task<std::optional<UITopologyExploreStepResult>> exploreStep(UITopologyExploreRequest request);
    virtual QCoro::Task<std::optional<UITopologyCoverage>> coverage();
};

} // namespace tavrin
