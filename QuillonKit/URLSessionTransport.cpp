#include "QuillonKit/URLSessionTransport.h"

#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/TransportFailure.h"

#include <QCoro/QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tavrin::quillon {

URLSessionTransport::URLSessionTransport() = default;
URLSessionTransport::~URLSessionTransport()
{
    // The manager lives on the thread that sent through it; it ends there.
    if (m_session)
        m_session.release()->deleteLater();
}

QNetworkAccessManager& URLSessionTransport::session()
{
    if (!m_session)
        m_session = std::make_unique<QNetworkAccessManager>();
    return *m_session;
}

namespace {

QNetworkRequest networkRequest(const KitRequest& request)
{
    QNetworkRequest out(request.url);
    out.setTransferTimeout(int(request.timeout.count()));
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    return out;
}

} // namespace

QCoro::Task<KitResponse> URLSessionTransport::send(KitRequest request)
{
    const QNetworkRequest outgoing = networkRequest(request);
    std::unique_ptr<QNetworkReply> reply(session().sendCustomRequest(outgoing, request.method, request.body));
    QNetworkReply* watched = reply.get();
    if (!watched->isFinished()) {
        auto finished = qCoro(watched, &QNetworkReply::finished);
        co_await finished;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer with a status, even 4xx/5xx, is the service's word; without one, the exchange failed.
    // A connection or proxy failure (codes below 200) after a status line is a dropped answer.
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && (!status.isValid() || error < QNetworkReply::ContentAccessDenied))
        throw TransportFailure(reply->errorString().toStdString());
    if (!status.isValid())
        throw QuillonKitError::invalidHTTPResponse();
    KitResponse response;
    response.statusCode = status.toInt();
    response.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    co_return response;
}

} // namespace tavrin::quillon
