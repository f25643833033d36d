/*
 * Posts a set of named texts once to the display's webhook and boils the result down to one of
 * four outcomes. send() checks the address first, then builds a locked-down request, waits for the
 * reply without blocking the thread, and sorts the answer by HTTP status and Qt error.
 * description() turns an outcome into the text for the user, empty when the push went through. No
 * state outlives a call, as each send has its own network manager.
 */
#include "Tavrin/Display/TrmnlTransport.h"

#include "Tavrin/Display/TrmnlWebhook.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <memory>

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

QNetworkRequest requestFor(const QUrl& url, const TrmnlEndpoint& endpoint)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // With redirects left alone, the body goes to the checked address only; a 302, say, comes back
    // as the answer and send() reports it as rejected.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!endpoint.extraCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The extra certificates join the system's authorities in a copy of the default
        // configuration, so other connections are not affected.
        tls.addCaCertificates(endpoint.extraCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

// The parameters are taken by value because the coroutine may still need them after the caller's
// own strings are gone.
QCoro::Task<TrmnlOutcome> send(QString urlText, QMap<QString, QString> fields, TrmnlEndpoint endpoint)
{
    const std::optional<QUrl> url = TrmnlWebhook::validURL(urlText, endpoint.host);
    if (!url)
        co_return TrmnlOutcome{TrmnlOutcome::Kind::invalidURL, 0, {}};
    const auto network = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* posted = network->post(requestFor(*url, endpoint), TrmnlWebhook::body(fields));
    // Declared after the manager, so the reply is destroyed first; the manager would otherwise
    // delete its child and leave this pointer to delete it again.
    const std::unique_ptr<QNetworkReply> reply(posted);
    // A reply that is already finished will not emit the signal again, and waiting for it would
    // never end.
    if (!posted->isFinished())
        co_await qCoro(posted, &QNetworkReply::finished);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A refused redirect leaves the 3xx as the answer, which Qt reports with an error of its own.
    if (status.isValid()) {
        const int code = status.toInt();
        // Both must hold: a 200 whose transfer broke off carries an error and counts as rejected,
        // not as sent.
        if (code >= 200 && code <= 299 && error == QNetworkReply::NoError)
            co_return TrmnlOutcome{TrmnlOutcome::Kind::sent, code, {}};
        co_return TrmnlOutcome{TrmnlOutcome::Kind::rejected, code, {}};
    }
    co_return TrmnlOutcome{TrmnlOutcome::Kind::networkFailed, 0, reply->errorString()};
}

} // namespace TrmnlTransport

} // namespace tavrin
