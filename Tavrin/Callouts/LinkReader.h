#pragma once

// Reads what a callout's link says before the AI is asked about it or it is written into the
// vault: the page fetched like a browser would, through the one bounded exchange: cut at
// 2,000,000 bytes and at 15 s for the whole fetch (a server that answers without end keeps what
// came by then), and reduced to its text; for a YouTube video the video's title, channel and
// description instead, with the transcript beside it. Only http and https links are fetched,
// and only a 2xx answer of text, markup or JSON counts. A link is read only from a public
// address, on every hop of its redirects: one that leads to this machine or its networks is not
// read, and the log says so.
// Never fails: what cannot be read is empty. GUI thread; the fetch and the decoding run on the
// I/O pool.

#include "Tavrin/Callouts/LinkReading.h"
#include "common/PublicAddress.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace tavrin {

class LinkReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkReader)

public:
    // The transcript of the video with that id, or absent.
    using TranscriptFetch = std::function<QCoro::Task<std::optional<QString>>(QString videoId)>;

    static constexpr qsizetype capBytes = 2000000;
    static constexpr int timeoutMs = 15000;

    // `videoSite`: where oEmbed answers and watch pages are asked for (YouTube's own site);
    // `deadline`: for each fetch as a whole; `alsoReached`: stand-in servers of this machine
    // read all the same.
    explicit LinkReader(QUrl videoSite = QUrl(QStringLiteral("https://www.youtube.com")), QObject* parent = nullptr,
                        std::chrono::milliseconds deadline = std::chrono::milliseconds(timeoutMs),
                        QList<publicAddress::Endpoint> alsoReached = {});

    // Stand-in servers of this machine read all the same, in place of those named before.
    void alsoReach(QList<publicAddress::Endpoint> standIns)
    {
        m_peers = publicAddress::onlyPublic(std::move(standIns));
    }

    // Without one, no transcript is sought.
    void setTranscriptFetch(TranscriptFetch fetch) { m_transcripts = std::move(fetch); }

    QCoro::Task<LinkReading> readLink(QUrl url);
    QCoro::Task<QString> fetchPageText(QUrl url);
    // The body of a 2xx answer of text, markup or JSON to a GET of an http or https link, at
    // most capBytes; absent on any failure, another status, type or scheme.
    QCoro::Task<std::optional<QByteArray>> fetchCapped(QUrl url, std::optional<QByteArray> cookie = std::nullopt);

private:
    QCoro::Task<std::optional<QString>> transcript(QString videoId);
    QCoro::Task<QString> videoFacts(QString videoId);

    QUrl m_videoSite;
    std::chrono::milliseconds m_deadline;
    publicAddress::PeerRefusal m_peers;
    TranscriptFetch m_transcripts;
};

} // namespace tavrin
