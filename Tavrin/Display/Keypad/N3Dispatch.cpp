/*
 * Maps a control's kind, index and gesture to a change of the shared page state or a call through
 * the opener, and returns what the bridge has to redraw. handle() sorts inputs into display keys,
 * buttons and dials; display keys and the first dial's press meet again in enter() and
 * openDetail(). The page state carries everything between inputs: the open view, the highlighted
 * key, the running action choice and the confirmation. Detail keys are resolved through
 * n3Labels::detailEntries, the same list the labels are drawn from, so a key opens the row it
 * shows.
 */
#include "Tavrin/Display/Keypad/N3Dispatch.h"

#include "Tavrin/Display/Keypad/N3Labels.h"

#include <array>

namespace tavrin {

namespace {

// The page ring of the Area dial: the overview, then every tile in its declaration order,
// whatever the keypad's order is.
constexpr std::array<std::optional<N3Tile>, 7> ring = {std::nullopt,  N3Tile::sessions, N3Tile::focus,    N3Tile::todos,
                                                       N3Tile::goals, N3Tile::mac,      N3Tile::decisions};

// The main window's list for a tile, opened when a detail page has no rows. The return after the
// switch is reached only by a value outside the enumerators.
MainList listOf(N3Tile tile)
{
    switch (tile) {
    case N3Tile::sessions:
        return MainList::Sessions;
    case N3Tile::focus:
        return MainList::Weiter;
    case N3Tile::todos:
        return MainList::Todos;
    case N3Tile::goals:
        return MainList::Ziele;
    case N3Tile::mac:
        return MainList::Mac;
    case N3Tile::decisions:
        return MainList::Unentschieden;
    }
    return MainList::Heute;
}

// Names in index order, used for the page's record of the last control. Any kind other than "lcd"
// and "button" gets the dial names.
QStringList namesOf(const QString& kind)
{
    if (kind == u"lcd")
        return {QStringLiteral("LCD 1"), QStringLiteral("LCD 2"), QStringLiteral("LCD 3"),
                QStringLiteral("LCD 4"), QStringLiteral("LCD 5"), QStringLiteral("LCD 6")};
    if (kind == u"button")
        return {QStringLiteral("Back"), QStringLiteral("Radar"), QStringLiteral("Quick action")};
    return {QStringLiteral("Focus"), QStringLiteral("Area"), QStringLiteral("Action")};
}

// Discreet settings are stored as keypad positions, while the ring moves by tile, so the tile is
// looked up at each discreet position. Positions outside the tile list are skipped before
// indexing.
bool discreetHolds(const N3Preferences& prefs, N3Tile tile)
{
    for (const int position : prefs.discreet)
        if (position >= 0 && position < int(prefs.tiles.size()) && prefs.tiles[std::size_t(position)] == tile)
            return true;
    return false;
}

} // namespace

N3Dispatch::After N3Dispatch::handle(const QString& kind, int index, const QString& gesture, const N3Preferences& prefs,
                                     const std::optional<N3Facts>& facts)
{
    // While the confirmation shows, a display key only ends it.
    if (m_page.feedbackMode && kind == u"lcd")
        return After::endFeedback;
    // The name is recorded before the gesture is judged, so an input that then changes nothing is
    // still named; a display key that ends the confirmation is not, as it returned above.
    nameControl(kind, index, gesture);
    const bool press = gesture == u"press";
    if (kind == u"lcd") {
        if (!press || index < 0 || index > 5)
            return After::nothing;
        displayKey(index, prefs, facts);
        return After::render;
    }
    if (kind == u"button") {
        if (!press)
            return After::nothing;
        button(index, prefs);
        return After::render;
    }
    if (kind == u"dial")
        return dial(index, gesture, prefs, facts);
    return After::nothing;
}

void N3Dispatch::nameControl(const QString& kind, int index, const QString& gesture)
{
    const QStringList names = namesOf(kind);
    if (index >= 0 && index < names.size())
        m_page.lastControl = names[index] + QStringLiteral(": ") + gesture;
}

// While an action is being chosen, keys 0 to 2 pick and run one, and keys 3 to 5 only leave the
// choice; the view and highlight stay as they were. Otherwise the key enters a tile from the
// overview or opens a row of the current page.
void N3Dispatch::displayKey(int key, const N3Preferences& prefs, const std::optional<N3Facts>& facts)
{
    if (m_page.choosingAction) {
        if (key <= 2) {
            m_page.quick = n3Quicks::all[std::size_t(key)];
            perform(m_page.quick);
        }
        m_page.choosingAction = false;
        return;
    }
    // Set before openDetail, because its Back key puts the highlight to 0 and that has to be the
    // last word.
    m_page.selected = key;
    if (!m_page.view)
        enter(prefs.tiles[std::size_t(key)], prefs.discreet.contains(key));
    else
        openDetail(*m_page.view, key, facts);
}

void N3Dispatch::enter(N3Tile tile, bool discreet)
{
    m_page.view = tile;
    m_page.hideDetails = discreet;
    // Entering a tile by hand stops the highlight from following the attention.
    m_page.followsAttention = false;
}

// Opens what a page's key shows. Key 5 is Back and is tested first, so it works without facts. The
// Mac page has fixed keys of its own; the other pages need the facts to find the row behind the
// key.
void N3Dispatch::openDetail(N3Tile tile, int key, const std::optional<N3Facts>& facts)
{
    if (key == 5) {
        m_page.view.reset();
        m_page.selected = 0;
        return;
    }
    if (tile == N3Tile::mac) {
        openMacKey(key, facts);
        return;
    }
    if (!facts)
        return;
    const std::vector<n3Labels::DetailEntry> entries = n3Labels::detailEntries(tile, *facts);
    // An empty page shows NONE on key 0, and that key opens the whole list. Blank keys do nothing:
    // with two entries, key 3 fails the range check below.
    if (key == 0 && entries.empty()) {
        openList(listOf(tile));
        return;
    }
    if (key < 0 || key >= int(entries.size()))
        return;
    const QString& target = entries[std::size_t(key)].target;
    switch (tile) {
    case N3Tile::sessions:
        openList(MainList::Sessions, target);
        break;
    case N3Tile::todos:
        openList(MainList::Todos, target);
        break;
    case N3Tile::goals:
        openList(MainList::Ziele, target);
        break;
    case N3Tile::focus:
    case N3Tile::decisions:
        // Targets of these two tiles are bare UUIDs without a prefix. Text that gives no valid id
        // opens nothing.
        if (const QUuid id = QUuid::fromString(target); !id.isNull() && m_opener.openProject)
            m_opener.openProject(id);
        break;
    case N3Tile::mac:
        break;
    }
}

// The cases follow the key order of macPage in the labels, so both have to change together. Key 5
// never arrives here, since openDetail has already taken it as Back.
void N3Dispatch::openMacKey(int key, const std::optional<N3Facts>& facts)
{
    switch (key) {
    case 0:
        // Without a report or a volume there is no row to select, so the list opens unselected.
        if (facts && facts->hasDiskReport && facts->worstVolume)
            openList(MainList::Mac, QStringLiteral("vol:") + facts->worstVolume->name);
        else
            openList(MainList::Mac);
        break;
    case 1:
        openList(MainList::Mac, QStringLiteral("claude:limits"));
        break;
    case 2:
        openList(MainList::Mac, QStringLiteral("codex:limits"));
        break;
    case 3:
        openList(MainList::Mac);
        break;
    case 4:
        perform(m_page.quick);
        break;
    default:
        break;
    }
}

// Back and Radar both return to the overview with key 0 highlighted; only Radar also turns
// following the attention on.
void N3Dispatch::button(int index, const N3Preferences& prefs)
{
    switch (index) {
    case 0:
        // The labels draw a running choice ahead of the view, so leaving this set would cover the
        // overview and make the next display key pick an action.
        m_page.choosingAction = false;
        m_page.view.reset();
        m_page.selected = 0;
        break;
    case 1:
        m_page.choosingAction = false;
        m_page.view.reset();
        m_page.followsAttention = true;
        m_page.selected = 0;
        break;
    case 2:
        // The saved action, not the one the Action dial has moved to.
        perform(prefs.quick);
        break;
    default:
        break;
    }
}

N3Dispatch::After N3Dispatch::dial(int index, const QString& gesture, const N3Preferences& prefs,
                                   const std::optional<N3Facts>& facts)
{
    if (index == 0) {
        if (gesture == u"left" || gesture == u"right") {
            m_page.followsAttention = false;
            // Adding 5 modulo 6 is one step left without a negative value: from key 0, left gives
            // 5; from key 5, right gives 0.
            m_page.selected = (m_page.selected + (gesture == u"left" ? 5 : 1)) % 6;
        } else if (gesture == u"press") {
            if (m_page.view)
                openDetail(*m_page.view, m_page.selected, facts);
            else
                enter(prefs.tiles[std::size_t(m_page.selected)], prefs.discreet.contains(m_page.selected));
        }
        return After::render;
    }
    if (index == 1) {
        m_page.choosingAction = false;
        // Any gesture other than a press moves through the pages, and stepRing takes everything
        // but "right" as a step left.
        if (gesture != u"press") {
            stepRing(gesture, prefs);
            return After::render;
        }
        m_page.followsAttention = !m_page.followsAttention;
        // The confirmation holds the new mode and counts as showing even when that mode is false;
        // its presence, not its value, is what handle() and the labels test.
        m_page.feedbackMode = m_page.followsAttention;
        return After::startFeedback;
    }
    if (index == 2) {
        const int q = n3Quicks::position(m_page.quick);
        if (gesture == u"left" || gesture == u"right") {
            // Three actions in a circle: from position 0, left gives (0 + 2) % 3 = 2 and right
            // gives 1. Turning only moves the choice; a press runs it.
            m_page.quick = n3Quicks::all[std::size_t((q + (gesture == u"left" ? 2 : 1)) % 3)];
            m_page.choosingAction = true;
        } else if (gesture == u"press") {
            if (m_page.choosingAction) {
                perform(m_page.quick);
                m_page.choosingAction = false;
            } else {
                // The first press only opens the choice, and a second one runs the action.
                m_page.choosingAction = true;
            }
        }
    }
    return After::render;
}

void N3Dispatch::stepRing(const QString& gesture, const N3Preferences& prefs)
{
    // The overview is an empty optional in the ring, equal to an empty view, so it is found like
    // any tile at place 0.
    int place = 0;
    for (int i = 0; i < int(ring.size()); ++i)
        if (ring[std::size_t(i)] == m_page.view)
            place = i;
    // Six steps forward in a ring of seven are one step back: from the overview, left gives (0 +
    // 6) % 7 = 6, the decisions page.
    const int step = gesture == u"right" ? 1 : 6;
    m_page.view = ring[std::size_t((place + step) % 7)];
    // Worked out anew for each page, after the view has changed; the overview always gets false.
    m_page.hideDetails = m_page.view && discreetHolds(prefs, *m_page.view);
    m_page.selected = 0;
}

// Runs one quick action, whether from a display key, the third button or the Action dial. It
// leaves the page state alone, so callers end the choice themselves.
void N3Dispatch::perform(N3Quick quick)
{
    switch (quick) {
    case N3Quick::cleanup:
        // The storage review opens; nothing is deleted by a keypad press.
        openList(MainList::Mac, QStringLiteral("advice"));
        break;
    case N3Quick::trmnl:
        if (m_opener.sendToDisplay)
            m_opener.sendToDisplay();
        break;
    case N3Quick::today:
        openList(MainList::Heute);
        break;
    }
}

void N3Dispatch::openList(MainList list, std::optional<QString> select)
{
    // An opening that is not set is skipped, so the input still changes the page but opens
    // nothing.
    if (m_opener.openList)
        m_opener.openList(list, std::move(select));
}

} // namespace tavrin
