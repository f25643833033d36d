#pragma once

// One HTTP exchange of the idea-service client, as a function the client is given: the live
// one goes over the network, tests hand in their own. It blocks, may run on any thread, yields
// the body and the status (0 when the answer was not HTTP) and throws when no answer came.

#include <QByteArray>
#include <QUrl>

#include <functional>

namespace tavrin {

struct MirevoCall {
    QUrl url;
    QByteArray body; // compact JSON
    int timeoutSeconds = 60;
};

struct MirevoReply {
    QByteArray body;
    int status = 0;
};

using MirevoTransport = std::function<MirevoReply(const MirevoCall& call)>;

} // namespace tavrin
