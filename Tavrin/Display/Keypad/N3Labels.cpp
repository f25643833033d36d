/*
 * Derives the keys' texts, and the records behind them, from the page state, the preferences and
 * the facts. labels() picks the one page to show: the confirmation comes before the action choice,
 * and that before the open view or the overview. The detail pages take their rows from
 * detailEntries(), which also gives the target each key opens, so the order there decides both
 * what is shown and what is opened. attention() works apart from the drawing and says which keypad
 * position deserves the highlight.
 */
#include "Tavrin/Display/Keypad/N3Labels.h"

#include "common/Formatters.h"
#include "common/Text.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace tavrin::n3Labels {

namespace {

// Six keys less the one for Back leave five rows.
constexpr std::size_t detailMost = 5;

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Counts every waiting session, while the page lists at most five: with seven waiting, the tile
// says "7 WAIT" and its page shows five of them.
int waitingCount(const N3Facts& facts)
{
    return int(std::count_if(facts.sessions.begin(), facts.sessions.end(),
                             [](const N3Facts::Session& session) { return session.waiting; }));
}

QString counted(qsizetype count, const char* word)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(word);
}

N3Label tileLabel(N3Tile tile, int position, const N3Preferences& prefs, const N3Facts& facts)
{
    const QString title = n3Tiles::title(tile);
    switch (tile) {
    case N3Tile::sessions:
        return {title, counted(waitingCount(facts), "WAIT")};
    case N3Tile::focus:
        // `position` is the tile's place on the keypad, which is how discreet tiles are stored. A
        // discreet focus tile gives a count in place of the first project's name.
        if (prefs.discreet.contains(position))
            return {title, counted(qsizetype(facts.focus.size()), "PROJECTS")};
        return {title, facts.focus.empty() ? QStringLiteral("NONE") : facts.focus.front().title};
    case N3Tile::todos:
        return {title, counted(facts.dueTodos, "DUE")};
    case N3Tile::goals:
        return {title, counted(qsizetype(facts.openGoals.size()), "OPEN")};
    case N3Tile::mac:
        return {title, storageText(facts)};
    case N3Tile::decisions:
        return {title, counted(qsizetype(facts.openDecisions.size()), "OPEN")};
    }
    return {};
}

// Pads with blank labels so that later keys keep their places; a list already longer than `count`
// is returned unchanged.
std::vector<N3Label> withEmptyUpTo(std::vector<N3Label> labels, std::size_t count)
{
    while (labels.size() < count)
        labels.push_back({});
    return labels;
}

std::vector<N3Label> macPage(const N3PageState& page, const N3Facts& facts)
{
    // The order is the key order that the dispatch's openMacKey relies on: moving a label here
    // without its case there would make a key open something else.
    return {{QStringLiteral("STORAGE"), storageText(facts)},
            {QStringLiteral("CLAUDE"), limitText(facts.claudePercent)},
            {QStringLiteral("CODEX"), limitText(facts.codexPercent)},
            {QStringLiteral("OPEN"), QStringLiteral("COMPUTER")},
            {QStringLiteral("ACTION"), text::graphemePrefix(n3Quicks::title(page.quick), 12)},
            {QStringLiteral("BACK"), QStringLiteral("RADAR")}};
}

// Rows first, blanks up to five, then Back, which therefore always sits on key 5. Two entries give
// two rows, three blanks and Back.
std::vector<N3Label> detailPage(N3Tile tile, const N3PageState& page, const N3Facts& facts)
{
    const QString title = n3Tiles::title(tile);
    const std::vector<DetailEntry> entries = detailEntries(tile, facts);
    std::vector<N3Label> labels;
    // Hidden details replace only the shown text with "ITEM 1", "ITEM 2" and so on; the keys still
    // open the same rows.
    for (std::size_t i = 0; i < entries.size(); ++i)
        labels.push_back({title, page.hideDetails ? QStringLiteral("ITEM %1").arg(i + 1) : entries[i].title});
    if (entries.empty())
        labels.push_back({title, QStringLiteral("NONE")});
    labels = withEmptyUpTo(std::move(labels), 5);
    labels.push_back({QStringLiteral("BACK"), QStringLiteral("RADAR")});
    return labels;
}

// Takes rows in the order given, at most `most`. The prefix marks the kind of record in the
// target; an empty one leaves the bare id, which the dispatch parses as a project's UUID.
std::vector<DetailEntry> firstOf(const std::vector<N3Facts::Entry>& rows, const QString& prefix, std::size_t most)
{
    std::vector<DetailEntry> entries;
    for (const N3Facts::Entry& row : rows) {
        if (entries.size() == most)
            break;
        entries.push_back({row.title, prefix + idText(row.id)});
    }
    return entries;
}

} // namespace

