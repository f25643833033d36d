#pragma once

// A transport whose every exchange carries one stop besides its own (the kit's release): the
// kit hands it to the exchange, which the transport beneath aborts when the stop is requested.

#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include <memory>
#include <stop_token>

namespace tavrin::quillon {

class StoppedTransport final : public QVNHTTPTransport {
public:
    StoppedTransport(std::shared_ptr<QVNHTTPTransport> inner, std::stop_token stop)
        : m_inner(std::move(inner)), m_stop(std::move(stop))
    {
    }
    QCoro::Task<KitResponse> send(KitRequest request) override;

private:
    std::shared_ptr<QVNHTTPTransport> m_inner;
    std::stop_token m_stop;
};

} // namespace tavrin::quillon
