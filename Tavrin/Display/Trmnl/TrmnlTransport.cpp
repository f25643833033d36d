/*
 * Sends the merge variables as one JSON POST and sorts the result into a TrmnlOutcome. send()
 * checks the address as text and passes the parsed URL to post(), which builds the request and the
 * body, runs the blocking exchange on the I/O pool and judges the answer. It looks at the time-out
 * first, then the HTTP status, then the network error. A failure is reported, not retried.
 */
#include "Tavrin/Display/Trmnl/TrmnlTransport.h"

#include "Tavrin/Display/Trmnl/TrmnlWebhook.h"

#include "common/BlockingHttp.h"
#include "common/RunOnIoPool.h"

#include <QNetworkRequest>
#include <QSslConfiguration>

namespace tavrin {

QString TrmnlOutcome::description() const
{
    switch (kind) {
    case Kind::sent:
        return {};
    case Kind::invalidURL:
        return QStringLiteral("Enter the webhook URL from your TRMNL private plugin.");
    case Kind::rejected:
        return QStringLiteral("TRMNL did not accept the update. Check the plugin and try again later.");
    case Kind::networkFailed:
        return networkError;
    }
    return {};
}

namespace TrmnlTransport {

namespace {

// The answer's body is not read: an error page is all a larger one could be.
constexpr qint64 answerCap = 64 * 1024;

QNetworkRequest requestFor(const QUrl& url, const TrmnlEndpoint& endpoint)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!endpoint.extraCertificates.isEmpty()) {
        // The extra certificates join a copy of the default configuration, so they apply to this
        // request alone and the default authorities still count.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(endpoint.extraCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

QCoro::Task<TrmnlOutcome> send(QString urlText, QMap<QString, QString> fields, TrmnlEndpoint endpoint)
{
    const std::optional<QUrl> url = TrmnlWebhook::validURL(urlText, endpoint.host);
    // A refused address ends here, before any request is built; status 0 means that no HTTP answer
    // came.
    if (!url)
        co_return TrmnlOutcome{TrmnlOutcome::Kind::invalidURL, 0, {}};
    auto posting = post(*url, std::move(fields), std::move(endpoint));
    co_return co_await posting;
}

QCoro::Task<TrmnlOutcome> post(QUrl url, QMap<QString, QString> fields, TrmnlEndpoint endpoint)
{
    // The request and body are built before the work moves to the pool, and the lambda owns both,
    // so it does not refer to this coroutine's parameters.
    auto posting = [request = requestFor(url, endpoint), body = TrmnlWebhook::body(fields)] {
        return BlockingHttp::exchange(request, body, {std::chrono::milliseconds(timeoutMs), answerCap}, {});
    };
    const BlockingHttp::Answer answer = co_await runOnIoPool(std::move(posting));
    // Tested before the status, so an exchange that ran out of time is a network failure even if
    // the answer carries a status.
    if (answer.timedOut)
        co_return TrmnlOutcome{TrmnlOutcome::Kind::networkFailed, 0,
                               QStringLiteral("TRMNL did not answer within %1 seconds.").arg(timeoutMs / 1000)};
    // A refused redirect leaves the 3xx as the answer, which Qt reports with an error of its own.
    if (answer.status) {
        const int code = *answer.status;
        // Both conditions count: a 200 whose exchange ended in an error is rejected, just like a
        // 302 or a 404.
        if (code >= 200 && code <= 299 && answer.error == QNetworkReply::NoError)
            co_return TrmnlOutcome{TrmnlOutcome::Kind::sent, code, {}};
        co_return TrmnlOutcome{TrmnlOutcome::Kind::rejected, code, {}};
    }
    // Without a status, as when the host cannot be reached, the network's text is all there is to
    // report.
    co_return TrmnlOutcome{TrmnlOutcome::Kind::networkFailed, 0, answer.errorText};
}

} // namespace TrmnlTransport

} // namespace tavrin
