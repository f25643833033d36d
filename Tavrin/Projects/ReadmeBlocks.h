#pragma once

// The README panel's own block splitter. It builds no document tree: every non-empty line
// outside a code fence is a block of its own, so two lines of one paragraph stay two blocks
// and a nested bullet loses its indentation. Fences open and close on a line that begins
// (after blanks) with three backquotes; an unclosed fence runs to the end of the text.

#include "Tavrin/Projects/ReadmeBlock.h"

#include <QString>

#include <vector>

namespace tavrin::ReadmeBlocks {

std::vector<ReadmeBlock> split(const QString& text);

} // namespace tavrin::ReadmeBlocks
