/*
 * Turns a path and a body into one exchange: postJSON goes through send, while send and get build
 * their request from the configuration and the token and pass it to exchange, which runs it on the
 * transport.
 */
#include "QuillonKit/HeldTokenCalls.h"

namespace tavrin::quillon {

// Configuration and token are kept as references, so both must outlive this object; a token its
// owner changes is seen by the next call.
HeldTokenCalls::HeldTokenCalls(const QuillonKitConfig& config, std::shared_ptr<QVNHTTPTransport> transport,
                               const std::optional<QString>& token)
    : m_config(config), m_transport(std::move(transport)), m_token(token)
{
}

QCoro::Task<QByteArray> HeldTokenCalls::postJSON(QString path, QJsonObject body)
{
    auto sent = send(std::move(path), "POST", std::move(body));
    co_return co_await sent;
}

QCoro::Task<QByteArray> HeldTokenCalls::send(QString path, QByteArray method, QJsonObject body)
{
    auto sent = exchange(kitRequests::jsonRequest(m_config, path, method, body, m_token));
    co_return co_await sent;
}

QCoro::Task<QByteArray> HeldTokenCalls::get(QString path)
{
    auto sent = exchange(kitRequests::getRequest(m_config, path, m_token));
    co_return co_await sent;
}

QCoro::Task<QByteArray> HeldTokenCalls::exchange(KitRequest request)
{
    auto sent = kitRequests::exchange(*m_transport, std::move(request));
    co_return co_await sent;
}

} // namespace tavrin::quillon
