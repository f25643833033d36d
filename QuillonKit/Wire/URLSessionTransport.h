#pragma once

// The kit's transport over the program's one bounded exchange (common/BlockingHttp.h): hands each
// request over unchanged, its time-out the deadline for the whole exchange and its cap the
// largest answer read, with no redirect followed and nothing cached, and returns every HTTP answer
// whatever its status. The exchange waits on the I/O pool; the call resumes on the kit's thread.
// The request's stop aborts the exchange at once (Cancelled).

#include "QuillonKit/Wire/QVNHTTPTransport.h"

namespace tavrin::quillon {

class URLSessionTransport final : public QVNHTTPTransport {
public:
    QCoro::Task<KitResponse> send(KitRequest request) override;
};

} // namespace tavrin::quillon
