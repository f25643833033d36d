#pragma once

// What one display key of the N3 keypad can show, in the order the pickers and the page ring
// list them. The raw values are the stored form: exact, case-sensitive.

#include "common/EnumText.h"

#include <QString>

#include <array>
#include <optional>

namespace tavrin {

enum class N3Tile { sessions, focus, todos, goals, mac, decisions };

template <>
struct EnumText<N3Tile> {
    static constexpr std::pair<N3Tile, const char*> values[] = {
        {N3Tile::sessions, "sessions"}, {N3Tile::focus, "focus"}, {N3Tile::todos, "todos"},
        {N3Tile::goals, "goals"},       {N3Tile::mac, "mac"},     {N3Tile::decisions, "decisions"},
    };
};

namespace n3Tiles {

inline constexpr std::array<N3Tile, 6> all = {N3Tile::sessions, N3Tile::focus, N3Tile::todos,
                                              N3Tile::goals,    N3Tile::mac,   N3Tile::decisions};

// "Sessions", "Focus", "To-dos", "Goals", "This Computer", "Decisions": the keys' and the pickers' name.
QString title(N3Tile tile);

} // namespace n3Tiles

} // namespace tavrin
