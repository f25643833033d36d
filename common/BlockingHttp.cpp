/*
 * Carries out one HTTP request and blocks the calling thread until there is an answer, an error or
 * a cancellation. exchange builds the outgoing request, hands it to transferHttp and turns what
 * was received into an Answer; failures of the transfer are told in its error fields, while a
 * cancellation is thrown as Cancelled. Redirects are followed in the same loop, only when the
 * request asks for the same-origin policy, and the headers are built anew for each hop. All hops
 * share one deadline, and the Bounds decide whether a body that broke off is kept as a cut answer.
 */
#include "common/BlockingHttp.h"

#include "common/Cancelled.h"
#include "common/HttpTransfer.h"
#include "common/QuitStop.h"

#include <QLocale>
#include <QSet>
#include <QSslConfiguration>

#include <algorithm>

namespace tavrin::BlockingHttp {

namespace {

using End = HttpReceived::End;

// As many as Qt's network classes follow.
constexpr int redirectsFollowed = 50;

bool isRedirect(const std::optional<int>& status)
{
    return status && (*status == 301 || *status == 302 || *status == 303 || *status == 307 || *status == 308);
}

// A missing port counts as the scheme's default, so an https address without a port and one with
// :443 are the same origin, while http to https on one host is not. One default serves both sides
// because the schemes are compared first.
bool isSameOrigin(const QUrl& from, const QUrl& to)
{
    const QString scheme = from.scheme().toLower();
    const int port = scheme == u"https" ? 443 : 80;
    return to.isValid() && scheme == to.scheme().toLower() && from.host().compare(to.host(), Qt::CaseInsensitive) == 0
        && from.port(port) == to.port(port);
}

// The authorities a request trusts beside the system's, with the system's, as PEM; empty when
// it trusts none but the system's (libcurl reads those itself).
QByteArray certificatesOf(const QNetworkRequest& request)
{
    // Read once per process: authorities added to the system later are not noticed until the
    // program starts again.
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    static const QSet<QSslCertificate> known(system.cbegin(), system.cend());
    const QList<QSslCertificate> asked = request.sslConfiguration().caCertificates();
    const bool beside = std::any_of(asked.cbegin(), asked.cend(),
                                    [](const QSslCertificate& certificate) { return !known.contains(certificate); });
    if (!beside)
        return {};
    QByteArray pem;
    for (const QSslCertificate& certificate : system + asked)
        pem += certificate.toPem();
    return pem;
}

bool names(const QNetworkRequest& request, const QByteArray& header)
{
    for (const QByteArray& name : request.rawHeaderList())
        if (name.compare(header, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

HttpOutgoing outgoingOf(const QNetworkRequest& request, const QUrl& url, const QByteArray& method,
                        const std::optional<QByteArray>& body)
{
    HttpOutgoing outgoing{url, method, body, {}, {}};
    // The certificates follow the URL of this hop, not that of the request; a plain http transfer
    // has no use for them.
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0)
        outgoing.certificatesPem = certificatesOf(request);
    for (const QByteArray& name : request.rawHeaderList()) {
        // Nothing is inflated here: an encoding asked for would come back unread.
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) != 0)
            outgoing.headerLines.append(name + ": " + request.rawHeader(name));
    }
    // What Qt's network classes sent, so servers see the same request.
    if (!names(request, "User-Agent"))
        outgoing.headerLines.append("User-Agent: Mozilla/5.0");
    // A body goes out at once, not after a wait for "100 Continue"; only a POST is a form by default.
    outgoing.headerLines.append("Expect:");
    if (body && method != "POST" && !names(request, "Content-Type"))
        outgoing.headerLines.append("Content-Type:");
    return outgoing;
}

// The error Qt's network classes give an HTTP status, for the callers that read it.
QNetworkReply::NetworkError statusError(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // Codes without a case of their own fall back on their class: 429 gives
        // UnknownContentError, 502 gives UnknownServerError. Everything below 400, redirects and
        // the 0 of a missing status included, is no error.
        if (status >= 400 && status < 500)
            return QNetworkReply::UnknownContentError;
        if (status >= 500 && status < 600)
            return QNetworkReply::UnknownServerError;
        return QNetworkReply::NoError;
    }
}

void setError(Answer& answer, QNetworkReply::NetworkError error, const QString& text)
{
    answer.error = error;
    answer.errorText = text;
}

void setWhole(Answer& answer, HttpReceived& received)
{
    answer.status = received.status;
    answer.body = std::move(received.body);
    // NoError is zero, so the branch runs for error statuses alone. A missing status maps to
    // NoError too, which is why the status can be dereferenced inside. The body stays in the
    // answer beside the error.
    if (const QNetworkReply::NetworkError error = statusError(answer.status.value_or(0)))
        setError(answer, error, QStringLiteral("The server answered HTTP %1.").arg(*answer.status));
}

// keepHead: the status and the body as far as it came, marked as cut.
void setHead(Answer& answer, HttpReceived& received)
{
    answer.status = received.status;
    answer.body = std::move(received.body);
    answer.cut = true;
}

// The C locale keeps the text the same on every machine: 1048576 bytes read "1 MiB".
QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 0);
}

