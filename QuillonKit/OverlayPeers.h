#pragma once

// What the tester overlay asks of the kit's other models: the checklist, the live link, the
// screenshot capture, the bug news and the once-a-day briefing gate. Each member may be left
// empty; the overlay then behaves as if that model had nothing to offer (no tasks, no link,
// no news, no daily briefing) and keeps the announced news for the process only.

#include "QuillonKit/OverlayNews.h"
#include "QuillonKit/QvnNotification.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavrin::quillon {

struct OverlayPeers {
    std::function<QCoro::Task<>()> loadChecklist;
    std::function<bool()> checklistHasTasks;
    std::function<qint64()> checklistOpenCount;

    std::function<bool()> liveIsOn;
    std::function<bool()> liveConnected;
    std::function<void()> liveToggle;
    std::function<void()> liveAppBecameActive;
    std::function<void()> liveStop;
    // Captures a note draft of the screen for the assistant; false when nothing was captured.
    std::function<QCoro::Task<bool>()> captureNoteDraft;

    std::function<std::vector<OverlayNews>(const std::vector<QvnNotification>&)> bugNewsFrom;
    // Ids already announced by a banner, kept across runs.
    std::function<bool(const QString&)> banneredContains;
    std::function<void(const QStringList&)> banneredAdd;
    // The daily briefing: due for these news ids, and remembering that it was shown with them.
    std::function<bool(const QStringList&)> briefingDue;
    std::function<void(const QStringList&)> briefingRemember;

    // A notice raised by the overlay; empty: the overlay shows it itself for 2.5 s.
    std::function<void(const QString&)> showNotice;
};

} // namespace tavrin::quillon
