#pragma once

// What an IMAP session needs of its connection: open, send bytes, receive bytes, close. The
// transport knows nothing of IMAP. Every call blocks (callers run on the I/O pool, never on
// the GUI thread); a triggered stop token ends a wait with Cancelled. A transport is used by
// one session on one thread from open() to close(), and never reopened after a failure.

#include <QByteArray>

#include <functional>
#include <memory>
#include <stop_token>

namespace tavrin::mail {

class ImapTransport {
public:
    virtual ~ImapTransport() = default;

    // Connects; throws ImapError::timeout when the connection is not ready in time, or the
    // connection's own error (ImapConnectionError) when it fails.
    virtual void open(std::stop_token stop) = 0;
    // Returns when all bytes have been handed to the network.
    virtual void send(const QByteArray& data, std::stop_token stop) = 0;
    // The next chunk the server sent: never empty. The server closing its side throws
    // ImapError::closed; a wait past the time-out throws ImapError::timeout.
    virtual QByteArray receive(std::stop_token stop) = 0;
    // Drops the connection; never fails, also on a transport that was never opened.
    virtual void close() noexcept = 0;
};

// Makes a new, unopened transport for one session; callable from any thread.
using ImapTransportFactory = std::function<std::unique_ptr<ImapTransport>()>;

} // namespace tavrin::mail