// The status is set only through setWhole and setHead. An answer refused for its size, encoding,
// framing or headers therefore has headers and an error but no status, and exchange never takes it
// for a redirect.
Answer answerOf(HttpReceived received, const QUrl& url, const Bounds& bounds)
{
    Answer answer;
    answer.headers = received.headers;
    answer.url = url;
    const bool keepHead = bounds.past == PastBounds::keepHead;
    switch (received.end) {
    case End::whole:
        setWhole(answer, received);
        break;
    case End::cut:
        setHead(answer, received);
        break;
    case End::timedOut:
        // Without a status not even the head came, so there is nothing to keep. With one, the
        // answer is cut, timed out and an error all at once, and the caller can still read the
        // part that arrived.
        if (keepHead && received.status)
            setHead(answer, received);
        answer.timedOut = true;
        // The deadline counts milliseconds: 1500 is shown as "1.5 s".
        setError(answer, QNetworkReply::TimeoutError,
                 QStringLiteral("No whole answer came within %1 s.")
                     .arg(QLocale::c().toString(double(bounds.deadline.count()) / 1000.0)));
        break;
    case End::tooLarge:
        answer.tooLarge = true;
        setError(answer, QNetworkReply::UnknownContentError,
                 QStringLiteral("The answer is larger than %1 and was not read.").arg(sizeText(bounds.maxBodyBytes)));
        break;
    case End::encoded:
        // Either header may name the encoding; trimming removes the space that an empty one leaves
        // in the join. The value is the server's own text, so 40 characters at most go into the
        // message.
        setError(
            answer, QNetworkReply::ProtocolFailure,
            QStringLiteral("The answer came compressed (%1), which was not asked for, and was not read.")
                .arg(QString::fromLatin1(QByteArrayList{HttpHeaderLines::values(answer.headers, "Content-Encoding"),
                                                        HttpHeaderLines::values(answer.headers, "Transfer-Encoding")}
                                             .join(' ')
                                             .trimmed())
                         .left(40)));
        break;
    case End::unframed:
        setError(answer, QNetworkReply::ProtocolFailure,
                 QStringLiteral("The answer gives no one length (Content-Length: %1) and was not read.")
                     .arg(QString::fromLatin1(HttpHeaderLines::values(answer.headers, "Content-Length")).left(40)));
        break;
    case End::headersTooLarge:
        setError(answer, QNetworkReply::ProtocolFailure,
                 QStringLiteral("The answer's headers pass %1 or %2 lines and were not read.")
                     .arg(sizeText(HttpHeaderLines::maxBytes))
                     .arg(HttpHeaderLines::maxFields));
        break;
    case End::dropped:
        // A body that broke off is no answer; a page to read keeps what came.
        if (keepHead)
            setHead(answer, received);
        setError(answer, received.error, QStringLiteral("The connection ended before the whole answer came."));
        break;
    case End::failed:
    case End::cancelled:
        setError(answer, received.error, received.errorText);
        break;
    }
    return answer;
}

} // namespace

