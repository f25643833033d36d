#pragma once

// The keypad's types in test tables.

#include "Tavrin/Display/Keypad/N3PageState.h"
#include "Tavrin/Display/Keypad/N3Tile.h"

#include <QMetaType>

#include <vector>

Q_DECLARE_METATYPE(tavrin::N3PageState)
Q_DECLARE_METATYPE(std::vector<tavrin::N3Tile>)
