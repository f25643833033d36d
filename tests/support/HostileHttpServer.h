#pragma once

// The loopback server of tests/fixtures/hostile-http/serve.py: each answer it knows is hostile
// (without end, a bomb, a drip, a body cut off), picked by the first segment of the path. It dies with the test.

#include "tests/support/HelperServer.h"

#include <QStringList>
#include <QUrl>

namespace tavrin::test {

class HostileHttpServer final {
public:
    enum class Transport { plain, tls };
    explicit HostileHttpServer(Transport transport = Transport::plain);

    // The names of the hostile answers.
    static QStringList answers();
    // Empty when the server did not start (error() says why).
    quint16 port() const { return m_port; }
    QString error() const { return m_server.error(); }
    // http(s)://host:port/<answer>/ for `answer` (one of answers(), or "small" for a short JSON `{}`).
    QUrl base(const QString& answer, const QString& host = QStringLiteral("127.0.0.1")) const;

private:
    Transport m_transport;
    HelperServer m_server;
    quint16 m_port = 0;
};

} // namespace tavrin::test
