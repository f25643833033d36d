#pragma once

// What archiving, the Trash and resonances add to the automation bridge: retiring and
// reactivating a project ("retire", "reactivate"), archiving one or every project ready for it
// ("archiveProject", "steeringArchive"), checking and moving the projects decided "stop" to the
// Trash ("trashCheck", "steeringTrash") and asking for a cluster's verdict ("resonanceVerdict");
// and the snapshot keys "trash.ready" and "trash.blocked" (from the checks the last "trashCheck"
// kept), "resonances" and "lifecycle.deleted". Registered by LifecycleViews.

#include "Tavrin/MainWindow/BridgeAction.h"

namespace tavrin {

extern const BridgeFeature lifecycleBridge;

} // namespace tavrin
