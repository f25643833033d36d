#pragma once

// The one bounded HTTP exchange of the program, for blocking callers (engines on the I/O pool;
// a coroutine awaits it through runOnIoPool). It runs on the calling thread (common/HttpTransfer)
// and holds at most its cap and a small fixed margin in memory whatever the peer sends (with the
// copy of a body it keeps, twice that), and nothing of it once it has ended. Every
// exchange has a deadline for the whole of it, from the request to the body's last byte (a
// transfer time-out would restart with each byte), and a cap on the answer's body: an announced
// length past the cap is refused before the body is read, and a body that grows past it is
// aborted. No compression is asked for and none is inflated. No redirect is followed, except
// within the same origin when the request asks for exactly that: a caller that follows others
// asks anew. A stop or the program's quit ends the exchange at once. Nothing is kept after it:
// no cookies, no cache, no connection, no credentials.

#include "common/PublicAddress.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin::BlockingHttp {

// What becomes of a body that passes the cap or the deadline.
enum class PastBounds {
    refuse, // no answer at all (a record, an account: a part of one is no record)
    keepHead, // the bytes up to the cap, or those that came by the deadline, marked as cut (a page to read)
};

// What one exchange may take: each caller names them for the kind of answer it reads.
struct Bounds {
    std::chrono::milliseconds deadline; // for the whole exchange
    qint64 maxBodyBytes = 0; // the largest answer body read
    PastBounds past = PastBounds::refuse;
    // Which peers are connected to (publicAddress::onlyPublic for a link from outside), asked of
    // the address of every connection, also after a redirect; none: any.
    publicAddress::PeerRefusal peers = {};
    // What the exchange is for: its name lookup waits for a place of that purpose's only
    // (common/NameLookup). Empty: a service of the user's.
    QByteArray purpose = {};
};

// An answer that outlasted its deadline, passed its cap or broke off is no answer: it has no
// status and no body (a status that came before would make a cut body look whole), and its
// error and text say which it was. With PastBounds::keepHead it keeps its status and the head of
// its body, and `cut` says that the body is not whole.
struct Answer {
    std::optional<int> status; // absent when no whole HTTP answer came
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    bool timedOut = false; // the whole exchange outlasted its deadline: error is TimeoutError
    bool tooLarge = false; // the body passed the cap and was dropped unread: error is UnknownContentError
    bool cut = false; // keepHead: the body is the head of a longer one
    QList<QNetworkReply::RawHeaderPair> headers; // the reply's headers, as they came
    QUrl url; // where the answer came from (after a redirect within the same origin, its target)

    // The value of the first header of that name, in any case; empty when there is none.
    QByteArray header(const QByteArray& name) const;
};

// GET without `postBody`, POST with it. Throws Cancelled when `stop` fires (or the program
// quits) before the answer is complete.
Answer exchange(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, Bounds bounds,
                std::stop_token stop);
// The same with any method ("PUT", "PATCH", "PROPFIND", "DELETE", …); `body` is sent when given.
Answer exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                Bounds bounds, std::stop_token stop);

} // namespace tavrin::BlockingHttp
