/*
 * Builds the errors of Cloudflare operations through four factories, of which only http() carries
 * a status, and words the sentence shown for each.
 */
#include "portfolio-library/Cloudflare/CloudflareFetchError.h"

namespace tavrin::Cloudflare {

FetchError::FetchError(Kind kind, int status, const QString& message)
    : m_kind(kind), m_status(status), m_message(message)
{
    // Runs last, as description() reads the fields set above. The bytes stay in the object because
    // what() hands out a pointer into them.
    m_what = description().toUtf8();
}

FetchError FetchError::http(int status, const QString& message)
{
    return {Kind::Http, status, message};
}

FetchError FetchError::api(const QString& message)
{
    return {Kind::Api, 0, message};
}

FetchError FetchError::noToken()
{
    return {Kind::NoToken, 0, {}};
}

FetchError FetchError::transport(const QString& text)
{
    return {Kind::Transport, 0, text};
}

QString FetchError::description() const
{
    switch (m_kind) {
    case Kind::Http:
        // The message is appended after arg(), so a %1 inside it stays as it is.
        return QStringLiteral("Cloudflare answers %1: ").arg(m_status) + m_message;
    case Kind::Api:
        return QStringLiteral("Cloudflare: ") + m_message;
    case Kind::NoToken:
        return QStringLiteral("No Cloudflare access: neither CLOUDFLARE_API_TOKEN (Verwahrix) nor a Wrangler login.");
    case Kind::Transport:
        break;
    }
    return m_message;
}

QString describeError(const std::exception& error)
{
    if (const auto* fetch = dynamic_cast<const FetchError*>(&error))
        return fetch->description();
    return QString::fromUtf8(error.what());
}

} // namespace tavrin::Cloudflare
