#pragma once

// The short text a project's vector is made from: its name, the AI's note on it and its
// vision, the empty ones left out, joined by ". ". The resonance clustering compares projects
// by it too. Pure.

#include "Tavrin/Store/FolderCache.h"

#include <QString>

namespace tavrin {

QString projectEssence(const FolderCache& row);

} // namespace tavrin
