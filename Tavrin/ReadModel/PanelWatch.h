#pragma once

// The watch half of a PanelPart, alike for every value it holds: the tray panel follows all its
// parts through it at once, each part handing its change to the lines that show it.

#include <QObject>

#include <functional>

namespace tavrin {

class PanelWatch {
public:
    using Changed = std::function<void()>;
    using Watch = std::function<void(QObject* context, const Changed& changed)>;

    // Calls `changed` after each finished change, as long as `context` lives; nothing while the
    // part is empty.
    void watch(QObject* context, const Changed& changed) const
    {
        if (m_watch)
            m_watch(context, changed);
    }

protected:
    PanelWatch() = default;
    ~PanelWatch() = default;
    PanelWatch(const PanelWatch&) = default;
    PanelWatch& operator=(const PanelWatch&) = default;

    Watch m_watch;
};

} // namespace tavrin
