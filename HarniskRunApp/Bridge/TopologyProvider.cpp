#include "HarniskRunApp/Bridge/TopologyProvider.h"

#include <QCoreApplication>
#include <QCoro/QCoroThread>
#include <QThread>

namespace tavrin {

namespace {

// Providers answer on the GUI thread, the defaults too: a caller on another thread goes on there.
QCoro::Task<> onGuiThread()
{
    QThread* gui = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    if (gui && QThread::currentThread() != gui)
        co_await QCoro::moveToThread(gui);
}

} // namespace

QCoro::Task<std::optional<UITopologySnapshot>> TopologyProvider::snapshot()
{
    co_await onGuiThread();
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyExploreStepResult>> TopologyProvider::exploreStep(UITopologyExploreRequest)
{
    co_await onGuiThread();
    co_return std::nullopt;
}

QCoro::Task<std::optional<UITopologyCoverage>> TopologyProvider::coverage()
{
    co_await onGuiThread();
    co_return std::nullopt;
}

} // namespace tavrin
