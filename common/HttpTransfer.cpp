/*
 * Carries out one HTTP request through libcurl and blocks until it is whole, fails, is stopped or
 * passes its deadline. The host name is looked up first and handed to libcurl, which then runs on
 * a multi handle so that a stop can wake its wait. Callbacks feed header lines and body bytes into
 * the Transfer object and can end the transfer early by noting the reason there. At the end that
 * reason, libcurl's result code and the state of the headers are combined into one result.
 */
#include "common/HttpTransfer.h"

#include "common/BodyBuffer.h"
#include "common/CurlLibrary.h"
#include "common/NameLookup.h"
#include "common/QuitStop.h"

#include <QHostAddress>

#include <algorithm>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace tavrin {

namespace {

using End = HttpReceived::End;

// What lets each handle go: the library's own call for it.
struct EasyEnd {
    // The library's functions are reached through pointers, so the deleter carries the one it
    // needs. A unique_ptr does not call its deleter for a null handle.
    decltype(CurlLibrary::easyCleanup) end;
    void operator()(CURL* handle) const { end(handle); }
};
struct MultiEnd {
    decltype(CurlLibrary::multiCleanup) end;
    void operator()(CURLM* handle) const { end(handle); }
};
struct ListEnd {
    decltype(CurlLibrary::slistFreeAll) end;
    void operator()(curl_slist* list) const { end(list); }
};

using Easy = std::unique_ptr<CURL, EasyEnd>;
using Multi = std::unique_ptr<CURLM, MultiEnd>;
using HeaderList = std::unique_ptr<curl_slist, ListEnd>;

// The error Qt's network classes name for the same failure: the callers read those.
QNetworkReply::NetworkError networkError(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QNetworkReply::ProtocolUnknownError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
        return QNetworkReply::ProtocolFailure;
    // A transfer ended by one of the callbacks lands here as well, since libcurl reports it as a
    // write error; the exact reason is then in m_stoppedBy.
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// Whether a Content-Encoding or Transfer-Encoding names a coding other than those read as they
// come (none, identity, chunked): nothing here inflates.
bool isEncoded(const QByteArray& codings)
{
    // "gzip, chunked" counts as encoded because of its first item, "identity, chunked" does not.
    for (const QByteArray& coding : codings.split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity" && name != "chunked")
            return true;
    }
    return false;
}

// The state of a single transfer. libcurl's callbacks get this object's address, so it must stay
// in place while run() is at work, and what they gather is not reset for a second run.
class Transfer final {
public:
    Transfer(const CurlLibrary& curl, const HttpLimits& limits)
        : m_curl(curl), m_limits(limits), m_body(limits.maxBodyBytes)
    {
    }

    HttpReceived run(const HttpOutgoing& outgoing, std::stop_token stop)
    {
        if (const std::optional<HttpReceived> refusal = refusalOfLines(outgoing.headerLines))
            return *refusal;
        // These owners are destroyed in reverse order when run() returns, so the lists, which
        // libcurl only points to, outlive the transfer that uses them.
        const Easy easy(m_curl.easyInit(), EasyEnd{m_curl.easyCleanup});
        const Multi multi(m_curl.multiInit(), MultiEnd{m_curl.multiCleanup});
        const HeaderList lines = headerList(outgoing.headerLines);
        if (!easy || !multi)
            return failure(CURLE_FAILED_INIT);
        // This goes through failure() and not received(), which would read an out-of-memory code
        // before any headers as a header line that was too large.
        if (!m_body.reserved())
            return failure(CURLE_OUT_OF_MEMORY);
        HeaderList addresses;
        // A result here means the lookup ended the request; nullopt means carry on, with
        // `addresses` filled or left null.
        if (std::optional<HttpReceived> unresolved = lookUp(outgoing.url, stop, addresses))
            return *unresolved;
        configure(easy.get(), outgoing, lines.get());
        m_curl.easySetopt(easy.get(), CURLOPT_RESOLVE, addresses.get());
        m_curl.multiAddHandle(multi.get(), easy.get());
        const std::optional<CURLcode> code = perform(multi.get(), stop);
        // The easy handle leaves the multi handle before either is cleaned up, the order libcurl
        // asks for.
        m_curl.multiRemoveHandle(multi.get(), easy.get());
        return received(code);
    }

private:
    // A line with a line break would go out as lines of its own (another header, another
    // request), one with a NUL cut short: such a request is not sent.
    static std::optional<HttpReceived> refusalOfLines(const QList<QByteArray>& lines)
    {
        for (const QByteArray& line : lines) {
            if (!line.contains('\r') && !line.contains('\n') && !line.contains('\0'))
                continue;
            HttpReceived refused;
            refused.error = QNetworkReply::ProtocolInvalidOperationError;
            // The message names only what stands before the colon, at most 40 characters of it, so
            // the header's value does not show up in an error text.
            refused.errorText = QStringLiteral(
                                    "The request's header \u201C%1\u201D holds a line break or a NUL and was not sent.")
                                    .arg(QString::fromLatin1(line.left(line.indexOf(':')).left(40)).simplified());
            return refused;
        }
        return std::nullopt;
    }

    // The addresses of the URL's host name, looked up within the deadline and the stop, as libcurl's
    // list of resolved names: it then looks up nothing itself (its lookup would hold the
    // transfer's end until the name server answered). Nothing to add for a numeric address.
    std::optional<HttpReceived> lookUp(const QUrl& url, const std::stop_token& stop, HeaderList& addresses)
    {
        // The encoded form is plain ASCII, even for an international name, so the conversion to
        // Latin-1 loses nothing.
        const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
        const int port = url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
        // An empty host is passed over too, which leaves it to libcurl to reject the URL.
        if (host.isEmpty() || !QHostAddress(QString::fromLatin1(host)).isNull())
            return std::nullopt;
        const NameLookup::Found found = NameLookup::lookUp(host, port, m_limits.end, stop, m_limits.lookupPurpose);
        switch (found.end) {
        case NameLookup::Found::End::found:
            break;
        case NameLookup::Found::End::timedOut:
            // stopWith() records the end before received() runs, which needs that because it gets
            // no result code here.
            return received(stopWith(End::timedOut));
        case NameLookup::Found::End::cancelled:
            return received(stopWith(End::cancelled));
        case NameLookup::Found::End::unknown: {
            HttpReceived unknown = failure(CURLE_COULDNT_RESOLVE_HOST);
            unknown.errorText = QStringLiteral("Could not resolve host: %1").arg(QString::fromLatin1(host));
            return unknown;
        }
        }
        QByteArrayList listed;
        // Colons separate the parts of an entry, so an address that contains them goes in
        // brackets: host h, port 443 and the addresses a and b::c give "h:443:a,[b::c]".
        for (const QByteArray& address : found.addresses)
            listed << (address.contains(':') ? '[' + address + ']' : address);
        addresses = headerList({host + ':' + QByteArray::number(port) + ':' + listed.join(',')});
        return std::nullopt;
    }

    HeaderList headerList(const QList<QByteArray>& lines) const
    {
        curl_slist* list = nullptr;
        for (const QByteArray& line : lines) {
            // A failed append returns null and leaves the old list as it was. Keeping the old head
            // until the append succeeds means the list still has an owner to free it. No lines at
            // all give a null list.
            curl_slist* longer = m_curl.slistAppend(list, line.constData());
            if (!longer)
                break;
            list = longer;
        }
        return HeaderList(list, ListEnd{m_curl.slistFreeAll});
    }

    // Rounds up, so 0.4 ms left becomes 1. A deadline already past also gives 1: libcurl takes a
    // timeout of 0 as no timeout at all, and a negative one is not valid.
    static long millisecondsUntil(std::chrono::steady_clock::time_point end)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return std::max<long>(1, long(left.count()));
    }

    void configure(CURL* easy, const HttpOutgoing& outgoing, curl_slist* lines)
    {
        // libcurl copies string options, so the temporary may go at the end of this statement.
        // That does not hold for the header list and the request body, which are kept by pointer.
        m_curl.easySetopt(easy, CURLOPT_URL, outgoing.url.toEncoded().constData());
        m_curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        m_curl.easySetopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process
        // and not just this thread.
        m_curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        m_curl.easySetopt(easy, CURLOPT_PROXY, "");
        // A redirect comes back to the caller as the answer, with its 3xx status and headers; no
        // second request is made for it.
        m_curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        m_curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, millisecondsUntil(m_limits.end));
        // libcurl writes here for as long as the easy handle lives. The buffer is a member and the
        // handle is local to run(), so the buffer outlasts it.
        m_curl.easySetopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
        m_curl.easySetopt(easy, CURLOPT_HTTPHEADER, lines);
        m_curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        m_curl.easySetopt(easy, CURLOPT_WRITEDATA, this);
        m_curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        m_curl.easySetopt(easy, CURLOPT_HEADERDATA, this);
        // Without a peer rule libcurl opens its sockets itself. The test also ensures that
        // onOpenSocket() has a rule to call.
        if (m_limits.peerRefusal) {
            m_curl.easySetopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket);
            m_curl.easySetopt(easy, CURLOPT_OPENSOCKETDATA, this);
        }
        if (!outgoing.certificatesPem.isEmpty()) {
            // The blob is copied when the option is set, so this local struct may go out of scope.
            // The cast is needed only because its data field is not const.
            curl_blob authorities{const_cast<char*>(outgoing.certificatesPem.constData()),
                                  size_t(outgoing.certificatesPem.size()), CURL_BLOB_COPY};
            m_curl.easySetopt(easy, CURLOPT_CAINFO_BLOB, &authorities);
        }
        configureMethod(easy, outgoing);
    }

    // Setting a body makes the request a POST in libcurl; without one it is a GET. Any other
    // method keeps that shape and only replaces the word sent: a PUT with a body goes out as a
    // POST named PUT, a DELETE without one as a GET named DELETE.
    void configureMethod(CURL* easy, const HttpOutgoing& outgoing)
    {
        if (outgoing.method == "GET" && !outgoing.body) {
            m_curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
            return;
        }
        if (outgoing.body) {
            // The explicit size lets the body hold NUL bytes, where libcurl would otherwise
            // measure it as a C string. The bytes are not copied, so `outgoing` must stay alive
            // and unchanged until the transfer ends.
            m_curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(outgoing.body->size()));
            m_curl.easySetopt(easy, CURLOPT_POSTFIELDS, outgoing.body->constData());
        }
        if (outgoing.method != "POST" || !outgoing.body)
            m_curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, outgoing.method.constData());
    }

    // Runs the transfer to its end, the deadline or the stop, whichever comes first: a stop
    // wakes the wait at once.
    std::optional<CURLcode> perform(CURLM* multi, const std::stop_token& stop)
    {
        // The stop may be requested from another thread, and waking the multi handle is a call
        // libcurl allows from there. Destroying a stop_callback waits for a callback running on
        // another thread, so none still uses the handle once perform() has returned. A stop
        // requested beforehand runs the callback at once, and the loop then sees it.
        const auto wake = [this, multi] { m_curl.multiWakeup(multi); };
        const std::stop_callback onStop(stop, wake);
        const std::stop_callback onQuit(quitStop::token(), wake);
        for (;;) {
            int running = 0;
            // The transfer is driven, and its result read, before the stop and the deadline are
            // looked at: one that has just finished counts as finished even if a stop arrived in
            // the meantime.
            m_curl.multiPerform(multi, &running);
            int queued = 0;
            // The multi handle holds a single transfer, so a DONE message can only be about that
            // one.
            while (const CURLMsg* message = m_curl.multiInfoRead(multi, &queued))
                if (message->msg == CURLMSG_DONE)
                    return message->data.result;
            if (stop.stop_requested() || quitStop::requested())
                return stopWith(End::cancelled);
            const auto now = std::chrono::steady_clock::now();
            if (now >= m_limits.end)
                return stopWith(End::timedOut);
            // With 2500 ms left this waits at most 1000 ms, with 300 ms left at most 300. Socket
            // activity or a wake-up ends it sooner, and the loop then checks everything again.
            m_curl.multiPoll(multi, nullptr, 0, int(std::min(millisecondsUntil(m_limits.end), 1000L)), nullptr);
        }
    }

    // Returning nullopt_t lets callers hand the result on as an absent CURLcode. An absent code
    // thus goes together with m_stoppedBy being set, which received() relies on.
    std::nullopt_t stopWith(End end)
    {
        m_stoppedBy = end;
        return std::nullopt;
    }

    // The socket of each connection, made only to an address the peer rule lets through: the
    // address libcurl resolved and is about to connect to, whatever the link spelled.
    static curl_socket_t onOpenSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* transfer = static_cast<Transfer*>(self);
        const QHostAddress peer(&address->addr);
        quint16 port = 0;
        // The port lies in a different struct for each address family and in network byte order,
        // so it is converted before the rule sees it.
        if (address->family == AF_INET)
            port = ntohs(reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_port);
        else if (address->family == AF_INET6)
            port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_port);
        const QString refusal = address->family == AF_INET || address->family == AF_INET6
            ? transfer->m_limits.peerRefusal(peer, port)
            : QStringLiteral("The peer has no Internet address.");
        if (!refusal.isEmpty()) {
            // Kept for failure(), which prefers it to libcurl's own text. CURL_SOCKET_BAD fails
            // this address only; libcurl may go on to the next one, which is then checked in the
            // same way.
            transfer->m_peerRefused = refusal;
            return CURL_SOCKET_BAD;
        }
        // Close-on-exec is set as the socket is made, so a program started at the same moment from
        // another thread does not inherit it. libcurl owns the socket from here on.
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    // libcurl passes an item size of 1 here, so `count` is already the number of bytes.
    static size_t onBody(char* data, size_t, size_t count, void* self)
    {
        return static_cast<Transfer*>(self)->takeBody(data, count);
    }

    static size_t onHeader(char* data, size_t, size_t count, void* self)
    {
        return static_cast<Transfer*>(self)->takeHeader(data, count);
    }

    // Any count other than `count` ends the transfer.
    size_t takeBody(const char* data, size_t count)
    {
        // A chunk that fits exactly is taken. With 2 bytes of room and a chunk of 5, keepHead
        // stores the first 2 and ends as `cut`; otherwise nothing of the chunk is stored and the
        // end is `tooLarge`.
        if (qint64(count) <= m_body.room()) {
            m_body.append(data, qint64(count));
            return count;
        }
        if (m_limits.keepHead)
            m_body.append(data, m_body.room());
        m_stoppedBy = m_limits.keepHead ? End::cut : End::tooLarge;
        return 0;
    }

    size_t takeHeader(const char* data, size_t count)
    {
        // libcurl hands over one complete header line per call, including the empty one that ends
        // the headers, which is what take() expects.
        switch (m_headers.take(QByteArrayView(data, qsizetype(count)))) {
        case HttpHeaderLines::Take::more:
            return count;
        case HttpHeaderLines::Take::tooLarge:
            m_stoppedBy = End::headersTooLarge;
            return 0;
        case HttpHeaderLines::Take::ended:
            break;
        }
        const std::optional<int> status = m_headers.status();
        // An interim answer (100 Continue) is followed by the real one; trailers after a body end again.
        if (m_headersEnded || (status && *status < 200))
            return count;
        // Set before the headers are judged, so a refused answer still reports its status.
        m_headersEnded = true;
        if (const std::optional<End> refusal = refusalOfHeaders()) {
            m_stoppedBy = refusal;
            return 0;
        }
        return count;
    }

    std::optional<End> refusalOfHeaders() const
    {
        // A field given twice is one list: each coding counts, not the first field's.
        const QByteArray transferCodings = m_headers.values("Transfer-Encoding");
        if (isEncoded(m_headers.values("Content-Encoding")) || isEncoded(transferCodings))
            return End::encoded;
        // Without a transfer coding the length frames the body: lengths that disagree leave
        // no telling where it ends.
        if (transferCodings.isEmpty() && m_headers.lengthIsUnclear())
            return End::unframed;
        const std::optional<qint64> announced = m_headers.contentLength();
        // Refuses an oversized body before any of it is read; a length equal to the limit passes.
        // With keepHead the transfer goes on, and takeBody() cuts it at the limit.
        if (!m_limits.keepHead && announced && *announced > m_limits.maxBodyBytes)
            return End::tooLarge;
        return std::nullopt;
    }

    HttpReceived failure(CURLcode code) const
    {
        HttpReceived received;
        received.end = End::failed;
        received.error = networkError(code);
        // The most specific text wins: the peer rule's reason, then the detail libcurl wrote to
        // its buffer, then the general wording for the code.
        received.errorText = !m_peerRefused.isEmpty() ? m_peerRefused
            : m_errorText[0]                          ? QString::fromUtf8(m_errorText)
                                                      : QString::fromUtf8(m_curl.easyStrerror(code));
        return received;
    }

    // `code` may be absent only when m_stoppedBy is set; the later branches read it without a
    // check.
    HttpReceived received(std::optional<CURLcode> code)
    {
        HttpReceived received = code && *code != CURLE_OK ? failure(*code) : HttpReceived();
        received.headers = m_headers.fields();
        // The status of an interim answer is left out, as is that of headers which broke off
        // midway.
        if (m_headersEnded)
            received.status = m_headers.status();
        // This side's own reason comes first, because libcurl reports a transfer ended by a
        // callback as a mere write error. After that, whether the headers were complete decides
        // between `whole` or `dropped` and `failed`.
        if (m_stoppedBy)
            received.end = *m_stoppedBy;
        else if (*code == CURLE_OK)
            received.end = m_headersEnded ? End::whole : End::failed;
        else if (*code == CURLE_OPERATION_TIMEDOUT)
            received.end = End::timedOut;
        else if (*code == CURLE_OUT_OF_MEMORY && !m_headersEnded)
            received.end = End::headersTooLarge; // one header line past libcurl's own cap
        else
            received.end = m_headersEnded ? End::dropped : End::failed;
        // Reached when libcurl reports success but no final headers came: failure() was not called
        // then, so the error is still unset.
        if (received.end == End::failed && received.error == QNetworkReply::NoError) {
            received.error = QNetworkReply::ProtocolFailure;
            received.errorText = QStringLiteral("The server sent no HTTP answer.");
        }
        if (keepsBody(received.end))
            received.body = m_body.bytes();
        return received;
    }

    // A refused body is never copied out of its buffer.
    bool keepsBody(End end) const
    {
        // A partial body is returned for `cut`, and with keepHead also after a timeout or a lost
        // connection. In other cases the caller gets the status and headers without it.
        return end == End::whole || end == End::cut
            || (m_limits.keepHead && (end == End::timedOut || end == End::dropped));
    }

    const CurlLibrary& m_curl;
    HttpLimits m_limits;
    HttpHeaderLines m_headers;
    BodyBuffer m_body;
    // True once the headers of the final answer are in. From then on further header blocks count
    // as trailers, and a broken connection means a dropped answer.
    bool m_headersEnded = false;
    QString m_peerRefused; // why the last address was not connected to
    std::optional<End> m_stoppedBy; // set where this side ended the transfer
    // Starts zeroed, so a first character other than NUL shows that libcurl wrote a message.
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace

// Blocks the calling thread until the transfer ends. `outgoing` is used by reference throughout,
// while the limits are copied into the Transfer, a temporary that lives until its result has been
// returned.
HttpReceived transferHttp(const HttpOutgoing& outgoing, const HttpLimits& limits, std::stop_token stop)
{
    const char* why = nullptr;
    const CurlLibrary* curl = curlLibrary(&why);
    if (!curl) {
        HttpReceived received;
        received.error = QNetworkReply::UnknownNetworkError;
        received.errorText = QString::fromUtf8(why);
        return received;
    }
    return Transfer(*curl, limits).run(outgoing, std::move(stop));
}

} // namespace tavrin
