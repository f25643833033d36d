/*
 * Runs a Python script as a helper process, takes the port from the line it announces, and builds
 * URLs whose first path segment picks the answer.
 */
#include "tests/support/HostileHttpServer.h"

#include "tests/support/TestEnv.h"

namespace tavrin::test {

namespace {

QStringList serverArguments(HostileHttpServer::Transport transport)
{
    QStringList arguments{fixturePath(QStringLiteral("hostile-http/serve.py"))};
    if (transport == HostileHttpServer::Transport::tls)
        arguments << QStringLiteral("--tls") << fixturePath(QStringLiteral("imap/server.pem"))
                  << fixturePath(QStringLiteral("imap/server.key"));
    return arguments;
}

} // namespace

HostileHttpServer::HostileHttpServer(Transport transport)
    : m_transport(transport), m_server(QStringLiteral("/usr/bin/python3"), serverArguments(transport), 60000)
{
    // The constructor of m_server has already waited for the line, up to 60 s. An empty line
    // converts to 0, so port 0 means no server.
    m_port = quint16(m_server.firstLine().toUInt());
}

QStringList HostileHttpServer::answers()
{
    return {QStringLiteral("endless-plain"),
            QStringLiteral("endless-gzip"),
            QStringLiteral("deflate-bomb"),
            QStringLiteral("small-length-inflation"),
            QStringLiteral("huge-chunk"),
            QStringLiteral("byte-chunks"),
            QStringLiteral("endless-headers"),
            QStringLiteral("endless-header"),
            QStringLiteral("drip"),
            QStringLiteral("cut-body")};
}

QUrl HostileHttpServer::base(const QString& answer, const QString& host) const
{
    const QString scheme = m_transport == Transport::tls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(scheme + QStringLiteral("://") + host + u':' + QString::number(m_port) + u'/' + answer + u'/');
}

} // namespace tavrin::test
