#pragma once

// The kit's transport over Qt's network access: hands each request over unchanged (its own
// time-out, no redirects followed, nothing cached) and returns every HTTP answer whatever its
// status. Its network manager is made on the thread of the first call, the kit's thread, and used
// there only.

#include "QuillonKit/QVNHTTPTransport.h"

#include <memory>

class QNetworkAccessManager;

namespace tavrin::quillon {

class URLSessionTransport final : public QVNHTTPTransport {
public:
    URLSessionTransport();
    ~URLSessionTransport() override;
    URLSessionTransport(const URLSessionTransport&) = delete;
    URLSessionTransport& operator=(const URLSessionTransport&) = delete;

    QCoro::Task<KitResponse> send(KitRequest request) override;

private:
    QNetworkAccessManager& session();

    std::unique_ptr<QNetworkAccessManager> m_session;
};

} // namespace tavrin::quillon
