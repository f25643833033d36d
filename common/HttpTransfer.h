#pragma once

// One HTTP request and its answer over libcurl, on the calling thread, within bounds that hold
// whatever the peer sends: the body is read only up to its cap (libcurl hands it over in pieces
// of its own small buffer, and a piece past the cap ends the transfer) into a BodyBuffer, which
// gives all its memory back when the exchange ends and is copied out only when the body is kept;
// the headers within HttpHeaderLines' cap, and the whole within a deadline on the steady clock.
// No encoding is asked for, so nothing is inflated; an answer that comes encoded all the same is
// refused. HTTP/1.1 only, no cookies, no proxy, no redirect followed, no connection kept after it.
// The name is looked up within the same deadline and stop (common/NameLookup). A header line
// that would be sent as more than one line, or cut short, is refused before anything is sent.
// The TLS session secrets are written nowhere: each program drops SSLKEYLOGFILE at its start
// (common/TlsKeyLog).

#include "common/HttpHeaderLines.h"
#include "common/PublicAddress.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin {

struct HttpOutgoing {
    QUrl url;
    QByteArray method;
    std::optional<QByteArray> body;
    QList<QByteArray> headerLines; // "Name: value"; "Name:" removes one libcurl would add; no CR, LF or NUL
    QByteArray certificatesPem; // the authorities to trust; empty: the system's
};

struct HttpLimits {
    std::chrono::steady_clock::time_point end;
    qint64 maxBodyBytes = 0;
    bool keepHead = false; // a body past the cap keeps its first maxBodyBytes, not refused
    // Asked of each address about to be connected to, after the name was resolved: a text
    // saying why not ends that connection unmade (and is the failure's text). None: any peer.
    publicAddress::PeerRefusal peerRefusal;
    QByteArray lookupPurpose; // whose places the name's lookup takes (common/NameLookup)
};

struct HttpReceived {
    enum class End {
        whole, // the answer came whole
        timedOut, // the deadline came first
        tooLarge, // the body passed its cap, or announced it would
        cut, // keepHead: the body reached its cap and the rest was not read
        encoded, // the body came in an encoding that was not asked for
        unframed, // the headers give no one length of the body (Content-Length twice, differently)
        headersTooLarge, // the headers passed their cap
        dropped, // the connection ended in the body
        failed, // no answer: the connection, the name, the TLS handshake, the protocol
        cancelled, // the stop came first
    };
    End end = End::failed;
    std::optional<int> status;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body; // whole, or cut; with keepHead also what came before a time-out or a drop
    QNetworkReply::NetworkError error = QNetworkReply::NoError; // for `failed` and `dropped`
    QString errorText; // libcurl's words for `failed` and `dropped`
};

HttpReceived transferHttp(const HttpOutgoing& outgoing, const HttpLimits& limits, std::stop_token stop);

} // namespace tavrin
