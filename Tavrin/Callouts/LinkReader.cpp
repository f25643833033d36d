#include "Tavrin/Callouts/LinkReader.h"

#include "Tavrin/Callouts/LinkPreview.h"
#include "Tavrin/Callouts/PageText.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "common/BlockingHttp.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <chrono>
#include <memory>

namespace tavrin {

namespace {

const QByteArray userAgent = QByteArrayLiteral(
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 15_0) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 "
    "Safari/605.1.15 Tavrin");

bool isWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool isSuccess(const std::optional<int>& status)
{
    return status && *status >= 200 && *status <= 299;
}

// Text, markup or JSON; a picture, archive or program is no page to read. An answer that
// names no type is read.
bool isReadableType(const BlockingHttp::Answer& answer)
{
    const QString type = QString::fromLatin1(answer.header("Content-Type")).section(u';', 0, 0).trimmed().toLower();
    return type.isEmpty() || type.startsWith(u"text/") || type == u"application/json"
        || type == u"application/xhtml+xml" || type == u"application/xml" || type.endsWith(u"+json")
        || type.endsWith(u"+xml");
}

// Whether the answer may be read: a 2xx status on an http or https link (after its redirects),
// of a readable type.
bool isReadable(const BlockingHttp::Answer& answer)
{
    return isSuccess(answer.status) && isWebLink(answer.url) && isReadableType(answer);
}

// A link answered with one of these is asked again at the answer's Location.
bool isRedirect(const std::optional<int>& status)
{
    return status && (*status == 301 || *status == 302 || *status == 303 || *status == 307 || *status == 308);
}

constexpr int redirectsFollowed = 10;

// The answer to a GET of `url`, with its redirects followed towards an equally safe link
// (never from https to http), all within `deadline` for the whole; the cookie goes only to the
// link's own host. Blocks: on the I/O pool.
BlockingHttp::Answer fetchFollowing(QUrl url, const std::optional<QByteArray>& cookie,
                                    std::chrono::milliseconds deadline, const publicAddress::PeerRefusal& peers)
{
    const QString host = url.host();
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(url);
        request.setRawHeader("User-Agent", userAgent);
        request.setRawHeader("Accept-Language", "en-US,en;q=0.9");
        if (cookie && url.host() == host)
            request.setRawHeader("Cookie", *cookie);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds(0))
            return {};
        // The body is kept up to the cap, or as far as it came by the deadline: an endless page
        // or one that trickles stops there.
        BlockingHttp::Answer answer = BlockingHttp::exchange(
            request, std::nullopt,
            {left, LinkReader::capBytes, BlockingHttp::PastBounds::keepHead, peers, "a link from outside"}, {});
        if (!isRedirect(answer.status) || hop == redirectsFollowed)
            return answer;
        const QUrl next = url.resolved(QUrl(QString::fromUtf8(answer.header("Location"))));
        if (!isWebLink(next) || (url.scheme().toLower() == u"https" && next.scheme().toLower() != u"https"))
            return answer;
        url = next;
    }
}

} // namespace

LinkReader::LinkReader(QUrl videoSite, QObject* parent, std::chrono::milliseconds deadline,
                       QList<publicAddress::Endpoint> alsoReached)
    : QObject(parent),
      m_videoSite(std::move(videoSite)),
      m_deadline(deadline),
      m_peers(publicAddress::onlyPublic(std::move(alsoReached)))
{
}

QCoro::Task<std::optional<QByteArray>> LinkReader::fetchCapped(QUrl url, std::optional<QByteArray> cookie)
{
    if (!isWebLink(url))
        co_return std::nullopt;
    std::function<BlockingHttp::Answer()> fetch = [url, cookie, deadline = m_deadline, peers = m_peers] {
        return fetchFollowing(url, cookie, deadline, peers);
    };
    BlockingHttp::Answer answer;
    try {
        answer = co_await runOnIoPool(std::move(fetch));
    } catch (const Cancelled&) {
        co_return std::nullopt; // the program quits
    }
    // No answer at all (a refused address among them) is said in the log, by the link's host alone.
    if (!answer.status)
        qCWarning(lcRouting).noquote()
            << QStringLiteral("A link to %1 was not read: %2").arg(url.host(), answer.errorText);
    if (!isReadable(answer))
        co_return std::nullopt;
    // A reading that broke off midway keeps what came.
    if (answer.error != QNetworkReply::NoError && !answer.cut && answer.body.isEmpty())
        co_return std::nullopt;
    co_return answer.body;
}

QCoro::Task<QString> LinkReader::videoFacts(QString videoId)
{
    QUrl watch = m_videoSite.resolved(QUrl(QStringLiteral("/watch")));
    watch.setQuery(QUrlQuery{{QStringLiteral("v"), videoId}});
    QUrl oEmbedUrl = m_videoSite.resolved(QUrl(QStringLiteral("/oembed")));
    // The watch address as one fully escaped query value.
    oEmbedUrl.setQuery(QStringLiteral("url=")
                           + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(watch.toEncoded())))
                           + QStringLiteral("&format=json"),
                       QUrl::StrictMode);
    const QUrl watchPage(QString::fromUtf8(watch.toEncoded()) + QStringLiteral("&hl=en"));
    // Both at once: a task starts when it is made.
    QCoro::Task<std::optional<QByteArray>> oEmbedFetch = fetchCapped(oEmbedUrl);
    QCoro::Task<std::optional<QByteArray>> watchFetch = fetchCapped(watchPage, QByteArrayLiteral("SOCS=CAI"));
    std::optional<QByteArray> oEmbed = co_await oEmbedFetch;
    std::optional<QByteArray> page = co_await watchFetch;
    const std::function<QStringList()> facts = [oEmbed, page] {
        return LinkPreview::youTubeFacts(oEmbed, page ? std::optional(QString::fromUtf8(*page)) : std::nullopt);
    };
    const QStringList lines = co_await runOnIoPool(facts);
    co_return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QString> LinkReader::fetchPageText(QUrl url)
{
    QPointer self(this);
    if (const std::optional<QString> video = LinkPreview::youTubeID(url)) {
        QCoro::Task<QString> asking = videoFacts(*video);
        QString facts = co_await asking;
        if (!facts.isEmpty() || !self)
            co_return facts;
    }
    QCoro::Task<std::optional<QByteArray>> fetching = fetchCapped(url);
    const std::optional<QByteArray> bytes = co_await fetching;
    if (!bytes)
        co_return QString();
    const std::function<QString()> text = [bytes] { return PageText::pageText(QString::fromUtf8(*bytes)); };
    co_return co_await runOnIoPool(text);
}

QCoro::Task<std::optional<QString>> LinkReader::transcript(QString videoId)
{
    if (!m_transcripts)
        co_return std::nullopt;
    TranscriptFetch fetch = m_transcripts;
    QCoro::Task<std::optional<QString>> fetching = fetch(std::move(videoId));
    co_return co_await fetching;
}

QCoro::Task<LinkReading> LinkReader::readLink(QUrl url)
{
    const std::optional<QString> video = LinkPreview::youTubeID(url);
    // The page and the transcript at the same time.
    QCoro::Task<QString> page = fetchPageText(url);
    QCoro::Task<std::optional<QString>> spoken = video ? transcript(*video) : QCoro::Task<std::optional<QString>>();
    LinkReading reading;
    reading.text = co_await page;
    if (video)
        reading.spoken = co_await spoken;
    co_return reading;
}

} // namespace tavrin
