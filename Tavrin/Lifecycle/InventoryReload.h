#pragma once

// When the GitHub fields ask for a new inventory: once, a while after the last edit, so that
// typing a name loads it once and not once per keystroke. A load that was still running when
// the pause ended is followed by one more, so that the last edit is always loaded.

#include <QObject>
#include <QTimer>

#include <functional>

namespace tavrin {

class InventoryReload final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InventoryReload)

public:
    // `loading` tells whether a load runs; `load` starts one (a forced refresh).
    InventoryReload(std::function<bool()> loading, std::function<void()> load, int pauseMs = 1000,
                    QObject* parent = nullptr);

    // A field was edited: (re)starts the pause.
    void edited();
    // The running load has ended: a load that was waiting for it starts now.
    void loadEnded();
    bool waiting() const { return m_timer.isActive() || m_afterLoad; }

private:
    void pauseEnded();

    std::function<bool()> m_loading;
    std::function<void()> m_load;
    QTimer m_timer;
    bool m_afterLoad = false;
};

} // namespace tavrin
