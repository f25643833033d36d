#pragma once

// Which addresses the kit talks to: the service only over TLS ("https", the live link "wss"),
// plain "http"/"ws" only to this machine's loopback, where a development server or a test runs.
// An address that fails here is never contacted, so no token or password leaves in the clear.

#include <QUrl>

namespace tavrin::quillon::serviceAddress {

bool isAllowedServiceBase(const QUrl& url);
bool isAllowedLiveLink(const QUrl& url);
bool isLoopbackHost(const QString& host);

} // namespace tavrin::quillon::serviceAddress
