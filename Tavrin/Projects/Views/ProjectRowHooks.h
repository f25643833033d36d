#pragma once

// The row hooks of the running application (RowHooks): the desktop's opener, the editor and
// terminal launchers, the main window's pages, the shared delete confirmation of a project and
// the GitHub-only confirmations, the dialogs window-modal over `host`.

#include "Tavrin/Projects/RowHooks.h"

class QWidget;

namespace tavrin {

class WibbeltStore;

RowHooks projectRowHooks(WibbeltStore& store, QWidget* host);

} // namespace tavrin
