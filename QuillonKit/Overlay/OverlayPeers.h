#pragma once

// What the tester overlay asks of the live link and of the notice layer. Each member may be
// left empty; the overlay then behaves as if there were no link, and shows its notices itself.

#include "QuillonKit/Live/QVNLiveNoteDraft.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace tavrin::quillon {

struct OverlayPeers {
    std::function<bool()> liveIsOn;
    std::function<bool()> liveConnected;
    std::function<void()> liveToggle;
    std::function<void()> liveAppBecameActive;
    std::function<void()> liveStop;
    // A note draft of the screen for the assistant; none when nothing was captured.
    std::function<QCoro::Task<std::optional<QVNLiveNoteDraft>>()> captureNoteDraft;

    // A notice raised by the overlay; empty: the overlay shows it itself for 2.5 s.
    std::function<void(const QString&)> showNotice;
};

} // namespace tavrin::quillon