std::vector<N3Label> labels(const N3PageState& page, const N3Preferences& prefs, const std::optional<N3Facts>& facts)
{
    if (!facts)
        return {};
    // Tests whether a confirmation is present; its value, read below, may well be false and then
    // shows PIN.
    if (page.feedbackMode)
        return withEmptyUpTo(
            {{QStringLiteral("FOKUS"), *page.feedbackMode ? QStringLiteral("AUTO") : QStringLiteral("PIN")}}, 6);
    if (page.choosingAction) {
        std::vector<N3Label> choice;
        for (const N3Quick quick : n3Quicks::all)
            choice.push_back({QStringLiteral("ACTION"), n3Quicks::title(quick)});
        return withEmptyUpTo(std::move(choice), 6);
    }
    if (!page.view) {
        std::vector<N3Label> overview;
        // Reads positions 0 to 5 without a check, so the preferences have to hold six tiles.
        for (int i = 0; i < 6; ++i)
            overview.push_back(tileLabel(prefs.tiles[std::size_t(i)], i, prefs, *facts));
        return overview;
    }
    if (*page.view == N3Tile::mac)
        return macPage(page, *facts);
    return detailPage(*page.view, page, *facts);
}

std::vector<DetailEntry> detailEntries(N3Tile tile, const N3Facts& facts)
{
    switch (tile) {
    case N3Tile::sessions: {
        std::vector<DetailEntry> entries;
        for (const N3Facts::Session& session : facts.sessions) {
            // Sessions that are not waiting are passed over before the limit is tested, so they
            // take up no place among the five.
            if (!session.waiting)
                continue;
            if (entries.size() == detailMost)
                break;
            // A session without an id is named by its process number instead: pid 412 gives the
            // target "ses:pid-412".
            const QString id = session.sessionId.isEmpty() ? QStringLiteral("pid-") + QString::number(session.pid)
                                                           : session.sessionId;
            entries.push_back({session.name, QStringLiteral("ses:") + id});
        }
        return entries;
    }
    case N3Tile::focus:
        return firstOf(facts.focus, {}, 3);
    case N3Tile::todos:
        return firstOf(facts.openTodos, QStringLiteral("todo:"), detailMost);
    case N3Tile::goals:
        return firstOf(facts.openGoals, QStringLiteral("goal:"), detailMost);
    case N3Tile::mac:
        return {};
    case N3Tile::decisions: {
        // Sorted as a copy, since the facts are read-only here, and before the cut, so the five
        // shown are the first by title of all open rows and not of the first five stored.
        std::vector<N3Facts::Entry> rows = facts.openDecisions;
        std::stable_sort(rows.begin(), rows.end(), [](const N3Facts::Entry& a, const N3Facts::Entry& b) {
            return QString::compare(a.title, b.title, Qt::CaseInsensitive) < 0;
        });
        return firstOf(rows, {}, detailMost);
    }
    }
    return {};
}

std::optional<int> attention(const std::vector<N3Tile>& tiles, bool waiting, bool due)
{
    const std::pair<bool, N3Tile> candidates[] = {
        {waiting, N3Tile::sessions}, {due, N3Tile::todos}, {true, N3Tile::focus}};
    for (const auto& [holds, tile] : candidates) {
        if (!holds)
            continue;
        const auto found = std::find(tiles.begin(), tiles.end(), tile);
        if (found != tiles.end())
            return int(found - tiles.begin());
    }
    return std::nullopt;
}

QString storageText(const N3Facts& facts)
{
    if (!facts.hasDiskReport || !facts.worstVolume)
        return QStringLiteral("—");
    // A full volume is a real reading and is written out here, apart from the dash that stands for
    // no reading.
    if (facts.worstVolume->free == 0)
        return QStringLiteral("0 B");
    return formatters::byteCount(facts.worstVolume->free);
}

QString limitText(const std::optional<double>& percent)
{
    // NaN, infinity and huge values are turned away before the cast, which would be undefined for
    // a number beyond qint64. What passes is cut, not rounded: 99.9 shows as "99%", so 100 appears
    // only once it is reached.
    if (!percent || !std::isfinite(*percent) || std::abs(*percent) > 1e9)
        return QStringLiteral("—");
    return QString::number(qint64(std::trunc(*percent))) + QLatin1Char('%');
}

} // namespace tavrin::n3Labels
