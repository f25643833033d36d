#pragma once

// The one place that speaks the idea service's wire protocol: every call is a JSON POST to
// the endpoint and the path; every failure becomes a MirevoFailure. Only a 2xx answer is a
// success, and no redirect is ever followed: the token travels in the body, so a request that
// is sent elsewhere must not be repeated there. The client keeps no state; its calls block, so
// run them on the I/O pool.

#include "Tavrin/Ideas/MirevoDevice.h"
#include "Tavrin/Ideas/MirevoTransport.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace tavrin {

class MirevoClient {
public:
    MirevoClient(QString endpoint, MirevoTransport transport);

    // The service the release build talks to.
    static QString defaultEndpoint();
    // BRUMMHOLT_MIREVO_URL when it is local and the bundle is not the release one, its slashes
    // at both ends removed; else the default endpoint.
    static QString endpoint(const QMap<QString, QString>& environment, const std::optional<QString>& bundle);
    // The endpoint of this process's environment and bundle.
    static QString endpointNow();
    // http on localhost or 127.0.0.1, any port and path.
    static bool isLocal(const QString& address);
    // The network, without redirects, within the call's time-out.
    static MirevoTransport live();

    const QString& address() const { return m_endpoint; }

    MirevoDevice startDevice(const QString& label) const;
    // The token and the account's name; none while the user has not confirmed yet.
    std::optional<std::pair<QString, QString>> token(const QString& deviceCode) const;
    QString me(const QString& token) const;
    void signOut(const QString& token) const;
    QString tool(const QString& name, const QJsonObject& arguments, const QString& token) const;
    QJsonObject post(const QString& path, const QJsonObject& body, int timeoutSeconds) const;

    // The first "http(s)://…/edit" address in the text.
    static std::optional<QString> editUrl(const QString& text);

private:
    QString m_endpoint;
    MirevoTransport m_transport;
};

} // namespace tavrin
