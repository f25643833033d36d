#include "HarniskRunApp/Bridge/TopologyProvider.h"

namespace tavrin {

QCoro::Task<std::optional<UITopologySnapshot>> TopologyProvider::snapshot()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyExploreStepResult>> TopologyProvider::exploreStep(UITopologyExploreRequest)
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyCoverage>> TopologyProvider::coverage()
{
    co_return std::nullopt;
}

} // namespace tavrin
