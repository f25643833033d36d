#pragma once

#include "QuillonKit/ConnectivitySource.h"
#include "QuillonKit/KitPause.h"
#include "QuillonKit/KitSlot.h"
#include "QuillonKit/Live/SnapshotProviding.h"
#include "QuillonKit/Storage/QVNStorage.h"
#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace tavrin::quillon {

class QVNAccessModel;
class QVNKitContext;
class QVNLiveLinkController;

// What a kit runs on besides its configuration. Storage absent: the kit's own files (or,
// when they cannot be opened, memory). Clock and pause absent: the system's.
struct KitParts {
    std::shared_ptr<QVNHTTPTransport> transport;
    std::shared_ptr<SnapshotProviding> snapshots;
    std::shared_ptr<QVNStorage> storage;
    std::function<QDateTime()> clock;
    // Ends early once its stop is requested (the kit released); one that ignores it holds the kit
    // until it ends.
    kitPause::Pause pause;
    // The beat of the background drain; 0 runs none (tests drain by hand).
    std::chrono::milliseconds drainEvery{30'000};
    // Tells the kit when the network comes back; absent: the system's network information.
    std::shared_ptr<ConnectivitySource> connectivity;
    // Where the access is published and read on the GUI thread; absent or gone: the access
    // goes to no one and reads as hidden.
    QPointer<QVNAccessModel> access;
    // Told on the GUI thread when a start ends well with the live link enabled; absent or
    // gone: no one.
    QPointer<QVNLiveLinkController> liveLink;
    // Where the kit is published while it runs; absent: a slot of its own.
    std::shared_ptr<KitSlot> slot;

    // The parts of `context` the kit reaches on the GUI thread.
    void useContext(QVNKitContext& context);
};

} // namespace tavrin::quillon