// The first header of that name wins, whatever its case. A missing header and one with an empty
// value both give an empty result.
QByteArray Answer::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The presence of a body picks the method, not its length: an empty but given body is still a
// POST.
Answer exchange(const QNetworkRequest& request, const std::optional<QByteArray>& postBody, Bounds bounds,
                std::stop_token stop)
{
    return exchange(request, postBody ? QByteArray("POST") : QByteArray("GET"), postBody, bounds, std::move(stop));
}

Answer exchange(const QNetworkRequest& request, const QByteArray& method, const std::optional<QByteArray>& body,
                Bounds bounds, std::stop_token stop)
{
    // Checked before anything is sent, so a stop or a quit already asked for costs no request.
    throwIfCancelled(stop);
    if (quitStop::requested())
        throw Cancelled();
    // A request that sets no redirect policy reads as 0, the manual policy, and gets the redirect
    // itself as its answer.
    const bool followsSameOrigin = request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt()
        == QNetworkRequest::SameOriginRedirectPolicy;
    // The end time is fixed once, before the loop: with 10 s allowed and 4 s spent on the first
    // hop, 6 s are left for all the others.
    const HttpLimits limits{std::chrono::steady_clock::now() + bounds.deadline, bounds.maxBodyBytes,
                            bounds.past == PastBounds::keepHead, bounds.peers, bounds.purpose};
    QUrl url = request.url();
    QByteArray verb = method;
    // A POST without a body is sent with an empty one; other methods keep the difference between
    // no body and an empty one.
    std::optional<QByteArray> sent = verb == "POST" ? std::optional(body.value_or(QByteArray())) : body;
    for (int hop = 0;; ++hop) {
        HttpReceived received = transferHttp(outgoingOf(request, url, verb, sent), limits, stop);
        if (received.end == End::cancelled)
            throw Cancelled();
        Answer answer = answerOf(std::move(received), url, bounds);
        const QByteArray location = answer.header("Location");
        // Only a redirect that arrived whole is followed; a cut one is handed back with what was
        // kept of it.
        if (!followsSameOrigin || !isRedirect(answer.status) || answer.cut || location.isEmpty())
            return answer;
        // Location may be relative: "/b" is resolved against the URL of this hop, not the first
        // one.
        const QUrl next = url.resolved(QUrl(QString::fromUtf8(location)));
        // The next hop would carry the request's headers again, credentials among them, so another
        // origin ends the chain. The redirect's own status and headers stay in the answer beside
        // the error.
        if (!isSameOrigin(url, next)) {
            setError(answer, QNetworkReply::InsecureRedirectError,
                     QStringLiteral("The answer redirects to another server, which is not followed."));
            return answer;
        }
        // hop equals the redirects followed so far, so the 51st request may still be answered, but
        // a redirect from it is refused. The fresh Answer holds no status, headers or body of that
        // last hop.
        if (hop == redirectsFollowed) {
            Answer refused;
            refused.url = url;
            setError(refused, QNetworkReply::TooManyRedirectsError,
                     QStringLiteral("The answer redirected more than %1 times.").arg(redirectsFollowed));
            return refused;
        }
        // As browsers do: a 303, and a 301 or 302 after a POST, is fetched with GET.
        if (*answer.status == 303 || (verb == "POST" && (*answer.status == 301 || *answer.status == 302))) {
            // The change lasts for the hops that follow. A 307 or 308 leaves method and body
            // alone, so the same body is sent again.
            verb = "GET";
            sent.reset();
        }
        url = next;
    }
}

} // namespace tavrin::BlockingHttp
