#pragma once

// A README's blocks as one rich text, so that the whole README is one selectable text that
// lays out in one pass however long it is. Headings and code are set verbatim; paragraphs and
// bullet items take their inline styling (strong, emphasis, code, strike-through, links) from
// Qt's Markdown support. Images become their alternative text, since drawing one reads the
// file it names (a README naming /dev/zero or a named pipe would hold the window); raw HTML
// stays text. The body takes the label's own font.

#include "Tavrin/Projects/ReadmeBlock.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

namespace tavrin {

struct ReadmeLook {
    QFont heading1;
    QFont heading2;
    QFont heading3;
    QFont code;
    QColor codeBackground;
};

namespace ReadmeDocument {

// Blocks stand 7 points apart; headings have a little more room above.
inline constexpr double blockSpacing = 7;

QString html(const std::vector<ReadmeBlock>& blocks, const ReadmeLook& look);

} // namespace ReadmeDocument

} // namespace tavrin
