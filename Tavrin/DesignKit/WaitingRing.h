#pragma once

// The turning ring a list shows above its rows while the first reading of what it lists runs,
// at the rows' padding.

class QWidget;

namespace tavrin {

QWidget* waitingRing();

} // namespace tavrin
