#pragma once

// The kit's calls with the token held now: one exchange each, no re-authentication (a 401 is
// thrown like any other refusal). The token is the session's, read at the moment of each call.
// On the kit's thread, like every part.

#include "QuillonKit/QuillonKitConfig.h"
#include "QuillonKit/Wire/KitRequests.h"
#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace tavrin::quillon {

class HeldTokenCalls final {
public:
    HeldTokenCalls(const QuillonKitConfig& config, std::shared_ptr<QVNHTTPTransport> transport,
                   const std::optional<QString>& token);
    HeldTokenCalls(const HeldTokenCalls&) = delete;
    HeldTokenCalls& operator=(const HeldTokenCalls&) = delete;

    const std::optional<QString>& token() const { return m_token; }
    QVNHTTPTransport& transport() const { return *m_transport; }

    QCoro::Task<QByteArray> postJSON(QString path, QJsonObject body);
    QCoro::Task<QByteArray> send(QString path, QByteArray method, QJsonObject body);
    QCoro::Task<QByteArray> get(QString path);
    // A request built by the caller, sent as it is.
    QCoro::Task<QByteArray> exchange(KitRequest request);

    template <typename Answer>
    QCoro::Task<Answer> postDecoded(QString path, QJsonObject body)
    {
        auto call = postJSON(std::move(path), std::move(body));
        const QByteArray answer = co_await call;
        co_return kitRequests::decodeAnswer<Answer>(answer);
    }
    template <typename Answer>
    QCoro::Task<Answer> getDecoded(QString path)
    {
        auto sent = get(std::move(path));
        const QByteArray answer = co_await sent;
        co_return kitRequests::decodeAnswer<Answer>(answer);
    }

private:
    const QuillonKitConfig& m_config;
    std::shared_ptr<QVNHTTPTransport> m_transport;
    const std::optional<QString>& m_token;
};

} // namespace tavrin::quillon
