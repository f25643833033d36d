/*
 * Defines the category object behind the header's declaration, shared by its users.
 */
#include "Tavrin/MenuBar/MenuBarDesktopLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcMenuBarDesktop, "tavrin.menubar.desktop")

} // namespace tavrin
