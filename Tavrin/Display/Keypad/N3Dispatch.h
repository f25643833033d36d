#pragma once

// One keypad input turned into a change of the page, an opening of the main window or a quick
// action. The keypad is a small radar of the portfolio: a display key opens its tile's page and
// on a page opens what the key shows; Back and Radar return to the overview; the dials move the
// highlight, step through the pages and choose the quick action.

#include "Tavrin/Display/Keypad/N3Facts.h"
#include "Tavrin/Display/Keypad/N3Opener.h"
#include "Tavrin/Display/Keypad/N3PageState.h"
#include "Tavrin/Display/Keypad/N3Preferences.h"

#include <optional>

namespace tavrin {

class N3Dispatch {
public:
    // What the bridge does after the input.
    enum class After {
        nothing, // an input outside the table: no redraw
        render, // redraw the keys
        endFeedback, // the confirmation ends now, then redraw
        startFeedback, // the confirmation starts (or starts anew), then redraw
    };

    N3Dispatch(N3PageState& page, const N3Opener& opener) : m_page(page), m_opener(opener) {}

    // `facts`: none when the store is gone, and the pages' keys do nothing then.
    After handle(const QString& kind, int index, const QString& gesture, const N3Preferences& prefs,
                 const std::optional<N3Facts>& facts);
    void perform(N3Quick quick);

private:
    void nameControl(const QString& kind, int index, const QString& gesture);
    void displayKey(int key, const N3Preferences& prefs, const std::optional<N3Facts>& facts);
    void openDetail(N3Tile tile, int key, const std::optional<N3Facts>& facts);
    void openMacKey(int key, const std::optional<N3Facts>& facts);
    void button(int index, const N3Preferences& prefs);
    After dial(int index, const QString& gesture, const N3Preferences& prefs, const std::optional<N3Facts>& facts);
    void enter(N3Tile tile, bool discreet);
    void stepRing(const QString& gesture, const N3Preferences& prefs);
    void openList(MainList list, std::optional<QString> select = std::nullopt);

    N3PageState& m_page;
    const N3Opener& m_opener;
};

} // namespace tavrin
