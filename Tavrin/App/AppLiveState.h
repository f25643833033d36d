#pragma once

// The application's own state as the beta kit's live snapshots carry it: the main window's list
// and selection, the number of projects, the open callouts in the Inbox, the rows of the PARA
// projects page, the PARA areas and the status line, read at the moment of the call.

#include <QJsonObject>

namespace tavrin {

class WibbeltStore;

namespace appLiveState {

QJsonObject of(const WibbeltStore& store);

} // namespace appLiveState

} // namespace tavrin
