#pragma once

// The one seam every HTTP exchange of the kit passes through. It only moves bytes: a transport
// failure throws TransportFailure, an answer that is not HTTP throws invalidHTTPResponse, and any
// status comes back as an answer. Called on the kit's thread, possibly several times at once.

#include "QuillonKit/Wire/KitRequest.h"

#include <QCoro/QCoroTask>

namespace tavrin::quillon {

class QVNHTTPTransport {
public:
    virtual ~QVNHTTPTransport() = default;
    virtual QCoro::Task<KitResponse> send(KitRequest request) = 0;
};

} // namespace tavrin::quillon
