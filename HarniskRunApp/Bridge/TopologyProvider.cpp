#include "HarniskRunApp/Bridge/TopologyProvider.h"

#include "common/ThreadHop.h"

#include <QCoreApplication>
#include <QThread>

namespace tavrin {

namespace {

// Providers answer on the GUI thread, the defaults too: a caller on another thread goes on there.
ThreadHop toGuiThread()
{
    return ThreadHop(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
}

} // namespace

QCoro::Task<std::optional<UITopologySnapshot>> TopologyProvider::snapshot()
{
    co_await toGuiThread();
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyExploreStepResult>> TopologyProvider::exploreStep(UITopologyExploreRequest)
{
    co_await toGuiThread();
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyCoverage>> TopologyProvider::coverage()
{
    co_await toGuiThread();
    co_return std::nullopt;
}

} // namespace tavrin
