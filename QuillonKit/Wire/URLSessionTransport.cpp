#include "QuillonKit/Wire/URLSessionTransport.h"

#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Wire/TransportFailure.h"
#include "common/BlockingHttp.h"
#include "common/RunOnIoPool.h"

#include <QNetworkRequest>

namespace tavrin::quillon {

namespace {

QNetworkRequest networkRequest(const KitRequest& request)
{
    QNetworkRequest out(request.url);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers)
        out.setRawHeader(name, value);
    return out;
}

} // namespace

QCoro::Task<KitResponse> URLSessionTransport::send(KitRequest request)
{
    auto exchanging = [outgoing = networkRequest(request), method = request.method, body = request.body,
                       bounds = BlockingHttp::Bounds{request.timeout, request.maxAnswerBytes},
                       stop = request.stop] { return BlockingHttp::exchange(outgoing, method, body, bounds, stop); };
    const BlockingHttp::Answer answer = co_await runOnIoPool(std::move(exchanging));
    // An answer with a status, even 4xx/5xx, is the service's word; without one, the exchange failed.
    // A connection or proxy failure (codes below 200) after a status line is a dropped answer, and
    // an answer past its deadline or its cap is none (the exchange gives it no status).
    if (answer.error != QNetworkReply::NoError && (!answer.status || answer.error < QNetworkReply::ContentAccessDenied))
        throw TransportFailure(answer.errorText.toStdString());
    if (!answer.status)
        throw QuillonKitError::invalidHTTPResponse();
    KitResponse response;
    response.statusCode = *answer.status;
    response.body = answer.body;
    for (const auto& [name, value] : answer.headers)
        response.headers.append({name, value});
    co_return response;
}

} // namespace tavrin::quillon
