#pragma once

// One thing a feature tells the tray panel: what it shows at a moment, and a watch that calls
// back once per finished change of it. The owner fills the part when its slice starts and empties
// it when the slice ends; an empty part reads as the value's default and its watch does nothing.
// The panel, hidden nearly always, only marks itself stale at each call.

#include "Tavrin/ReadModel/PanelWatch.h"

#include <QDateTime>

#include <functional>
#include <utility>

namespace tavrin {

template <class Value>
class PanelPart final : public PanelWatch {
public:
    using Read = std::function<Value(const QDateTime& now)>;

    void fill(Read read, Watch watch)
    {
        m_read = std::move(read);
        m_watch = std::move(watch);
    }
    void clear() { fill({}, {}); }
    bool filled() const { return bool(m_read); }

    // What the owner shows at `now`; the default while no owner is there.
    Value read(const QDateTime& now) const { return m_read ? m_read(now) : Value{}; }

private:
    Read m_read;
};

} // namespace tavrin
