#pragma once

// The hairline between the lines of a disk page's block (the tiers, the queue's jobs), in the
// palette's faint separator colour rather than the text's.

class QFrame;
class QPalette;

namespace tavrin {

QFrame* lineDivider(const QPalette& palette);

} // namespace tavrin
