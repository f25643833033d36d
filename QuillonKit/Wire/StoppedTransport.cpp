/*
 * Sets the held stop on each request before the inner transport sends it.
 */
#include "QuillonKit/Wire/StoppedTransport.h"

namespace tavrin::quillon {

QCoro::Task<KitResponse> StoppedTransport::send(KitRequest request)
{
    request.stop = m_stop;
    return m_inner->send(std::move(request));
}

} // namespace tavrin::quillon
