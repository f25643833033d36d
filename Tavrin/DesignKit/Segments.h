#pragma once

// A row of checkable buttons that reads as one segmented control (Local / GitHub Only / All, a
// period picker): the chosen segment filled with the palette's highlight and its text in the
// colour that reads on it, the others on the palette's button face. The platform's own checked
// look differs too little from the unchecked one in a dark palette to be seen.

class QAbstractButton;

namespace tavrin::Segments {

// Gives `segment` the look, from its palette as it is now; `inset`: the room on either side of
// its text, less where a row of segments shares a crowded bar.
void style(QAbstractButton& segment, int inset = 10);

} // namespace tavrin::Segments
