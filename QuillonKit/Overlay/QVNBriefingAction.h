#pragma once

// What the tester picked in the daily briefing; the overlay opens the matching page.

namespace tavrin::quillon {

enum class QVNBriefingAction { go, notifications, retests, checklist, report };

} // namespace tavrin::quillon
