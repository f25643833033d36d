#pragma once

// The sheets the tester overlay raises over the host window, each bound to one piece of its state.

namespace tavrin::quillon {

enum class OverlaySheet {
    bugReport,
    voice,
    feedback,
    sessionEnd,
    dashboard,
    myBugs,
    retests,
    notifications,
    money,
    briefing,
    liveNote,
    tour,
};

inline constexpr OverlaySheet allOverlaySheets[] = {
    OverlaySheet::bugReport, OverlaySheet::voice,    OverlaySheet::feedback, OverlaySheet::sessionEnd,
    OverlaySheet::dashboard, OverlaySheet::myBugs,   OverlaySheet::retests,  OverlaySheet::notifications,
    OverlaySheet::money,     OverlaySheet::briefing, OverlaySheet::liveNote, OverlaySheet::tour,
};

// The host application's phase as the overlay is told it.
enum class ScenePhase { background, inactive, active };

} // namespace tavrin::quillon
