#pragma once

// One row of the tester button's menu as the model decides it: what it does, its symbol and
// colour, its label in the language of the moment, and whether a divider follows.

#include <QString>

namespace tavrin::quillon {

enum class OverlayAction {
    reportBug,
    reportByVoice,
    giveFeedback,
    checklist,
    sendToAssistant,
    toggleLiveLink,
    sendCachedCrashes,
    dashboard,
    retests,
    myBugs,
    money,
    messages,
    endSession,
};

struct OverlayMenuRow {
    OverlayAction action = OverlayAction::reportBug;
    // The symbol's name; the view draws its own glyph for it.
    QString symbol;
    // "#rrggbb"
    QString colour;
    QString label;
    bool divider = true;
    // Object name for automation; empty when the row has none of its own.
    QString identifier;

    bool operator==(const OverlayMenuRow&) const = default;
};

} // namespace tavrin::quillon
