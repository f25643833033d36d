/*
 * Turns a stream of readings into one callback per recovery: start() hands the source a closure
 * over the shared state, and stop() marks that state before it stops the source.
 */
#include "QuillonKit/ConnectivityMonitor.h"

namespace tavrin::quillon {

ConnectivityMonitor::ConnectivityMonitor(std::function<void()> onReconnect, std::shared_ptr<ConnectivitySource> source)
    : m_onReconnect(std::move(onReconnect)), m_source(std::move(source))
{
}

ConnectivityMonitor::~ConnectivityMonitor()
{
    stop();
}

void ConnectivityMonitor::start()
{
    // The source holds the state, not the monitor: a reading after the monitor is gone is ignored.
    std::weak_ptr<State> weak = m_state;
    m_source->start([weak, onReconnect = m_onReconnect](bool usable) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return;
        // Decided under the lock, acted on after it, so a callback that calls stop() does not lock
        // this mutex twice. Up, down, down, up gives one callback, at the last reading.
        bool cameBack = false;
        {
            std::lock_guard lock(state->mutex);
            if (state->stopped)
                return;
            cameBack = usable && !state->wasUsable;
            state->wasUsable = usable;
        }
        if (cameBack)
            onReconnect();
    });
}

void ConnectivityMonitor::stop()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
    }
    m_source->stop();
}

} // namespace tavrin::quillon
