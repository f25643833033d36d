#include "Tavrin/Callouts/OtherCalloutWriters.h"

#include "common/RunOnIoPool.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QPointer>

namespace tavrin {

OtherCalloutWriters::OtherCalloutWriters(std::shared_ptr<FindStore> finds, std::function<QCoro::Task<>()> reload,
                                         QObject* parent)
    : QObject(parent), m_finds(std::move(finds)), m_reload(std::move(reload))
{
    connect(&m_timer, &QTimer::timeout, this, [this] { check(); }); // runs on by itself
}

void OtherCalloutWriters::start(std::chrono::milliseconds interval)
{
    m_timer.start(interval);
    // The version is taken at once, before the first load reads the callouts: a change made
    // after that load is then never taken for the state the list already shows.
    check(); // runs on by itself
}

QCoro::Task<> OtherCalloutWriters::check()
{
    // A slow read or reload is not overtaken by the next tick.
    if (m_checking)
        co_return;
    m_checking = true;
    QPointer self(this);
    const std::function<std::optional<qint64>()> read = [finds = m_finds] { return finds->dataVersion(); };
    const std::optional<qint64> version = co_await runOnIoPool(read);
    if (!self)
        co_return;
    const bool changed = version && m_seen && *version != *m_seen;
    if (version)
        m_seen = version;
    if (changed) {
        QCoro::Task<> reloading = m_reload();
        co_await reloading;
        if (!self)
            co_return;
    }
    m_checking = false;
}

} // namespace tavrin
