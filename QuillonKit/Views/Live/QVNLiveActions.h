#pragma once

// The live link's entry for "action" frames: reads the frame, refuses while the application is
// hidden, dispatches a tap, type, scroll or back to the host window and answers the result
// record, or the refusal whose text the link sends back unchanged. One action at a time (the link
// waits for each); GUI thread.

#include "QuillonKit/Live/QVNLiveActionError.h"
#include "QuillonKit/Views/Live/QVNLiveHost.h"

#include <qcoro/qcorotask.h>

#include <QJsonObject>

#include <variant>

namespace tavrin::quillon {

using QVNLiveActionOutcome = std::variant<QJsonObject, QVNLiveActionError>;

struct QVNLiveActions {
    static QCoro::Task<QVNLiveActionOutcome> perform(QJsonObject frame, QVNLiveHost host);
};

} // namespace tavrin::quillon
