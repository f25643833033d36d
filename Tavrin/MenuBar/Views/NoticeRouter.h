#pragma once

// Where the answers to the application's notifications lead in the running application: the
// store's nudge and project answers, the main window's pages, and web links through the
// store's desktop opener.

#include "Tavrin/MenuBar/NotificationManager.h"

namespace tavrin {

class WibbeltStore;

// `store` must outlive the router.
NotificationManager::Router noticeRouter(WibbeltStore& store);

} // namespace tavrin
