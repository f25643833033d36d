#pragma once

// The Trash card's button: with a map that saw everything, the question before the Trash is
// emptied; without one, the Trash opened in the file manager at once.

class QWidget;

namespace tavrin {

class DiskStore;

namespace emptyTrash {

void ask(QWidget& over, DiskStore& disk);

} // namespace emptyTrash

} // namespace tavrin
