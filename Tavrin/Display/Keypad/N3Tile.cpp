/*
 * Turns a display tile into its English name through a switch over the enumerators, with no state
 * involved.
 */
#include "Tavrin/Display/Keypad/N3Tile.h"

namespace tavrin::n3Tiles {

QString title(N3Tile tile)
{
    switch (tile) {
    case N3Tile::sessions:
        return QStringLiteral("Sessions");
    case N3Tile::focus:
        return QStringLiteral("Focus");
    case N3Tile::todos:
        return QStringLiteral("To-dos");
    case N3Tile::goals:
        return QStringLiteral("Goals");
    case N3Tile::mac:
        return QStringLiteral("This Computer");
    case N3Tile::decisions:
        return QStringLiteral("Decisions");
    }
    // Reached only for a value outside the six enumerators; the caller then gets an empty string.
    return {};
}

} // namespace tavrin::n3Tiles
